// The compiled part of the R package icdconvert, over the library entry
// (library/IcdConvert.h, copied into src/core when the package is built):
// columns of codes, the columns of a data frame by name, and a run over
// files. It writes nothing to the console; R/icdconvert.R shapes what users
// pass in and get back, and raises the conditions.
#include <Rcpp.h>

#include <chrono>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "library/IcdConvert.h"

namespace {

// The R strings of the answers, each made once and kept for the session: a
// column of a million answers refers to the few hundred distinct strings.
class AnswerStrings {
 public:
  SEXP Get(std::string_view text) {
    SEXP& slot = Slot(text);
    if (slot == nullptr) {
      slot = Rf_mkCharLen(text.data(), static_cast<int>(text.size()));
      R_PreserveObject(slot);
    }
    return slot;
  }

 private:
  // Four digits (every histology and flags answer) index a table; one
  // character (a behavior) another; anything else a map.
  SEXP& Slot(std::string_view text) {
    if (text.size() == 1) return single_[static_cast<unsigned char>(text[0])];
    if (text.size() == 4) {
      int index = 0;
      bool digits = true;
      for (char c : text) {
        digits = digits && c >= '0' && c <= '9';
        index = index * 10 + (c - '0');
      }
      if (digits) return fourDigits_[static_cast<std::size_t>(index)];
    }
    return other_[std::string(text)];
  }

  std::vector<SEXP> fourDigits_ = std::vector<SEXP>(10000, nullptr);
  SEXP single_[256] = {};
  std::unordered_map<std::string, SEXP> other_;
};

AnswerStrings& Strings() {
  static AnswerStrings strings;
  return strings;
}

icd::RecordConverter& Converter() {
  static icd::RecordConverter converter;  // R calls in on one thread
  return converter;
}

// The values of a character vector (or of NULL: every value empty); NA is
// the empty text (no code).
class TextColumn {
 public:
  explicit TextColumn(SEXP column) : values_(column == R_NilValue ? nullptr : STRING_PTR_RO(column)) {}

  std::string_view At(R_xlen_t row) const {
    if (values_ == nullptr) return {};
    const SEXP value = values_[row];
    if (value == NA_STRING) return {};
    return {CHAR(value), static_cast<std::size_t>(LENGTH(value))};
  }

 private:
  const SEXP* values_;
};

// The vector the answers go into: NULL (none); TRUE, a new one with NA in
// every row not recoded; or a copy of the character vector given, whose rows
// not recoded keep their values.
SEXP Target(SEXP base, R_xlen_t rows, const char* name) {
  if (base == R_NilValue) return R_NilValue;
  if (TYPEOF(base) == LGLSXP && Rf_xlength(base) == 1 && LOGICAL(base)[0] == TRUE)
    return Rf_allocVector(STRSXP, rows);  // filled in the loop, each row once
  if (TYPEOF(base) != STRSXP || Rf_xlength(base) != rows)
    Rcpp::stop(std::string(name) + " must be a character vector of the columns' length");
  return Rf_duplicate(base);
}

}  // namespace

// Converts every row of the columns (character vectors, or NULL for a
// behavior the histology carries and for no ICD-O-3 histology) and returns
// the four target vectors (see Target) with each recoded row's answer
// written in: the ICD-O-3 histology (with the behavior after a "/" when
// `combined`), the behavior, the flags, and the converted mark "1".
extern "C" SEXP icd_convert_columns(SEXP sites, SEXP histologies, SEXP behaviors, SEXP icdO3, SEXP onlyIfBlank,
                                    SEXP histologyBase, SEXP behaviorBase, SEXP flagsBase, SEXP markBase,
                                    SEXP combined, SEXP names) {
  BEGIN_RCPP
  const Rcpp::CharacterVector name(names);
  const SEXP columns[] = {sites, histologies, behaviors, icdO3};
  const R_xlen_t rows = Rf_xlength(sites);
  for (int i = 0; i < 4; ++i) {
    if (columns[i] == R_NilValue) continue;
    if (TYPEOF(columns[i]) != STRSXP) Rcpp::stop(std::string(name[i]) + " must be a character vector");
    if (Rf_xlength(columns[i]) != rows) {
      std::string lengths;
      for (int j = 0; j < 4; ++j)
        if (columns[j] != R_NilValue)
          lengths += (lengths.empty() ? "" : ", ") + std::string(name[j]) + " " + std::to_string(Rf_xlength(columns[j]));
      Rcpp::stop("the columns have different lengths: " + lengths);
    }
  }
  const bool blankOnly = Rcpp::as<bool>(onlyIfBlank);
  const bool both = Rcpp::as<bool>(combined);
  Rcpp::List out(4);
  const SEXP bases[] = {histologyBase, behaviorBase, flagsBase, markBase};
  const char* targetNames[] = {"the histology target", "the behavior target", "the flags target", "the mark target"};
  bool fresh[4];
  for (int i = 0; i < 4; ++i) {
    out[i] = Target(bases[i], rows, targetNames[i]);
    fresh[i] = TYPEOF(bases[i]) == LGLSXP;
  }
  const SEXP newHistology = out[0], newBehavior = out[1], flags = out[2], mark = out[3];

  icd::RecordConverter& converter = Converter();
  AnswerStrings& strings = Strings();
  const TextColumn site(sites), histology(histologies), behavior(behaviors), current(icdO3);
  for (R_xlen_t row = 0; row < rows; ++row) {
    const icd::CodesAnswer answer =
        converter.Convert(site.At(row), histology.At(row), behavior.At(row), current.At(row), blankOnly);
    if (answer.handling != icd::Handling::kRecoded) {
      for (int i = 0; i < 4; ++i)
        if (fresh[i]) SET_STRING_ELT(out[i], row, NA_STRING);
      continue;
    }
    if (both) {
      const char text[6] = {answer.histology[0], answer.histology[1], answer.histology[2], answer.histology[3],
                            '/', answer.behavior[0]};
      SET_STRING_ELT(newHistology, row, strings.Get(std::string_view(text, 6)));
    } else {
      if (newHistology != R_NilValue)
        SET_STRING_ELT(newHistology, row, strings.Get(std::string_view(answer.histology, 4)));
      if (newBehavior != R_NilValue)
        SET_STRING_ELT(newBehavior, row, strings.Get(std::string_view(answer.behavior, 1)));
    }
    if (flags != R_NilValue) SET_STRING_ELT(flags, row, strings.Get(std::string_view(answer.flags, 4)));
    if (mark != R_NilValue) {
      if (icd::MarkedConverted(answer))
        SET_STRING_ELT(mark, row, strings.Get("1"));
      else if (fresh[3])
        SET_STRING_ELT(mark, row, NA_STRING);
    }
  }
  return out;
  END_RCPP
}

// The columns of a data frame as the library chooses them by their names:
// a list of 0-based positions (NA: none) and the names to append. Raises
// the library's reason when they cannot be used.
extern "C" SEXP icd_plan_columns(SEXP names, SEXP given, SEXP conversionMark) {
  BEGIN_RCPP
  const std::vector<std::string> header = Rcpp::as<std::vector<std::string>>(names);
  const std::vector<std::string> named = Rcpp::as<std::vector<std::string>>(given);
  if (named.size() != 7) Rcpp::stop("seven column names are needed");
  const icd::TableColumns columns = icd::PlanTableColumns(
      header, {named[0], named[1], named[2], named[3], named[4], named[5], named[6]}, Rcpp::as<bool>(conversionMark));
  if (!columns.problem.empty()) Rcpp::stop(columns.problem);
  auto position = [](std::size_t at) { return at == icd::TableColumns::kNone ? NA_REAL : static_cast<double>(at); };
  return Rcpp::List::create(
      Rcpp::Named("site") = position(columns.site), Rcpp::Named("histology") = position(columns.histology),
      Rcpp::Named("behavior") = position(columns.behavior),
      Rcpp::Named("icdo3_histology") = position(columns.icdO3Histology),
      Rcpp::Named("icdo3_behavior") = position(columns.icdO3Behavior),
      Rcpp::Named("flags") = position(columns.flags), Rcpp::Named("conversion") = position(columns.conversion),
      Rcpp::Named("appended") = columns.appended);
  END_RCPP
}

namespace {

void CheckInterrupt(void*) { R_CheckUserInterrupt(); }

// Watches a run (on R's thread): about ten times a second it lets R see an
// interrupt and calls the progress function (wrapped by R/icdconvert.R so
// that it returns TRUE to go on, FALSE to stop, an error's message, or NA
// for an interrupt). Nothing R raises crosses the run: it is kept, and told
// after it.
class RWatch : public RunObserver {
 public:
  explicit RWatch(SEXP progress) : progress_(progress) {}

  void Progress(std::uint64_t bytesRead, std::uint64_t bytesTotal) override {
    bytesRead_ = bytesRead;
    bytesTotal_ = bytesTotal;
  }
  void Finished(const RunCounts&) override {}
  void RecordsRead(std::int64_t records, std::uint64_t bytesRead, std::uint64_t bytesTotal) override {
    records_ = records;
    Progress(bytesRead, bytesTotal);
  }

  bool StopRequested() override {
    if (stopped_) return true;
    const auto now = std::chrono::steady_clock::now();
    if (asked_ && now - lastAsked_ < std::chrono::milliseconds(100)) return false;
    asked_ = true;
    lastAsked_ = now;
    if (!R_ToplevelExec(CheckInterrupt, nullptr)) {
      interrupted_ = stopped_ = true;
      return true;
    }
    if (progress_ == R_NilValue) return false;
    try {
      Rcpp::Function progress(progress_);
      const Rcpp::RObject answer = progress(static_cast<double>(records_), static_cast<double>(bytesRead_),
                                            static_cast<double>(bytesTotal_));
      if (Rf_isString(answer)) {
        error_ = Rcpp::as<std::string>(answer);
        stopped_ = true;
      } else if (Rf_isLogical(answer) && Rf_xlength(answer) == 1) {
        interrupted_ = LOGICAL(answer)[0] == NA_LOGICAL;
        stopped_ = LOGICAL(answer)[0] != TRUE;
      }
    } catch (const std::exception& error) {
      error_ = error.what();
      stopped_ = true;
    } catch (...) {  // an interrupt or a jump of R's that the function's wrapper did not take
      interrupted_ = stopped_ = true;
    }
    return stopped_;
  }

  bool Interrupted() const { return interrupted_; }
  const std::string& Error() const { return error_; }

 private:
  SEXP progress_;
  std::int64_t records_ = 0;
  std::uint64_t bytesRead_ = 0, bytesTotal_ = 0;
  bool asked_ = false;
  bool stopped_ = false;
  bool interrupted_ = false;
  std::string error_;
  std::chrono::steady_clock::time_point lastAsked_;
};

const char* StatusName(icd::Status status) {
  switch (status) {
    case icd::Status::kCompleted: return "completed";
    case icd::Status::kBadUsage: return "bad-usage";
    case icd::Status::kRefused: return "refused";
    case icd::Status::kFailed: return "failed";
    case icd::Status::kStopped: return "stopped";
  }
  return "";
}

const char* FailureName(icd::Failure failure) {
  switch (failure) {
    case icd::Failure::kNone: return "";
    case icd::Failure::kSettings: return "settings";
    case icd::Failure::kFiles: return "files";
  }
  return "";
}

Rcpp::List CountsList(const RunCounts& c) {
  return Rcpp::List::create(
      Rcpp::Named("read") = static_cast<double>(c.read), Rcpp::Named("written") = static_cast<double>(c.written),
      Rcpp::Named("not_converted") = static_cast<double>(c.notConverted),
      Rcpp::Named("hand_review_1") = static_cast<double>(c.handReview1),
      Rcpp::Named("hand_review_2") = static_cast<double>(c.handReview2),
      Rcpp::Named("site_out_of_range") = static_cast<double>(c.siteOutOfRange),
      Rcpp::Named("invalid_histology") = static_cast<double>(c.invalidHistology),
      Rcpp::Named("invalid_behavior") = static_cast<double>(c.invalidBehavior),
      Rcpp::Named("incomplete_tail") = static_cast<double>(c.incompleteTail),
      Rcpp::Named("without_icdo2") = static_cast<double>(c.withoutIcdO2),
      Rcpp::Named("icdo3_lost_to_blank_icdo2") = static_cast<double>(c.icdO3LostToBlankIcdO2));
}

// A preview's rows as columns named by their titles.
Rcpp::List PreviewColumns(const Preview& preview) {
  Rcpp::List columns(preview.columns.size());
  Rcpp::CharacterVector titles(preview.columns.size());
  for (std::size_t i = 0; i < preview.columns.size(); ++i) {
    const auto column = static_cast<std::size_t>(preview.columns[i]);
    titles[i] = preview.titles[column];
    Rcpp::CharacterVector cells(preview.rows.size());
    for (std::size_t row = 0; row < preview.rows.size(); ++row) cells[row] = preview.rows[row].cells[column];
    columns[i] = cells;
  }
  columns.attr("names") = titles;
  return columns;
}

}  // namespace

// Runs the options (names with "_", values as texts; a switch turned on has
// the empty value) as the command line's options, and returns what the
// library tells as a list.
extern "C" SEXP icd_convert_file(SEXP names, SEXP values, SEXP progress) {
  BEGIN_RCPP
  const std::vector<std::string> name = Rcpp::as<std::vector<std::string>>(names);
  const std::vector<std::string> value = Rcpp::as<std::vector<std::string>>(values);
  if (name.size() != value.size()) Rcpp::stop("every option needs a value");
  std::vector<icd::Option> options;
  for (std::size_t i = 0; i < name.size(); ++i) options.push_back({name[i], value[i]});
  RWatch watch(progress);
  const icd::Result result = icd::ConvertOptions(options, &watch, {"", '_', " = TRUE", " = \"", "\""});
  if (watch.Interrupted()) throw Rcpp::internal::InterruptedException();
  bool preview = false;
  for (const std::string& option : name) preview = preview || option == "preview";
  return Rcpp::List::create(
      Rcpp::Named("status") = StatusName(result.status), Rcpp::Named("failure") = FailureName(result.failure),
      Rcpp::Named("message") = result.message,
      Rcpp::Named("call_path") = result.callPath.empty() ? std::string() : icd::OneLineCallPath(result.callPath),
      Rcpp::Named("format") = result.format, Rcpp::Named("counts") = CountsList(result.counts),
      Rcpp::Named("report") = result.report, Rcpp::Named("listed") = static_cast<double>(result.listed),
      Rcpp::Named("needed") = static_cast<double>(result.needed),
      Rcpp::Named("review_written") = result.reviewWritten,
      Rcpp::Named("records_handled") = static_cast<double>(result.recordsHandled),
      Rcpp::Named("stages_files") = result.stagesFiles, Rcpp::Named("warnings") = result.warnings,
      Rcpp::Named("notices") = result.notices,
      Rcpp::Named("preview") = preview ? Rcpp::RObject(PreviewColumns(result.preview)) : Rcpp::RObject(R_NilValue),
      Rcpp::Named("stopped_by") = watch.Error());
  END_RCPP
}

extern "C" {

static const R_CallMethodDef kCalls[] = {
    {"icd_convert_columns", reinterpret_cast<DL_FUNC>(&icd_convert_columns), 11},
    {"icd_plan_columns", reinterpret_cast<DL_FUNC>(&icd_plan_columns), 3},
    {"icd_convert_file", reinterpret_cast<DL_FUNC>(&icd_convert_file), 3},
    {nullptr, nullptr, 0},
};

void R_init_icdconvert(DllInfo* dll) {
  R_registerRoutines(dll, nullptr, kCalls, nullptr, nullptr);
  R_useDynamicSymbols(dll, FALSE);
}

}  // extern "C"
