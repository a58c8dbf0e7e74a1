#' @export
plot_panel <- function(frame, kind, file, source = "panel", size = NULL, title, range = NULL,
                       bins = NULL) {
  if (!is.data.frame(frame)) stop("frame must be a data frame that panel() gave", call. = FALSE)
  one_text <- function(x, what) {
    if (!is.character(x) || length(x) != 1L || is.na(x)) stop(what, " must be one text", call. = FALSE)
    x
  }
  column <- function(name) {
    if (is.null(frame[[name]])) rep(NA_real_, nrow(frame)) else as.double(frame[[name]])
  }
  # A length as the program takes it: a number of inches, or a text with its unit.
  length_text <- function(x) {
    if (is.null(x) || (length(x) == 1L && is.na(x))) return("")
    if (is.character(x)) return(x)
    sprintf("%.17gin", x)
  }
  if (!is.null(size) && (length(size) < 1L || length(size) > 2L || !(is.numeric(size) || is.character(size))))
    stop("size must be a width, or c(width, height): inches or texts such as \"16cm\"", call. = FALSE)
  if (!is.null(range) && (!is.numeric(range) || length(range) != 2L))
    stop("range must be c(low, high)", call. = FALSE)
  if (!is.null(bins) && !(identical(bins, "auto") || (is.numeric(bins) && length(bins) == 1L)))
    stop("bins must be a whole number or \"auto\"", call. = FALSE)
  # No title: the usual one; NULL or "": none drawn.
  title_given <- if (missing(title)) character() else if (is.null(title)) "" else one_text(title, "title")
  bins_text <- if (is.null(bins) || identical(bins, "auto")) "" else format(bins, scientific = FALSE)
  # The Houtman-Maks share: the observations kept, of all.
  share <- column("hm_kept") / column("observations")
  tryCatch(
    .kavrel_plot_panel(one_text(kind, "kind"), column("ccei"), share, column("power"),
                       path.expand(one_text(file, "file")), one_text(source, "source"),
                       length_text(size[1]), if (length(size) == 2L) length_text(size[2]) else "",
                       title_given, if (is.null(range)) double() else as.double(range), bins_text),
    error = function(e) stop(conditionMessage(e), call. = FALSE))
  invisible(file)
}
