// CsvError: delimited text that cannot be read as asked (a row that breaks
// the quoting rules, a row with the wrong number of fields, a header without
// a column it needs). It says what is wrong and, when it concerns one place
// in the input, the line on which that row starts.
#ifndef ICD_FORMATS_CSV_CSVERROR_H
#define ICD_FORMATS_CSV_CSVERROR_H

#include <cstdint>
#include <stdexcept>
#include <string>

class CsvError : public std::runtime_error {
 public:
  explicit CsvError(const std::string& reason) : CsvError(0, reason) {}
  // what(): "line 12: reason", or the reason alone when line is 0.
  CsvError(std::int64_t line, const std::string& reason)
      : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + reason : reason), line_(line) {}

  std::int64_t Line() const { return line_; }  // 0 when the error is not about one row

 private:
  std::int64_t line_;
};

#endif  // ICD_FORMATS_CSV_CSVERROR_H
