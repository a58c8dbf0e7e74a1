#' @export
plot_panel <- function(frame, kind, file, source = "panel") {
  if (!is.data.frame(frame)) stop("frame must be a data frame that panel() gave", call. = FALSE)
  one_text <- function(x, what) {
    if (!is.character(x) || length(x) != 1L || is.na(x)) stop(what, " must be one text", call. = FALSE)
    x
  }
  column <- function(name) {
    if (is.null(frame[[name]])) rep(NA_real_, nrow(frame)) else as.double(frame[[name]])
  }
  # The Houtman-Maks share: the observations kept, of all.
  share <- column("hm_kept") / column("observations")
  tryCatch(
    .kavrel_plot_panel(one_text(kind, "kind"), column("ccei"), share, column("power"),
                       path.expand(one_text(file, "file")), one_text(source, "source")),
    error = function(e) stop(conditionMessage(e), call. = FALSE))
  invisible(file)
}
