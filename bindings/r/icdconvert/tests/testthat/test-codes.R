# Codes without a file, each equal to what the command line writes for a
# delimited-text file of the same rows (the shared table of cases: valid and
# invalid codes, blanks, markers of a missing value, the C50.9 and 8140/3
# forms).

cases <- read_text_csv(extdata("cases.csv"))

for (blank in c(FALSE, TRUE)) {
  out <- read_text_csv(expected(if (blank) "cases-blank.csv" else "cases-every.csv"))
  recoded <- out$flags != ""

  test_that(paste("vectors answer as the command line, only_if_blank =", blank), {
    got <- icdo2_to_icdo3(cases$primarySite, cases$histologyIcdO2, cases$behaviorIcdO2,
                          icdo3_histology = cases$histologicTypeIcdO3, only_if_blank = blank)
    expect_equal(names(got), c("histology", "behavior", "flags"))
    expect_equal(got$histology, ifelse(recoded, out$histologicTypeIcdO3, NA))
    expect_equal(got$behavior, ifelse(recoded, out$behaviorCodeIcdO3, NA))
    expect_equal(got$flags, ifelse(recoded, out$flags, NA))
  })

  test_that(paste("a data frame converts as the command line converts the file, only_if_blank =", blank), {
    got <- convert_naaccr(cases, flags_field = "flags", only_if_blank = blank)
    got[is.na(got)] <- ""  # an added column holds NA where the file's appended field is empty
    expect_equal(got, out)
  })
}

test_that("NA passes through as a missing code", {
  got <- icdo2_to_icdo3(c("C509", "C509", NA, "C509"), c(NA, "8140", "8140", "NA"), c(NA, NA, "3", NA))
  expect_equal(got$histology, c(NA, "9999", "9999", NA))
  expect_equal(got$flags, c(NA, "0001", "0100", NA))
  expect_equal(icdo2_to_icdo3(NA, NA, NA)$histology, NA_character_)
})

test_that("the forms, factors and a histology that carries the behavior", {
  expect_equal(icdo2_to_icdo3("C50.9", "8140/3"),
               data.frame(histology = "8140", behavior = "3", flags = "0000"))
  expect_equal(icdo2_to_icdo3(factor(" c509 "), factor("8140"), "3")$histology, "8140")
})

test_that("numbers and vectors of different lengths are refused", {
  expect_error(icdo2_to_icdo3("C509", 8140, "3"), "histology must be a character vector, not numeric")
  expect_error(icdo2_to_icdo3(c("C509", "C509"), "8140", c("3", "3")),
               "different lengths: site 2, histology 1, behavior 2")
})

test_that("a data frame with names of its own, the combined form and the mark", {
  df <- data.frame(Site = c("C50.9", "C509", "C341"), Morph = c("8140/3", "8000/3", ""),
                   ICDO3 = c("", "", "8070/3"), mark = c("", "", "0"), id = 1:3)
  got <- convert_naaccr(df, site_field = "site", hist_field = "morph", icdo3_hist_field = "ICDO3",
                        icdo3_beh_field = "ICDO3", conversion_field = "mark", flags_field = "flags")
  expect_equal(got$ICDO3, c("8140/3", "8000/3", "8070/3"))
  expect_equal(got$mark, c("1", "1", "0"))
  expect_equal(got$flags, c("0000", "0000", NA))
  expect_equal(names(got), c("Site", "Morph", "ICDO3", "mark", "id", "flags"))
  expect_equal(df$ICDO3, c("", "", "8070/3"))
})

test_that("columns that cannot be used are refused with the library's reason", {
  expect_error(convert_naaccr(data.frame(site = "C509", histologyIcdO2 = "8140")),
               "no column is named for the ICD-O-2 site, and the header has no column \"primarySite\"", fixed = TRUE)
  expect_error(convert_naaccr(data.frame(primarySite = "C509", histologyIcdO2 = "8140"), flags_field = "primarySite"),
               "would be written over the column")
})
