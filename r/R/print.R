#' @export
print.kavrel_run <- function(x, ...) {
  t <- attr(x, "texts")
  cat("Kavrel run over", t[["observations"]], "observations\n")
  cat("  WARP violations: ", t[["warp_violations"]], " (above the diagonal ", t[["above_diagonal"]],
      ", below ", t[["below_diagonal"]], ")\n", sep = "")
  cat("  GARP violations: ", t[["garp_violations"]], "\n", sep = "")
  cat("  Tsur's test: rho = ", t[["rho"]], ", sigma (1%) = ", t[["sigma_1"]], ", sigma (5%) = ",
      t[["sigma_5"]], ", compare with ", t[["compare_with"]], ", ", t[["iterations"]],
      " iteration(s) to satisfy GARPe\n", sep = "")
  cat("Summary of Results\n  ", if (nzchar(x$summary)) x$summary else "(no verdict)", "\n", sep = "")
  m <- x$measures
  if (length(m)) {
    cat("Measures\n")
    if (!is.null(m$ccei))
      cat("  Critical cost efficiency index: GARP ", format(m$ccei, digits = 6), ", WARP ",
          format(m$ccei_warp, digits = 6), ", SARP ", format(m$ccei_sarp, digits = 6), "\n", sep = "")
    if (!is.null(m$sarp)) cat("  SARP violations:", m$sarp$violations, "\n")
    if (!is.null(m$houtman_maks))
      cat("  Houtman-Maks index:", m$houtman_maks$kept, "observations kept\n")
    if (!is.null(m$varian)) cat("  Varian's index:", format(m$varian$index, digits = 6), "\n")
    if (!is.null(m$mpi))
      cat("  Money pump index: least ", format(m$mpi$min, digits = 6), ", largest ",
          format(m$mpi$max, digits = 6), "\n", sep = "")
    if (!is.null(m$power))
      cat("  Bronars' power: ", format(m$power$bronars, digits = 6), " (", m$power$draws,
          " draws), predictive success ", format(m$predictive_success, digits = 6), "\n", sep = "")
    if (!is.null(m$at_efficiency))
      cat("  At efficiency ", m$at_efficiency$e, ": GARP ", m$at_efficiency$garp, ", SARP ",
          m$at_efficiency$sarp, ", WARP ", m$at_efficiency$warp, " violations\n", sep = "")
  }
  invisible(x)
}
