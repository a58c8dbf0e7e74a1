# A run as a data frame, its summary, and its picture.

# The run's single values (counts, numbers, texts, flags), each named by its place in the
# run, the names joined by "_": garp_violations, tsur_rho, measures_ccei ...
run_values <- function(x, prefix = NULL) {
  values <- list()
  for (name in names(x)) {
    value <- x[[name]]
    key <- if (is.null(prefix)) name else paste(prefix, name, sep = "_")
    if (is.list(value) && !is.data.frame(value)) {
      values <- c(values, run_values(value, key))
    } else if (is.atomic(value) && length(value) == 1L) {
      values[[key]] <- value
    }
  }
  values
}

#' @export
as.data.frame.kavrel_run <- function(x, row.names = NULL, optional = FALSE, ...) {
  as.data.frame(run_values(unclass(x)), row.names = row.names, optional = optional,
                stringsAsFactors = FALSE)
}

#' @export
summary.kavrel_run <- function(object, ...) {
  values <- run_values(unclass(object))
  texts <- vapply(values, is.character, logical(1))
  structure(list(values = values[!texts], texts = values[texts]), class = "summary.kavrel_run")
}

#' @export
print.summary.kavrel_run <- function(x, digits = 6, ...) {
  cat("Kavrel run\n")
  shown <- vapply(x$values, function(v) format(v, digits = digits), "")
  print(data.frame(value = shown, row.names = names(x$values)), right = FALSE)
  for (name in names(x$texts))
    if (nzchar(x$texts[[name]])) cat(name, ": ", x$texts[[name]], "\n", sep = "")
  invisible(x)
}

# Okabe and Ito's colours, as the program's pictures have them.
run_colours <- c(node = "#D6EAF8", violation = "#D55E00", bar = "#56B4E9", line = "#D55E00")

#' @export
plot.kavrel_run <- function(x, which = c("violations", "efficiencies"), ...) {
  which <- match.arg(which)
  if (which == "violations") plot_violations(x, ...) else plot_efficiencies(x, ...)
  invisible(x)
}

# The observations of the GARP-violating pairs on a circle, an arrow i -> j a pair.
plot_violations <- function(x, main = "GARP violations", ...) {
  v <- x$garp$violations_list
  graphics::plot.new()
  graphics::plot.window(c(-1.3, 1.3), c(-1.3, 1.3), asp = 1)
  graphics::title(main = main, ...)
  if (!nrow(v)) {
    graphics::text(0, 0, "none: the data satisfy GARP")
    return(invisible())
  }
  nodes <- sort(unique(c(v$i, v$j)))
  angle <- pi / 2 - 2 * pi * (seq_along(nodes) - 1) / length(nodes)
  at <- cbind(cos(angle), sin(angle))
  from <- at[match(v$i, nodes), , drop = FALSE]
  to <- at[match(v$j, nodes), , drop = FALSE]
  # Each arrow stops short of the nodes and leans aside, so that i -> j and j -> i both show.
  side <- cbind(-(to[, 2] - from[, 2]), to[, 1] - from[, 1]) * 0.04
  short <- function(a, b) a + (b - a) * 0.14
  graphics::arrows(short(from[, 1], to[, 1]) + side[, 1], short(from[, 2], to[, 2]) + side[, 2],
                   short(to[, 1], from[, 1]) + side[, 1], short(to[, 2], from[, 2]) + side[, 2],
                   length = 0.1, col = run_colours[["violation"]], lwd = 2)
  graphics::symbols(at[, 1], at[, 2], circles = rep(0.11, length(nodes)), inches = FALSE,
                    add = TRUE, bg = run_colours[["node"]], fg = "black")
  graphics::text(at[, 1], at[, 2], labels = nodes, cex = 0.8)
  graphics::mtext(sprintf("%d violations among %d of %d observations: i -> j where i is revealed preferred to j and j strictly to i",
                          nrow(v), length(nodes), x$tsur$observations),
                  side = 1, cex = 0.7)
}

# Varian's efficiency of each observation, the critical cost efficiency index as a level.
plot_efficiencies <- function(x, main = "Efficiencies by observation", ...) {
  e <- x$measures$varian$efficiencies
  if (is.null(e))
    stop("the run holds no Varian's efficiencies: analyze(..., measures = \"varian\")", call. = FALSE)
  graphics::barplot(e, names.arg = seq_along(e), ylim = c(0, 1.05), col = run_colours[["bar"]],
                    xlab = "Observation", ylab = "Varian's efficiency", main = main, ...)
  ccei <- x$measures$ccei
  if (!is.null(ccei) && !is.na(ccei)) {
    graphics::abline(h = ccei, col = run_colours[["line"]], lty = 2, lwd = 2)
    graphics::mtext(sprintf("dashed: the critical cost efficiency index, %.4g", ccei), side = 3,
                    line = 0.3, cex = 0.8, col = run_colours[["line"]])
  }
}
