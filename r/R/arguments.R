# The arguments analyze() and panel() share, as the C++ side takes them.

# A matrix of doubles from a matrix, a data frame or a vector (one observation).
as_observations <- function(x, what) {
  if (is.data.frame(x)) x <- as.matrix(x)
  if (is.null(dim(x))) x <- matrix(x, nrow = 1L)
  if (length(dim(x)) != 2L) stop(what, " must be a matrix: observations in rows, goods in columns", call. = FALSE)
  if (!is.numeric(x) && !is.logical(x)) stop(what, " must be numbers", call. = FALSE)
  storage.mode(x) <- "double"
  x
}

# The request's arguments: measure names joined by commas, NaN for no efficiency, the work
# limit as text ("" for the defaults). Their types are checked here, their rules by the
# engine, whose refusal names the argument as it was given ("time_limit = -1: ...").
request_arguments <- function(measures, efficiency, draws, seed, work_limit, time_limit) {
  if (!is.character(measures)) stop("measures must be names, such as \"ccei\"", call. = FALSE)
  one_number <- function(x, what) {
    if (!is.numeric(x) || length(x) != 1L || is.na(x)) stop(what, " must be one number", call. = FALSE)
    as.double(x)
  }
  if (is.null(work_limit)) {
    work <- ""
  } else if (is.numeric(work_limit) && length(work_limit) == 1L && !is.na(work_limit)) {
    work <- format(work_limit, scientific = FALSE, trim = TRUE, digits = 22)
  } else if (is.character(work_limit) && length(work_limit) == 1L && !is.na(work_limit)) {
    work <- work_limit
  } else {
    stop("work_limit must be NULL, a number, or a text such as \"hm=1000,mpi=500\"", call. = FALSE)
  }
  r <- list(measures = paste(measures, collapse = ","),
            efficiency = if (is.null(efficiency)) NaN else one_number(efficiency, "efficiency"),
            draws = one_number(draws, "draws"), seed = one_number(seed, "seed"),
            work = work, time_limit = one_number(time_limit, "time_limit"))
  refusal <- .kavrel_check_request(r$measures, r$efficiency, r$draws, r$seed, r$work, r$time_limit)
  if (length(refusal)) {
    given <- list(measures = measures, work_limit = work_limit, efficiency = efficiency,
                  draws = draws, seed = seed, time_limit = time_limit)[[refusal[[1]]]]
    stop(refusal[[1]], " = ", paste(deparse(given), collapse = " "), ": ", refusal[[2]],
         call. = FALSE)
  }
  r
}
