\name{convert_file}
\alias{convert_file}
\alias{print.icdconvert_result}
\title{Convert a file of records}
\description{
  Converts a file as the \code{icdconvert convert} command does, streaming:
  a file of any size converts on one machine in little memory. The record
  format (fixed-width records, NAACCR XML or delimited text) is recognised
  from the input, or named with \code{format}.
}
\usage{
convert_file(input = NULL, output = NULL, report = NULL, ..., progress = NULL)

\method{print}{icdconvert_result}(x, ...)
}
\arguments{
  \item{input, output, report}{the input file, the converted file and the
    report file to write.}
  \item{...}{the command line's other options, named with \code{_} for
    \code{-}: \code{in_length = 60}, \code{site_col = 11},
    \code{settings = "sample.cvt"}, \code{review = "review.csv"},
    \code{only_if_blank = TRUE}, \code{dry_run = TRUE},
    \code{preview = 20}, \code{flags_field = "flags"}, ... (see
    \code{icdconvert --help}). \code{TRUE} turns a switch on; \code{FALSE}
    or \code{NULL} leaves an option out.}
  \item{progress}{a function called now and then (about ten times a second)
    with the records read, the bytes read and the input's size; returning
    \code{FALSE}, or an error in it, stops the run.}
  \item{x}{a result of \code{convert_file}.}
}
\value{
  A list of class \code{icdconvert_result}: \code{format}, \code{counts}
  (a list: \code{read}, \code{written}, \code{not_converted},
  \code{hand_review_1}, \code{hand_review_2}, \code{site_out_of_range},
  \code{invalid_histology}, \code{invalid_behavior}, and
  \code{incomplete_tail}, \code{without_icdo2},
  \code{icdo3_lost_to_blank_icdo2}), \code{report} (the report's text),
  \code{notices}, \code{warnings}, \code{listed}, \code{needed},
  \code{review_written}, \code{preview} (a data frame of the first records
  with \code{preview = N}, else \code{NULL}) and \code{records_handled}.
}
\section{Errors}{
  A condition of class \code{icdconvert_settings_error} for options or
  settings that cannot be run, \code{icdconvert_file_error} for a file that
  cannot be opened, read as its format, created or written, and
  \code{icdconvert_stopped} for a run that was stopped; each also of class
  \code{icdconvert_error} and \code{error}, with the library's message and
  the \code{result}. Options are named in messages as they are written here
  (\code{in_length}).
}
\examples{
input <- system.file("extdata", "sample.txt", package = "icdconvert")
output <- tempfile(fileext = ".txt")
report <- tempfile(fileext = ".txt")
result <- convert_file(input, output, report, in_length = 60, out_length = 60,
                       site_col = 11, hist_col = 21, beh_col = 25,
                       icdo3_hist_col = 31, icdo3_beh_col = 35, flags_col = 41)
result
result$counts$hand_review_1
convert_file(system.file("extdata", "extract.csv", package = "icdconvert"),
             preview = 3)$preview
unlink(c(output, report))
}
