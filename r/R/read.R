#' @export
read_kavrel <- function(path, skip = NULL, method = NULL, rows = NULL, goods = NULL,
                        format = NULL, label = NULL, prices = NULL, quantities = NULL) {
  path <- path.expand(as.character(path))
  if (is.null(format)) {
    format <- .kavrel_table_format(path)
    if (!nzchar(format)) format <- "text"
  }
  fail <- function(e) stop(conditionMessage(e), call. = FALSE)
  if (format != "text") {
    if (is.null(label) || is.null(prices) || is.null(quantities))
      stop(path, ": a table is read by its columns: give label, prices and quantities",
           call. = FALSE)
    return(tryCatch(.kavrel_read_table(path, format, as.character(label),
                                       as.character(prices), as.character(quantities)),
                    error = fail))
  }
  if (is.null(skip) || is.null(method) || is.null(rows) || is.null(goods))
    stop(path, ": a text file is read as described: give skip, method, rows and goods",
         call. = FALSE)
  data <- tryCatch(.kavrel_read_text(path, as.double(skip), as.double(method),
                                     as.double(rows), as.double(goods)),
                   error = fail)
  for (finding in data$warnings) warning(finding, call. = FALSE)
  data$warnings <- NULL
  data
}
