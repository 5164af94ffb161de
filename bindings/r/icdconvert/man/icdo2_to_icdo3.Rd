\name{icdo2_to_icdo3}
\alias{icdo2_to_icdo3}
\title{Convert vectors of ICD-O-2 codes to ICD-O-3}
\description{
  Converts each record's ICD-O-2 site, histology and behavior into its
  ICD-O-3 histology, behavior and four conversion flags.
}
\usage{
icdo2_to_icdo3(site, histology, behavior = NULL, icdo3_histology = NULL,
               only_if_blank = FALSE)
}
\arguments{
  \item{site}{character vector of ICD-O-2 sites (\code{"C509"} or \code{"C50.9"}).}
  \item{histology}{character vector of ICD-O-2 histologies (\code{"8140"},
    or \code{"8140/3"} carrying the behavior); as long as \code{site}.}
  \item{behavior}{character vector of ICD-O-2 behaviors, or \code{NULL} when
    every histology carries its behavior.}
  \item{icdo3_histology}{character vector of the ICD-O-3 histologies the
    records hold already, for \code{only_if_blank}; or \code{NULL}.}
  \item{only_if_blank}{\code{TRUE}: records whose ICD-O-3 histology is not
    blank are not recoded.}
}
\details{
  The vectors are character vectors (a factor is taken as one) of one
  length; \code{NA} is an empty value. Numbers are refused: read the code
  columns as text (\code{colClasses = "character"}).
}
\value{
  A data frame with one row per record and the columns \code{histology}
  (4 characters), \code{behavior} (1) and \code{flags} (4), \code{NA} in the
  rows not recoded (no ICD-O-2 code; with \code{only_if_blank}, an ICD-O-3
  histology already there).
}
\seealso{\code{\link{convert_naaccr}}, \code{\link{convert_file}}}
\examples{
icdo2_to_icdo3(c("C509", "C50.9", "D500", "C619"),
               c("8140", "8140/3", "8000", NA),
               c("3", NA, "3", NA))
}
