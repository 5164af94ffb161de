\name{icdconvert-package}
\alias{icdconvert-package}
\alias{icdconvert}
\docType{package}
\title{ICD-O-2 to ICD-O-3 conversion of cancer registry records}
\description{
  Converts the ICD-O-2 site, histology and behavior codes of cancer registry
  records into the ICD-O-3 histology and behavior with four conversion flags
  (hand review 1 or 2, site out of range, invalid histology, invalid
  behavior; \code{"0000"} when none is set), as the \code{icdconvert}
  program does and through the same library.

  \itemize{
    \item \code{\link{icdo2_to_icdo3}}: character vectors of codes.
    \item \code{\link{convert_naaccr}}: a data frame whose columns carry the
      NAACCR XML item names (\code{primarySite}, \code{histologyIcdO2},
      \code{behaviorIcdO2}, ...).
    \item \code{\link{convert_file}}: a file of any size (fixed-width
      records, NAACCR XML or delimited text), converted streaming on one
      machine, with the program's report, review list, dry run and preview.
  }

  Codes are read as a file of delimited text holds them: a site as
  \code{"C509"} or \code{"C50.9"}, a histology as \code{"8140"} or
  \code{"8140/3"} (the behavior carried with it), a behavior as \code{"3"};
  blanks around a value do not count; any other value is an invalid code,
  flagged and never guessed at. A record whose histology and behavior both
  hold no code (\code{NA}, empty, blank, or a marker such as \code{"NA"},
  \code{"NULL"}, \code{"\\N"}, \code{"."}, \code{"NaN"}, \code{"null"}) is
  not an ICD-O-2 record: it is not recoded.
}
\examples{
icdo2_to_icdo3("C50.9", "8140/3")
}
