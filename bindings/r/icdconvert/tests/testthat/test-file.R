# convert_file: the command line's run through the library entry; one file
# of each record format gives the command line's bytes.

fixed_width <- list(in_length = 60, out_length = 60, site_col = 11, hist_col = 21, beh_col = 25,
                    icdo3_hist_col = 31, icdo3_beh_col = 35, flags_col = 41, conversion_col = 46)
runs <- list(
  "fixed-width" = c(list(input = "sample.txt"), fixed_width),
  "fixed-width-settings" = list(input = "sample.txt", settings = extdata("sample.cvt"), only_if_blank = TRUE),
  "naaccr-xml" = list(input = "registry.xml", flags_item = "myFlags"),
  "csv" = list(input = "extract.csv", flags_field = "flags", no_conversion_flag = FALSE)
)

for (name in names(runs)) {
  test_that(paste("a run of", name, "gives the command line's bytes"), {
    folder <- tempfile()
    dir.create(folder)
    on.exit(unlink(folder, recursive = TRUE))
    options <- runs[[name]]
    options$input <- extdata(options$input)
    result <- do.call(convert_file, c(options, list(output = file.path(folder, "out"),
                                                    report = file.path(folder, "report.txt"),
                                                    review = file.path(folder, "review.csv"))))
    expect_identical(bytes(file.path(folder, "out")), bytes(expected(paste0(name, "-out"))))
    expect_identical(bytes(file.path(folder, "report.txt")), bytes(expected(paste0(name, "-report.txt"))))
    expect_identical(bytes(file.path(folder, "review.csv")), bytes(expected(paste0(name, "-review.csv"))))
    printed <- readLines(expected(paste0(name, "-stdout.txt")))
    expect_equal(strsplit(result$report, "\n")[[1]], utils::head(printed, -1))
    expect_equal(sprintf("icdconvert: %s", result$notices), readLines(expected(paste0(name, "-stderr.txt"))))
    expect_true(result$review_written)
    expect_gt(result$counts$read, 0)
  })
}

test_that("a preview gives the command line's rows as a data frame", {
  result <- convert_file(extdata("sample.txt"), settings = extdata("sample.cvt"), site_col = 12, id_col = 1,
                         id_length = 10, preview = 5)
  expect_equal(result$preview, read_text_csv(expected("preview.csv")))
  expect_equal(sprintf("icdconvert: warning: %s", result$warnings), readLines(expected("preview-warnings.txt")))
})

test_that("a dry run writes nothing and tells the counts", {
  folder <- tempfile()
  dir.create(folder)
  on.exit(unlink(folder, recursive = TRUE))
  result <- convert_file(extdata("extract.csv"), file.path(folder, "out.csv"), file.path(folder, "report.txt"),
                         dry_run = TRUE)
  expect_equal(list.files(folder), character(0))
  expect_equal(result$counts$read, 7)
  expect_equal(result$counts$without_icdo2, 1)
  expect_equal(result$format, "csv")
})

test_that("options are named as R names them, and errors have classes", {
  input <- extdata("sample.txt")
  folder <- tempfile()
  on.exit(unlink(folder, recursive = TRUE))
  expect_error(convert_file(input, file.path(tempdir(), "o"), file.path(tempdir(), "r"), in_length = "x"),
               "in_length needs a whole number written in digits, not 'x'", class = "icdconvert_settings_error")
  expect_error(do.call(convert_file, c(list(input, preview = 5, dry_run = TRUE), fixed_width)),
               "preview and dry_run do not go together", class = "icdconvert_settings_error")
  expect_error(convert_file(input, bogus = 1), "unknown option 'bogus'", class = "icdconvert_settings_error")
  expect_error(convert_file(file.path(folder, "missing.csv"), file.path(folder, "o"), file.path(folder, "r")),
               "cannot be opened", class = "icdconvert_file_error")
  expect_error(do.call(convert_file, c(list(input, file.path(folder, "no", "out"), file.path(folder, "r")),
                                       fixed_width)), "call path", class = "icdconvert_error")
})

test_that("progress is told, and FALSE stops the run", {
  folder <- tempfile()
  dir.create(folder)
  on.exit(unlink(folder, recursive = TRUE))
  input <- file.path(folder, "large.csv")
  writeLines(c("primarySite,histologyIcdO2,behaviorIcdO2", rep(c("C509,8140,3", "D500,8000,3"), 50000)), input)
  calls <- list()
  expect_error(convert_file(input, file.path(folder, "out.csv"), file.path(folder, "report.txt"),
                            progress = function(records, read, total) {
                              calls[[length(calls) + 1]] <<- c(records, read, total)
                              FALSE
                            }),
               "The run was stopped after 1024 records", class = "icdconvert_stopped")
  expect_equal(length(calls), 1)
  expect_equal(calls[[1]][3], file.size(input))
  expect_equal(list.files(folder), "large.csv")
  expect_error(convert_file(input, file.path(folder, "out.csv"), file.path(folder, "report.txt"),
                            progress = function(...) stop("enough")),
               "enough", class = "icdconvert_stopped")
  result <- convert_file(input, file.path(folder, "out.csv"), file.path(folder, "report.txt"),
                         progress = function(...) TRUE)
  expect_equal(result$counts$read, 100000)
})
