# The shared fixtures (inst/extdata) and the command line's output for them
# (expected/), both put in place when the package was built.
extdata <- function(name) system.file("extdata", name, package = "icdconvert", mustWork = TRUE)
expected <- function(name) test_path("expected", name)

read_text_csv <- function(path) {
  utils::read.csv(path, colClasses = "character", na.strings = character(0), check.names = FALSE,
                  strip.white = FALSE)
}

bytes <- function(path) readBin(path, "raw", file.size(path))
