# What the tests compare with: kavrel-batch ($KAVREL_BATCH) over the examples
# ($KAVREL_EXAMPLES, else the copies the package carries), as r/tests/run.sh sets them. A
# test that needs a program which is not at hand (R CMD check of the package alone) is
# skipped, saying which.
batch_program <- function() helper_program("KAVREL_BATCH", "kavrel-batch")
stat_writer <- function() helper_program("KAVREL_WRITE_STAT", "kavrel-write-stat")
helper_program <- function(variable, name) {
  path <- Sys.getenv(variable)
  if (!nzchar(path) || !file.exists(path))
    testthat::skip(paste0(name, " is not at hand: ", variable, " names it (see r/tests/run.sh)"))
  path
}
example_file <- function(name) {
  folder <- Sys.getenv("KAVREL_EXAMPLES")
  path <- if (nzchar(folder)) file.path(folder, name) else system.file("extdata", name, package = "kavrel")
  if (!nzchar(path) || !file.exists(path)) stop("no example ", name, " in KAVREL_EXAMPLES or the package")
  path
}

# kavrel-batch's output for `args`; fails the test when it does not exit with 0.
run_batch <- function(args) {
  out <- tempfile()
  dir <- tempfile()
  dir.create(dir)
  status <- system2(batch_program(), c(args, "--out", dir), stdout = out, stderr = FALSE)
  if (!identical(status, 0L)) stop("kavrel-batch ", paste(args, collapse = " "), " exited with ", status)
  out
}
# The JSON, its nulls (undefined numbers) as NA.
batch_json <- function(args) {
  json <- jsonlite::fromJSON(run_batch(c(args, "--json")), simplifyVector = TRUE)
  as_na <- function(x) if (is.list(x) && !is.data.frame(x)) lapply(x, as_na) else if (is.null(x)) NA_real_ else x
  as_na(json)
}

# The two examples' data: labels, prices and quantities.
method1 <- function() {
  d <- utils::read.table(example_file("method1.txt"), header = TRUE)
  list(labels = d[[1]], prices = as.matrix(d[2:4]), quantities = as.matrix(d[5:7]))
}
method2 <- function() {
  lines <- readLines(example_file("method2.txt"))
  block <- function(from) {
    m <- utils::read.csv(text = lines[from:(from + 9)], header = FALSE)
    list(labels = m[[1]], values = as.matrix(m[-1]))
  }
  p <- block(3)
  q <- block(14)
  stopifnot(lines[13] == "Quantities", identical(p$labels, q$labels))
  list(labels = p$labels, prices = unname(p$values), quantities = unname(q$values))
}

# A JSON list of objects as the data frame analyze() gives: the columns named, none
# for an empty list.
as_frame <- function(x, columns) {
  if (is.data.frame(x)) return(x)
  stopifnot(length(x) == 0)
  as.data.frame(stats::setNames(rep(list(numeric()), length(columns)), columns))
}
# analyze() against kavrel-batch --json: every number of the "values" objects and the
# measures, exactly (both read the same doubles, and jsonlite reads the shortest form back).
expect_same_run <- function(run, json) {
  w <- json$warp$values
  expect_equal(run$warp$violations, w$violations)
  expect_equal(run$warp$pairs_ij, as_frame(w$pairs_ij, c("i", "j", "ratio")), tolerance = 0)
  expect_equal(run$warp$pairs_ji, as_frame(w$pairs_ji, c("i", "j", "ratio")), tolerance = 0)
  expect_equal(run$warp[c("above_diagonal", "below_diagonal", "pairs_of_observations")],
               w[c("above_diagonal", "below_diagonal", "pairs_of_observations")])
  g <- json$garp$values
  expect_equal(run$garp$violations, g$violations)
  expect_equal(run$garp$violations_list,
               as_frame(g$violations_list, c("i", "j", "cost_i", "cost_j")), tolerance = 0)
  expect_equal(run$garp$recorded, g$recorded)
  expect_equal(run$tsur, json$tsur$values, tolerance = 0)
  expect_identical(run$verdict, json$verdict)
  expect_identical(run$summary, json$summary)
  expect_equal(run$stats, json$stats$values, tolerance = 0)
  m <- json$measures
  m$houtman_maks$dropped <- as.numeric(unlist(m$houtman_maks$dropped))
  # an empty cycle (fewer than two observations) reads back as an empty list
  for (test in c("harp", "quasilinear"))
    m[[test]]$cycle <- as.numeric(unlist(m[[test]]$cycle))
  expect_equal(run$measures, m, tolerance = 0)
  expect_identical(unname(attr(run, "texts")[c("observations", "rho", "compare_with")]),
                   c(json$observations, json$tsur$rho, json$tsur$compare_with))
}
