\name{convert_naaccr}
\alias{convert_naaccr}
\title{Convert a data frame of NAACCR items}
\description{
  Converts the records of a data frame whose columns carry the NAACCR XML
  item names, adding or filling the ICD-O-3 columns.
}
\usage{
convert_naaccr(df, site_field = NULL, hist_field = NULL, beh_field = NULL,
               icdo3_hist_field = NULL, icdo3_beh_field = NULL,
               flags_field = NULL, conversion_field = NULL,
               no_conversion_flag = FALSE, only_if_blank = FALSE)
}
\arguments{
  \item{df}{a data frame of records.}
  \item{site_field, hist_field, beh_field}{names of the ICD-O-2 site,
    histology and behavior columns; \code{NULL}: \code{primarySite},
    \code{histologyIcdO2}, \code{behaviorIcdO2} (which may be missing when
    the histology carries the behavior, \code{"8140/3"}).}
  \item{icdo3_hist_field, icdo3_beh_field}{names of the ICD-O-3 histology and
    behavior columns; \code{NULL}: \code{histologicTypeIcdO3},
    \code{behaviorCodeIcdO3}. The same name for both writes \code{"8140/3"}
    there.}
  \item{flags_field}{name of a column for the four conversion flags;
    \code{NULL}: none.}
  \item{conversion_field}{name of the converted-mark column; \code{NULL}:
    \code{icdO3ConversionFlag} when the frame has it.}
  \item{no_conversion_flag}{\code{TRUE} leaves the converted mark alone.}
  \item{only_if_blank}{\code{TRUE}: rows whose ICD-O-3 histology is not
    blank are not recoded.}
}
\details{
  Columns are found by name as the program finds them in the header of a
  delimited-text file (letter case and blanks around a name aside), with the
  same refusals: a missing site or histology column, a name twice, a written
  column that is one the conversion reads.
}
\value{
  The data frame with the ICD-O-3 histology and behavior of each recoded
  row, its flags when \code{flags_field} is given, and the mark \code{"1"}
  when its new histology is not 9999. Columns the frame lacks are added at
  the end. Rows not recoded keep their values (\code{NA} in an added
  column).
}
\seealso{\code{\link{icdo2_to_icdo3}}}
\examples{
df <- data.frame(primarySite = c("C509", "C739", "C341"),
                 histologyIcdO2 = c("8140", "8510", NA),
                 behaviorIcdO2 = c("3", "3", NA),
                 histologicTypeIcdO3 = c(NA, NA, "8070"))
convert_naaccr(df, flags_field = "flags")
}
