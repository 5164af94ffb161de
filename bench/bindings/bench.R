# The R package's speed: icdo2_to_icdo3 over the rows of ROWS.csv held as
# character vectors, best of seven, in rows per second of the process's CPU
# time (the machine may be shared) and as a multiple of the engine's own time
# a row (given by the C++ loop); the answers must give
# the engine's checksum.
#
# Usage: Rscript bench.R ROWS.csv ENGINE_NS_PER_ROW ENGINE_CHECKSUM
arguments <- commandArgs(trailingOnly = TRUE)
engine_ns <- as.numeric(arguments[2])
engine_sum <- as.numeric(arguments[3])
suppressPackageStartupMessages(library(icdconvert))
cpu <- function() sum(proc.time()[c("user.self", "sys.self")])
rows <- utils::read.csv(arguments[1], header = FALSE, col.names = c("site", "histology", "behavior"),
                        colClasses = "character", na.strings = character(0))
best <- Inf
for (i in 1:7) {
  start <- proc.time()
  answers <- icdo2_to_icdo3(rows$site, rows$histology, rows$behavior)
  took <- proc.time() - start
  if (took[["user.self"]] + took[["sys.self"]] < best) {
    best <- took[["user.self"]] + took[["sys.self"]]
    system <- took[["sys.self"]]  # mostly the kernel giving R's new answer vectors their memory
  }
}
counts <- table(c(answers$histology, answers$behavior, answers$flags), useNA = "no")
checksum <- sum(as.numeric(counts) * vapply(names(counts), function(x) sum(as.integer(charToRaw(x))), 0))
stopifnot(checksum == engine_sum)
ns <- best / nrow(rows) * 1e9
cat(sprintf("R, %-33s %10.0f rows/s %8.1f ns/row  %4.2f x the engine (%.0f ns/row of it system time)\n",
            "character vectors", nrow(rows) / best, ns, ns / engine_ns, system / nrow(rows) * 1e9))
names(rows) <- c("primarySite", "histologyIcdO2", "behaviorIcdO2")
start <- cpu()
invisible(convert_naaccr(rows))
took <- cpu() - start
cat(sprintf("R, %-33s %10.0f rows/s %8.1f ns/row\n", "convert_naaccr (one call)", nrow(rows) / took,
            took / nrow(rows) * 1e9))
