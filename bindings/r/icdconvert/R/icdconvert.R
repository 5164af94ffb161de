# icdconvert: the R front end of the library entry. The compiled part
# (src/icdconvert.cpp) converts; this file shapes what users pass in and get
# back, and raises the conditions.

.or_empty <- function(x) if (is.null(x)) "" else x

# A column of codes as the compiled part reads it: a character vector (a
# factor, or a vector holding only NA, is taken as one); NULL stays NULL.
.text_column <- function(x, name) {
  if (is.null(x)) return(NULL)
  if (is.factor(x) || (is.logical(x) && all(is.na(x)))) x <- as.character(x)
  if (!is.character(x))
    stop(sprintf("%s must be a character vector, not %s: read the codes as text (colClasses = \"character\")",
                 name, class(x)[1]), call. = FALSE)
  x
}

icdo2_to_icdo3 <- function(site, histology, behavior = NULL, icdo3_histology = NULL, only_if_blank = FALSE) {
  site <- .text_column(site, "site")
  histology <- .text_column(histology, "histology")
  behavior <- .text_column(behavior, "behavior")
  icdo3_histology <- .text_column(icdo3_histology, "icdo3_histology")
  out <- .Call(icd_convert_columns, site, histology, behavior, icdo3_histology, isTRUE(only_if_blank),
               TRUE, TRUE, TRUE, NULL, FALSE, c("site", "histology", "behavior", "icdo3_histology"))
  data.frame(histology = out[[1]], behavior = out[[2]], flags = out[[3]], stringsAsFactors = FALSE)
}

convert_naaccr <- function(df, site_field = NULL, hist_field = NULL, beh_field = NULL, icdo3_hist_field = NULL,
                           icdo3_beh_field = NULL, flags_field = NULL, conversion_field = NULL,
                           no_conversion_flag = FALSE, only_if_blank = FALSE) {
  if (!is.data.frame(df)) stop("convert_naaccr takes a data frame", call. = FALSE)
  names <- names(df)
  given <- vapply(list(site_field, hist_field, beh_field, icdo3_hist_field, icdo3_beh_field, flags_field,
                       conversion_field), .or_empty, "")
  plan <- .Call(icd_plan_columns, names, given, !isTRUE(no_conversion_flag))
  width <- length(names)
  read <- function(part) {  # a column the frame has; NULL for one it lacks
    at <- plan[[part]]
    if (is.na(at) || at >= width) NULL else .text_column(df[[at + 1]], names[at + 1])
  }
  base <- function(part) {  # the column's values, or TRUE for a new column
    at <- plan[[part]]
    if (is.na(at)) NULL else if (at < width) as.character(df[[at + 1]]) else TRUE
  }
  combined <- plan$icdo3_histology == plan$icdo3_behavior
  read_parts <- c("site", "histology", "behavior", "icdo3_histology")
  column_names <- vapply(read_parts, function(part) {
    at <- plan[[part]]
    if (is.na(at) || at >= width) part else names[at + 1]
  }, "")
  out <- .Call(icd_convert_columns, read("site"), read("histology"), read("behavior"), read("icdo3_histology"),
               isTRUE(only_if_blank), base("icdo3_histology"), if (combined) NULL else base("icdo3_behavior"),
               base("flags"), base("conversion"), combined, unname(column_names))
  # The written columns in column order, so that appended ones come in the plan's order.
  written <- c(icdo3_histology = plan$icdo3_histology, icdo3_behavior = if (combined) NA else plan$icdo3_behavior,
               flags = plan$flags, conversion = plan$conversion)
  value <- c(icdo3_histology = 1, icdo3_behavior = 2, flags = 3, conversion = 4)
  for (part in names(sort(written))) {
    at <- written[[part]]
    name <- if (at < width) names[at + 1] else plan$appended[at - width + 1]
    df[[name]] <- out[[value[[part]]]]
  }
  df
}

# An option's value as the library takes it: NULL when left out.
.option_text <- function(name, value) {
  if (is.null(value) || identical(value, FALSE)) return(NULL)
  if (identical(value, TRUE)) return("")
  if (length(value) != 1 || is.na(value))
    stop(sprintf("%s needs one value", name), call. = FALSE)
  if (is.numeric(value) && value == round(value)) return(format(value, scientific = FALSE, trim = TRUE))
  as.character(value)
}

# The progress function as the run calls it: nothing R raises leaves it.
# TRUE goes on, FALSE stops; an error stops with its message, an interrupt
# with NA (the run stops, then R is interrupted).
.watch <- function(progress) {
  if (is.null(progress)) return(NULL)
  function(records, read, total) {
    tryCatch(!isFALSE(progress(records, read, total)),
             error = function(e) conditionMessage(e), interrupt = function(e) NA)
  }
}

.condition <- function(class, message, result) {
  structure(class = c(class, "icdconvert_error", "error", "condition"),
            list(message = message, call = NULL, result = result))
}

convert_file <- function(input = NULL, output = NULL, report = NULL, ..., progress = NULL) {
  options <- c(list(input = input, output = output, report = report), list(...))
  if (length(options) > 3 && (is.null(names(options)) || any(names(options) == "")))
    stop("every option is given by its name (in_length = 60)", call. = FALSE)
  if (!is.null(progress) && !is.function(progress)) stop("progress must be a function", call. = FALSE)
  texts <- Map(.option_text, names(options), options)
  texts <- texts[!vapply(texts, is.null, TRUE)]
  told <- .Call(icd_convert_file, names(texts), as.character(unlist(texts)), .watch(progress))
  result <- structure(class = "icdconvert_result", list(
    format = told$format, counts = told$counts, report = told$report, notices = told$notices,
    warnings = told$warnings, listed = told$listed, needed = told$needed, review_written = told$review_written,
    preview = if (is.null(told$preview)) NULL else as.data.frame(told$preview, optional = TRUE,
                                                                stringsAsFactors = FALSE),
    records_handled = told$records_handled))
  if (told$status == "completed") return(result)
  message <- told$message
  if (nzchar(told$call_path)) message <- sprintf("%s (call path: %s)", message, told$call_path)
  if (told$status == "stopped") {
    message <- paste(message, if (told$stages_files) "The output file and the report file were left as they were."
                              else "The output file holds the records written before the stop, each whole; the report file is empty.")
    if (nzchar(told$stopped_by)) message <- paste0(message, " (", told$stopped_by, ")")
    stop(.condition("icdconvert_stopped", message, result))
  }
  if (told$status == "bad-usage" || (told$status == "failed" && told$failure == "settings"))
    stop(.condition("icdconvert_settings_error", message, result))
  stop(.condition("icdconvert_file_error", message, result))
}

print.icdconvert_result <- function(x, ...) {
  if (!is.null(x$preview)) print(x$preview) else cat(x$report)
  for (line in c(x$warnings, x$notices)) cat(line, "\n", sep = "")
  invisible(x)
}
