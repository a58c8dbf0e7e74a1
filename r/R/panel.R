#' @export
panel <- function(df, subject, prices, quantities, label = NULL, measures = character(),
                  efficiency = NULL, draws = 1000, seed = 1, work_limit = NULL,
                  time_limit = 60) {
  if (!is.data.frame(df)) stop("df must be a data frame", call. = FALSE)
  column <- function(names, what, count = NULL) {
    if (!is.character(names) || (!is.null(count) && length(names) != count) || length(names) < 1L)
      stop(what, " must name ", if (is.null(count)) "columns" else "one column", " of df", call. = FALSE)
    missing <- setdiff(names, names(df))
    if (length(missing)) stop(what, ": no column ", paste(missing, collapse = ", "), " in df", call. = FALSE)
    names
  }
  subjects <- df[[column(subject, "subject", 1L)]]
  # Numbers as their digits, never in scientific notation.
  subjects <- if (is.numeric(subjects)) sprintf("%.15g", subjects) else as.character(subjects)
  subjects[is.na(subjects)] <- "NA"
  p <- column(prices, "prices")
  q <- column(quantities, "quantities")
  if (length(p) != length(q)) stop("prices and quantities must name as many columns", call. = FALSE)
  pm <- as_observations(df[p], "prices")
  qm <- as_observations(df[q], "quantities")
  labels <- if (is.null(label)) {
    # Each subject's observations numbered from 1.
    starts <- c(TRUE, subjects[-1L] != subjects[-length(subjects)])[seq_along(subjects)]
    as.double(stats::ave(seq_along(subjects), cumsum(starts), FUN = seq_along))
  } else {
    df[[column(label, "label", 1L)]]
  }
  if (!is.numeric(labels)) stop("the label column must hold numbers", call. = FALSE)
  r <- request_arguments(measures, efficiency, draws, seed, work_limit, time_limit)
  columns <- tryCatch(
    .kavrel_panel(subjects, as.double(labels), pm, qm, r$measures, r$efficiency, r$draws,
                  r$seed, r$work, r$time_limit),
    error = function(e) stop(conditionMessage(e), call. = FALSE))
  for (w in attr(columns, "warnings")) warning(w, call. = FALSE)
  attr(columns, "warnings") <- NULL
  as.data.frame(columns, stringsAsFactors = FALSE, optional = TRUE)
}
