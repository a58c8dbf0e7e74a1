\name{kavrel_run_methods}
\alias{kavrel_run_methods}
\alias{as.data.frame.kavrel_run}
\alias{summary.kavrel_run}
\alias{print.summary.kavrel_run}
\alias{plot.kavrel_run}
\title{A run as a data frame, its summary and its picture}
\description{
\code{as.data.frame} gives a run's single values as one row: each count, number, text and
flag of the run, named by its place in it (\code{warp_violations}, \code{tsur_rho},
\code{measures_ccei}, \code{measures_houtman_maks_kept} ...), so that the rows of several
runs bind into one table. The lists of a run (the pairs, the violations, the
efficiencies) stay in the run.

\code{summary} gives the same values with the verdict and the Summary's text, and prints
them one a line.

\code{plot} draws a picture of the run with base graphics, on the current device (so
\code{pdf()} or \code{png()} before it writes a file): \code{"violations"} puts the
observations of the GARP-violating pairs on a circle, an arrow \eqn{i \to j}{i -> j} for
each pair (\eqn{i} revealed preferred to \eqn{j}, and \eqn{j} strictly directly revealed
preferred to \eqn{i}); \code{"efficiencies"} draws Varian's efficiency of each observation
as a bar and the critical cost efficiency index as a dashed level (the run must hold
\code{measures = "varian"}, and \code{"ccei"} for the level).
}
\usage{
\method{as.data.frame}{kavrel_run}(x, row.names = NULL, optional = FALSE, ...)

\method{summary}{kavrel_run}(object, ...)

\method{print}{summary.kavrel_run}(x, digits = 6, ...)

\method{plot}{kavrel_run}(x, which = c("violations", "efficiencies"), ...)
}
\arguments{
  \item{x, object}{a run of \code{\link{analyze}} (for \code{print}, its summary).}
  \item{row.names, optional}{as for \code{\link{as.data.frame}}.}
  \item{digits}{the significant digits of the numbers printed.}
  \item{which}{the picture.}
  \item{...}{for \code{plot}, graphical parameters (\code{main} among them) for
    \code{\link[graphics]{title}} or \code{\link[graphics]{barplot}}; else ignored.}
}
\value{
\code{as.data.frame}: a data frame of one row. \code{summary}: a list of class
\code{"summary.kavrel_run"} with \code{values} (the numbers and flags) and \code{texts}
(the verdict, the Summary's text and the other texts), named lists. \code{plot}: the run, invisibly.
}
\examples{
prices <- matrix(c(1.14, 3.70, 1.02,
                   1.51, 2.83, 1.02,
                   1.29, 3.63, 0.83,
                   1.12, 3.96, 0.93), ncol = 3, byrow = TRUE)
quantities <- matrix(c(42.6,  9.7, 19.5,
                       38.3, 11.8, 21.3,
                       44.2,  9.6, 24.1,
                       52.6,  7.7, 24.3), ncol = 3, byrow = TRUE)
run <- analyze(prices, quantities, labels = 1995:1998, measures = c("ccei", "varian"))
as.data.frame(run)[c("warp_violations", "garp_violations", "measures_ccei")]
summary(run)
plot(run)
plot(run, "efficiencies")
}
