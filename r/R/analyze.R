#' @export
analyze <- function(prices, quantities, labels = NULL, measures = character(),
                    efficiency = NULL, draws = 1000, seed = 1, work_limit = NULL,
                    time_limit = 60) {
  prices <- as_observations(prices, "prices")
  quantities <- as_observations(quantities, "quantities")
  if (!identical(dim(prices), dim(quantities)))
    stop("prices and quantities must have the same rows and columns", call. = FALSE)
  if (ncol(prices) < 1L) stop("there must be at least one good", call. = FALSE)
  if (is.null(labels)) labels <- seq_len(nrow(prices))
  if (!is.numeric(labels) || length(labels) != nrow(prices))
    stop("labels must be numbers, one an observation", call. = FALSE)
  r <- request_arguments(measures, efficiency, draws, seed, work_limit, time_limit)
  tryCatch(
    .kavrel_analyze(prices, quantities, as.double(labels), r$measures, r$efficiency, r$draws,
                    r$seed, r$work, r$time_limit),
    error = function(e) stop(conditionMessage(e), call. = FALSE))
}
