# The kinds of a run's values: an undefined value is NA (never NaN, which is.na() also
# takes for missing but which says a computation failed), a count an integer, a number a
# double; compared by type with expect_identical.
testthat::local_edition(3)

# NA, the double that stands for a missing value. The third edition's expect_identical
# compares through waldo, which takes NaN and NA for the same: is.nan() tells them apart.
expect_na <- function(x) {
  expect_identical(x, NA_real_)
  expect_identical(is.nan(x), FALSE)
}

# The first observation spends 1 * 1 - 2 * 1 = -1, the second 1: the two violate GARP,
# and a share of a cycle's spending means nothing, so the money pump index is undefined.
undefined_pump <- list(prices = rbind(c(1, -2), c(0, 1)), quantities = rbind(c(1, 1), c(0, 1)))
# Four observations whose violating cycles spend something: the index is defined.
defined_pump <- list(prices = rbind(c(1, 2), c(2, 1), c(1, 1), c(3, 1)),
                     quantities = rbind(c(1, 2), c(2, 1), c(1.6, 1.5), c(1, 3)))

test_that("the undefined money pump index is NA, not NaN", {
  run <- analyze(undefined_pump$prices, undefined_pump$quantities, measures = "mpi")
  expect_gt(run$garp$violations, 0L)
  expect_na(run$measures$mpi$min)
  expect_na(run$measures$mpi$max)
  expect_identical(run$measures$mpi$exact, TRUE)
  defined <- analyze(defined_pump$prices, defined_pump$quantities, measures = "mpi")$measures$mpi
  expect_type(defined$min, "double")
  expect_false(is.na(defined$min))
  expect_true(defined$min > 0 && defined$min <= defined$max)
})

test_that("every value has its kind", {
  run <- analyze(defined_pump$prices, defined_pump$quantities, c(1990, 1991.5, 1992, 1993),
                 measures = "all", efficiency = 0.9, draws = 50)
  expect_identical(names(run), c("warp", "garp", "tsur", "verdict", "summary", "stats", "measures"))
  kinds <- function(x) vapply(x, typeof, "")
  expect_identical(kinds(run$warp),
                   c(violations = "integer", pairs_ij = "list", pairs_ji = "list",
                     above_diagonal = "integer", below_diagonal = "integer",
                     pairs_of_observations = "integer"))
  expect_identical(kinds(run$garp),
                   c(violations = "integer", violations_list = "list", recorded = "integer"))
  expect_identical(kinds(run$tsur),
                   c(observations = "double", rho = "double", chi_square_1 = "double",
                     chi_square_5 = "double", sigma_1 = "double", sigma_5 = "double",
                     compare_with = "double", iterations = "integer"))
  for (frame in list(run$warp$pairs_ij, run$warp$pairs_ji, run$garp$violations_list)) {
    expect_s3_class(frame, "data.frame")
    expect_gt(nrow(frame), 0L)
    expect_true(all(vapply(frame, typeof, "") == "double"))
  }
  expect_identical(names(run$garp$violations_list), c("i", "j", "cost_i", "cost_j"))
  expect_identical(kinds(run$stats),
                   c(mean = "double", standard_deviation = "double", skewness = "double",
                     kurtosis = "double"))
  expect_identical(typeof(run$measures$sarp$violations), "integer")
  expect_identical(typeof(run$measures$houtman_maks$kept), "integer")
  expect_identical(typeof(run$measures$power$seed), "double")
  expect_identical(typeof(attr(run, "texts")), "character")
  # None asked for: the measures an empty list.
  expect_identical(analyze(defined_pump$prices, defined_pump$quantities)$measures, list())
})

test_that("the undefined statistics of one observation are NA, not NaN", {
  run <- analyze(matrix(c(1, 2), 1), matrix(c(3, 4), 1), 2002)
  expect_na(run$tsur$compare_with)
  expect_na(run$stats$standard_deviation)
  expect_na(run$stats$skewness)
  expect_identical(unname(attr(run, "texts")["compare_with"]), "undefined")
})
