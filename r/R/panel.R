#' @export
panel <- function(df, subject, prices, quantities, label = NULL, measures = character(),
                  efficiency = NULL, draws = 1000, seed = 1, work_limit = NULL,
                  time_limit = 60, missing = "error", sort = FALSE) {
  if (!is.data.frame(df)) stop("df must be a data frame", call. = FALSE)
  column <- function(names, what, count = NULL) {
    if (!is.character(names) || (!is.null(count) && length(names) != count) || length(names) < 1L)
      stop(what, " must name ", if (is.null(count)) "columns" else "one column", " of df", call. = FALSE)
    absent <- setdiff(names, names(df))
    if (length(absent)) stop(what, ": no column ", paste(absent, collapse = ", "), " in df", call. = FALSE)
    names
  }
  if (!is.character(missing) || length(missing) != 1L || is.na(missing))
    stop("missing must be one text, such as \"drop\"", call. = FALSE)
  if (!is.logical(sort) || length(sort) != 1L || is.na(sort))
    stop("sort must be TRUE or FALSE", call. = FALSE)
  ids <- df[[column(subject, "subject", 1L)]]
  p <- column(prices, "prices")
  q <- column(quantities, "quantities")
  if (length(p) != length(q)) stop("prices and quantities must name as many columns", call. = FALSE)
  pm <- as_observations(df[p], "prices")
  qm <- as_observations(df[q], "quantities")
  # Each id its subject, compared exactly (match compares numbers as numbers), the subjects
  # in the order of their first rows, or of their ids.
  subjects <- unique(ids)
  if (sort) subjects <- sort(subjects, na.last = TRUE)
  codes <- match(ids, subjects)
  codes[is.na(ids)] <- NA_integer_
  labels <- NULL
  rows <- NULL
  if (!is.null(label)) {
    labels <- df[[column(label, "label", 1L)]]
    # The engine takes the labels' rows; the labels are shown as they are.
    rows <- as.double(seq_along(labels))
    rows[is.na(labels)] <- NA_real_
  }
  r <- request_arguments(measures, efficiency, draws, seed, work_limit, time_limit)
  names <- c(if (is.null(label)) "label" else label, p, q)
  columns <- tryCatch(
    .kavrel_panel(codes, rows, pm, qm, names, r$measures, r$efficiency, r$draws, r$seed,
                  r$work, r$time_limit, missing),
    error = function(e) stop(conditionMessage(e), call. = FALSE))
  failure <- columns$failure
  if (!is.null(failure) && failure[[1]] == "refused")
    stop("missing = ", deparse(missing), ": ", failure[[2]], call. = FALSE)
  if (!is.null(failure) && failure[[1]] == "missing_id")
    stop("subject: the id of row ", failure[[4]], " is missing", call. = FALSE)
  if (!is.null(failure))
    stop(names[[failure[[2]]]], ": a missing value at row ", failure[[4]], " (subject ",
         id_text(subjects[failure[[3]]]), "); missing = \"drop\" leaves such rows out of their ",
         "subjects, missing = \"subject\" gives a subject with one an error row", call. = FALSE)
  # The first column is the subject's: the ids. The lists of labels (hm_dropped) hold the
  # labels' rows: the labels as they are.
  columns[[1]] <- subjects
  for (k in which(vapply(columns[-1L], is.list, NA)) + 1L)
    columns[[k]] <- lapply(columns[[k]], function(at) {
      if (is.null(at) || is.null(labels)) at else labels[at]
    })
  n <- length(subjects)
  structure(columns, class = "data.frame", row.names = if (n) c(NA_integer_, -n) else integer())
}

# An id as an error names it: a number with its digits, a text quoted.
id_text <- function(id) {
  if (is.numeric(id)) format(id, digits = 17) else encodeString(as.character(id), quote = "\"")
}
