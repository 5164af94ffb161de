// _icdconvert: the compiled part of the Python module icdconvert, over the
// library entry (library/IcdConvert.h): one record's codes, columns of codes
// written into arrays, and a run over files. The Python part
// (icdconvert/__init__.py) shapes what users pass in and get back, and
// raises the exceptions.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "library/IcdConvert.h"

namespace py = pybind11;

namespace {

// The converter of the calling thread: it keeps a memory of answers and is
// not shared between threads.
icd::RecordConverter& ThreadConverter() {
  thread_local icd::RecordConverter converter;
  return converter;
}

// The Python texts of the answers, each made once and kept for the life of
// the process: a column of a million answers holds references to the few
// hundred distinct texts, and filling it makes no new object. Used with the
// GIL held.
class AnswerTexts {
 public:
  // A new reference to the text.
  PyObject* Get(std::string_view text) {
    PyObject** slot = Slot(text);
    if (*slot == nullptr) {
      *slot = PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
      if (*slot == nullptr) throw py::error_already_set();
    }
    Py_INCREF(*slot);
    return *slot;
  }

 private:
  // Four digits (every histology and flags answer) index a table; one
  // character (a behavior) another; anything else a map.
  PyObject** Slot(std::string_view text) {
    if (text.size() == 1) return &single_[static_cast<unsigned char>(text[0])];
    if (text.size() == 4) {
      int index = 0;
      bool digits = true;
      for (char c : text) {
        digits = digits && c >= '0' && c <= '9';
        index = index * 10 + (c - '0');
      }
      if (digits) return &fourDigits_[static_cast<std::size_t>(index)];
    }
    return &other_[std::string(text)];
  }

  std::vector<PyObject*> fourDigits_ = std::vector<PyObject*>(10000, nullptr);
  PyObject* single_[256] = {};
  std::unordered_map<std::string, PyObject*> other_;
};

AnswerTexts& Texts() {
  static AnswerTexts* texts = new AnswerTexts;  // never destroyed: its texts outlive every array that holds them
  return *texts;
}

// Rows are read and converted this many at a time.
constexpr std::size_t kChunk = 1024;

// A column of texts as Python gives it: a list, or a one-dimensional NumPy
// array of objects, of str (dtype 'U') or of bytes (dtype 'S'); or None, a
// column of empty values. In a list or an array of objects a value is a str,
// or missing: None, a float NaN, or the `missing` object (pandas.NA); a
// missing value reads as the empty text. Any other value raises TypeError.
class TextColumn {
 public:
  // name: how messages call the column; a single value is named without a row.
  TextColumn(py::handle values, std::string name, py::handle missing, bool single = false)
      : name_(std::move(name)), missing_(missing.ptr()), single_(single) {
    if (values.is_none()) {
      kind_ = Kind::kEmpty;
    } else if (PyList_Check(values.ptr())) {
      kind_ = Kind::kList;
      list_ = values.ptr();
      size_ = static_cast<std::size_t>(PyList_GET_SIZE(list_));
    } else if (py::isinstance<py::array>(values)) {
      array_ = py::reinterpret_borrow<py::array>(values);
      if (array_.ndim() != 1) throw py::value_error(name_ + " must be one-dimensional");
      const char kind = array_.dtype().kind();
      if (kind == 'O')
        kind_ = Kind::kObjects;
      else if (kind == 'U')
        kind_ = Kind::kUnicode;
      else if (kind == 'S')
        kind_ = Kind::kBytes;
      else
        throw py::type_error(name_ + " holds values of dtype " + std::string(py::str(array_.dtype())) +
                             ", not texts: read the codes as text (dtype=str)");
      size_ = static_cast<std::size_t>(array_.shape(0));
      data_ = static_cast<const char*>(array_.data());
      stride_ = array_.strides(0);
      itemSize_ = static_cast<std::size_t>(array_.itemsize());
    } else {
      throw py::type_error(name_ + " must be a list, a NumPy array or a pandas Series");
    }
  }

  bool Empty() const { return kind_ == Kind::kEmpty; }
  std::size_t size() const { return size_; }

  // The values of rows first .. first + count - 1; valid until the next call.
  void Read(std::size_t first, std::size_t count, std::string_view* out) {
    switch (kind_) {
      case Kind::kEmpty:
        for (std::size_t i = 0; i < count; ++i) out[i] = {};
        return;
      case Kind::kList:
        for (std::size_t i = 0; i < count; ++i) out[i] = ObjectText(PyList_GET_ITEM(list_, first + i), first + i);
        return;
      case Kind::kObjects:
        for (std::size_t i = 0; i < count; ++i) out[i] = ObjectText(*ItemAt<PyObject*>(first + i), first + i);
        return;
      case Kind::kBytes:
        for (std::size_t i = 0; i < count; ++i) {
          const char* item = ItemAt<char>(first + i);
          out[i] = std::string_view(item, strnlen(item, itemSize_));
        }
        return;
      case Kind::kUnicode:
        ReadUnicode(first, count, out);
        return;
    }
  }

 private:
  enum class Kind { kEmpty, kList, kObjects, kUnicode, kBytes };

  template <typename T>
  const T* ItemAt(std::size_t row) const {
    return reinterpret_cast<const T*>(data_ + static_cast<py::ssize_t>(row) * stride_);
  }

  std::string_view ObjectText(PyObject* value, std::size_t row) const {
    if (PyUnicode_Check(value) && PyUnicode_IS_COMPACT_ASCII(value))  // the usual code: read in place
      return {static_cast<const char*>(PyUnicode_DATA(value)), static_cast<std::size_t>(PyUnicode_GET_LENGTH(value))};
    if (PyUnicode_Check(value)) {
      Py_ssize_t length = 0;
      const char* text = PyUnicode_AsUTF8AndSize(value, &length);
      if (text == nullptr) throw py::error_already_set();
      return {text, static_cast<std::size_t>(length)};
    }
    if (value == Py_None || value == missing_) return {};
    if (PyFloat_Check(value) && std::isnan(PyFloat_AS_DOUBLE(value))) return {};
    throw py::type_error(name_ + (single_ ? "" : "[" + std::to_string(row) + "]") + " is " +
                         std::string(py::repr(value)) + " (" + Py_TYPE(value)->tp_name +
                         "), not a text: read the codes as text (dtype=str)");
  }

  // UCS-4 values, each up to itemSize_ / 4 characters ending at the first
  // NUL, as UTF-8 in scratch_ (sized once per chunk, so views stay valid).
  void ReadUnicode(std::size_t first, std::size_t count, std::string_view* out) {
    const std::size_t characters = itemSize_ / 4;
    scratch_.resize(count * characters * 4);
    char* at = scratch_.data();
    for (std::size_t i = 0; i < count; ++i) {
      const char* start = at;
      const char* item = ItemAt<char>(first + i);
      for (std::size_t c = 0; c < characters; ++c) {
        char32_t code;
        std::memcpy(&code, item + 4 * c, 4);
        if (code == 0) break;
        at = PutUtf8(code, at);
      }
      out[i] = std::string_view(start, static_cast<std::size_t>(at - start));
    }
  }

  static char* PutUtf8(char32_t code, char* at) {
    if (code < 0x80) {
      *at++ = static_cast<char>(code);
    } else if (code < 0x800) {
      *at++ = static_cast<char>(0xC0 | (code >> 6));
      *at++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      *at++ = static_cast<char>(0xE0 | (code >> 12));
      *at++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *at++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
      *at++ = static_cast<char>(0xF0 | ((code >> 18) & 0x07));
      *at++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      *at++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *at++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return at;
  }

  std::string name_;
  PyObject* missing_;
  bool single_;
  Kind kind_ = Kind::kEmpty;
  std::size_t size_ = 0;
  PyObject* list_ = nullptr;
  py::array array_;
  const char* data_ = nullptr;
  py::ssize_t stride_ = 0;
  std::size_t itemSize_ = 0;
  std::string scratch_;
};

// An array the answers are written into: a writable one-dimensional NumPy
// array of objects, of the columns' length; or None, not written.
class Target {
 public:
  Target(py::handle array, const char* name, std::size_t rows) {
    if (array.is_none()) return;
    auto objects = py::reinterpret_borrow<py::array>(array);
    if (!py::isinstance<py::array>(array) || objects.ndim() != 1 || objects.dtype().kind() != 'O' ||
        static_cast<std::size_t>(objects.shape(0)) != rows || !objects.writeable())
      throw py::value_error(std::string(name) + " must be a writable array of objects of the columns' length");
    data_ = static_cast<char*>(objects.mutable_data());
    stride_ = objects.strides(0);
  }

  bool Given() const { return data_ != nullptr; }

  // Puts a new reference in the row, letting go of the one it held.
  void Put(std::size_t row, PyObject* value) {
    PyObject** slot = reinterpret_cast<PyObject**>(data_ + static_cast<py::ssize_t>(row) * stride_);
    PyObject* old = *slot;
    *slot = value;
    Py_XDECREF(old);
  }

 private:
  char* data_ = nullptr;
  py::ssize_t stride_ = 0;
};

// Converts every row of the columns and writes each recoded row's answer
// into the targets given: the ICD-O-3 histology (with the behavior after a
// "/" when the histology and behavior targets are one array), the behavior,
// the flags, and the converted mark "1" for a record the mark is given to.
// Rows not recoded are left as they are. Returns the number recoded.
std::size_t ConvertInto(py::handle sites, py::handle histologies, py::handle behaviors, py::handle icdO3,
                        bool onlyIfBlank, py::handle missing, py::handle histologyOut, py::handle behaviorOut,
                        py::handle flagsOut, py::handle markOut, const std::vector<std::string>& names) {
  if (names.size() != 4) throw py::value_error("four column names are needed");
  TextColumn site(sites, names[0], missing), histology(histologies, names[1], missing),
      behavior(behaviors, names[2], missing), current(icdO3, names[3], missing);
  const std::size_t rows = site.size();
  if (histology.size() != rows || (!behavior.Empty() && behavior.size() != rows) ||
      (!current.Empty() && current.size() != rows))
    throw py::value_error("the columns have different lengths: " + names[0] + " " + std::to_string(rows) + ", " +
                          names[1] + " " + std::to_string(histology.size()) +
                          (behavior.Empty() ? "" : ", " + names[2] + " " + std::to_string(behavior.size())) +
                          (current.Empty() ? "" : ", " + names[3] + " " + std::to_string(current.size())));
  const bool combined = !histologyOut.is_none() && histologyOut.is(behaviorOut);
  Target newHistology(histologyOut, "histology target", rows);
  Target newBehavior(combined ? py::none() : behaviorOut, "behavior target", rows);
  Target flags(flagsOut, "flags target", rows);
  Target mark(markOut, "mark target", rows);

  icd::RecordConverter& converter = ThreadConverter();
  AnswerTexts& texts = Texts();
  std::string_view siteText[kChunk], histologyText[kChunk], behaviorText[kChunk], currentText[kChunk];
  std::size_t recoded = 0;
  for (std::size_t first = 0; first < rows; first += kChunk) {
    const std::size_t count = std::min(kChunk, rows - first);
    site.Read(first, count, siteText);
    histology.Read(first, count, histologyText);
    behavior.Read(first, count, behaviorText);
    current.Read(first, count, currentText);
    for (std::size_t i = 0; i < count; ++i) {
      const icd::CodesAnswer answer =
          converter.Convert(siteText[i], histologyText[i], behaviorText[i], currentText[i], onlyIfBlank);
      if (answer.handling != icd::Handling::kRecoded) continue;
      ++recoded;
      const std::size_t row = first + i;
      if (combined) {
        const char both[6] = {answer.histology[0], answer.histology[1], answer.histology[2], answer.histology[3],
                              '/', answer.behavior[0]};
        newHistology.Put(row, texts.Get(std::string_view(both, 6)));
      } else {
        if (newHistology.Given()) newHistology.Put(row, texts.Get(std::string_view(answer.histology, 4)));
        if (newBehavior.Given()) newBehavior.Put(row, texts.Get(std::string_view(answer.behavior, 1)));
      }
      if (flags.Given()) flags.Put(row, texts.Get(std::string_view(answer.flags, 4)));
      if (mark.Given() && icd::MarkedConverted(answer)) mark.Put(row, texts.Get("1"));
    }
  }
  return recoded;
}

// One record: (histology, behavior, flags), or three Nones for a record not recoded.
py::tuple ConvertOne(py::handle site, py::handle histology, py::handle behavior, py::handle icdO3, bool onlyIfBlank,
                     py::handle missing) {
  const char* names[] = {"site", "histology", "behavior", "icdo3_histology"};
  const py::handle values[] = {site, histology, behavior, icdO3};
  std::string_view texts[4];
  for (int i = 0; i < 4; ++i) {
    py::list one;
    one.append(values[i]);
    TextColumn(one, names[i], missing, true).Read(0, 1, &texts[i]);
  }
  const icd::CodesAnswer answer = ThreadConverter().Convert(texts[0], texts[1], texts[2], texts[3], onlyIfBlank);
  if (answer.handling != icd::Handling::kRecoded) return py::make_tuple(py::none(), py::none(), py::none());
  return py::make_tuple(std::string(answer.histology, 4), std::string(answer.behavior, 1),
                        std::string(answer.flags, 4));
}

// ---- a run over files ------------------------------------------------------

// Watches a run on its own thread, without the GIL: about ten times a second
// it takes the GIL to let Python handle a signal (Ctrl-C) and to call the
// progress callback; a signal, a callback that raises or one that returns
// False stops the run. The exception is kept for the caller to raise.
class PythonWatch : public RunObserver {
 public:
  explicit PythonWatch(py::object progress) : progress_(std::move(progress)) {}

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
    if (error_) return true;
    const auto now = std::chrono::steady_clock::now();
    if (asked_ && now - lastAsked_ < std::chrono::milliseconds(100)) return false;
    asked_ = true;
    lastAsked_ = now;
    py::gil_scoped_acquire gil;
    try {
      if (PyErr_CheckSignals() != 0) throw py::error_already_set();
      if (!progress_.is_none() && progress_(records_, bytesRead_, bytesTotal_).is(py::bool_(false)))
        stoppedByCallback_ = true;
    } catch (py::error_already_set& error) {
      error_.emplace(std::move(error));
    }
    return error_.has_value() || stoppedByCallback_;
  }

  // What stopped the run: the exception raised in the callback or by a
  // signal, if any.
  std::optional<py::error_already_set>& Error() { return error_; }

 private:
  py::object progress_;
  std::int64_t records_ = 0;
  std::uint64_t bytesRead_ = 0, bytesTotal_ = 0;
  bool asked_ = false;
  bool stoppedByCallback_ = false;
  std::chrono::steady_clock::time_point lastAsked_;
  std::optional<py::error_already_set> error_;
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

py::dict CountsDict(const RunCounts& c) {
  py::dict counts;
  counts["read"] = c.read;
  counts["written"] = c.written;
  counts["not_converted"] = c.notConverted;
  counts["hand_review_1"] = c.handReview1;
  counts["hand_review_2"] = c.handReview2;
  counts["site_out_of_range"] = c.siteOutOfRange;
  counts["invalid_histology"] = c.invalidHistology;
  counts["invalid_behavior"] = c.invalidBehavior;
  counts["incomplete_tail"] = c.incompleteTail;
  counts["without_icdo2"] = c.withoutIcdO2;
  counts["icdo3_lost_to_blank_icdo2"] = c.icdO3LostToBlankIcdO2;
  return counts;
}

py::dict PreviewDict(const Preview& preview) {
  py::list titles, rows;
  for (int column : preview.columns) titles.append(preview.titles[static_cast<std::size_t>(column)]);
  for (const PreviewRow& row : preview.rows) {
    py::list cells;
    for (int column : preview.columns) cells.append(row.cells[static_cast<std::size_t>(column)]);
    rows.append(cells);
  }
  py::dict out;
  out["titles"] = titles;
  out["rows"] = rows;
  return out;
}

// Runs the options (name, value) as the command line's options, named with
// "_": a switch turned on has the empty value. The GIL is released while the
// files are read and written. Returns what the library tells, as a dict;
// raises only what the progress callback or a signal raised.
py::dict ConvertFile(const std::vector<std::pair<std::string, std::string>>& given, py::object progress,
                     bool preview) {
  std::vector<icd::Option> options;
  for (const auto& [name, value] : given) options.push_back({name, value});
  const icd::OptionSpelling spelling{"", '_', "=True", "='", "'"};
  PythonWatch watch(std::move(progress));
  icd::Result result;
  {
    py::gil_scoped_release release;
    result = icd::ConvertOptions(options, &watch, spelling);
  }
  py::dict out;
  out["status"] = StatusName(result.status);
  out["failure"] = FailureName(result.failure);
  out["message"] = result.message;
  out["call_path"] = result.callPath.empty() ? std::string() : icd::OneLineCallPath(result.callPath);
  out["format"] = result.format;
  out["counts"] = CountsDict(result.counts);
  out["report"] = result.report;
  out["listed"] = result.listed;
  out["needed"] = result.needed;
  out["review_written"] = result.reviewWritten;
  out["records_handled"] = result.recordsHandled;
  out["stages_files"] = result.stagesFiles;
  out["warnings"] = result.warnings;
  out["notices"] = result.notices;
  out["preview"] = preview ? py::object(PreviewDict(result.preview)) : py::object(py::none());
  if (auto& error = watch.Error()) {
    out["stopped_by"] = py::make_tuple(error->type(), error->value(), error->trace());
  }
  return out;
}

py::list OptionsTable() {
  py::list table;
  for (const icd::OptionHelp& option : icd::OptionsHelp()) {
    std::string name = option.name;
    for (char& c : name)
      if (c == '-') c = '_';
    table.append(py::make_tuple(name, option.value, option.help, option.formats));
  }
  return table;
}

// The column names of a table as the library chooses them, as a dict of
// positions (None: no such column) and the names to append; raises
// ValueError with the library's reason when they cannot be used.
py::dict PlanColumns(const std::vector<std::string>& names, const icd::TableColumnNames& given, bool conversionMark) {
  const icd::TableColumns columns = icd::PlanTableColumns(names, given, conversionMark);
  if (!columns.problem.empty()) throw py::value_error(columns.problem);
  auto position = [](std::size_t column) {
    return column == icd::TableColumns::kNone ? py::object(py::none()) : py::object(py::int_(column));
  };
  py::dict plan;
  plan["site"] = position(columns.site);
  plan["histology"] = position(columns.histology);
  plan["behavior"] = position(columns.behavior);
  plan["icdo3_histology"] = position(columns.icdO3Histology);
  plan["icdo3_behavior"] = position(columns.icdO3Behavior);
  plan["flags"] = position(columns.flags);
  plan["conversion"] = position(columns.conversion);
  plan["appended"] = columns.appended;
  return plan;
}

}  // namespace

PYBIND11_MODULE(_icdconvert, m) {
  m.doc() = "The compiled part of icdconvert; use the icdconvert module.";
  m.attr("__version__") = ICD_VERSION;
  m.def("convert_one", &ConvertOne);
  m.def("convert_into", &ConvertInto);
  m.def("convert_file", &ConvertFile);
  m.def("options_table", &OptionsTable);
  m.def("plan_columns", [](const std::vector<std::string>& names, const std::string& site, const std::string& histology,
                           const std::string& behavior, const std::string& icdO3Histology,
                           const std::string& icdO3Behavior, const std::string& flags, const std::string& conversion,
                           bool conversionMark) {
    return PlanColumns(names, {site, histology, behavior, icdO3Histology, icdO3Behavior, flags, conversion},
                       conversionMark);
  });
}
