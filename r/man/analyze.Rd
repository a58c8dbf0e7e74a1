\name{analyze}
\alias{analyze}
\alias{print.kavrel_run}
\title{Revealed-preference tests and measures of one data set}
\description{
Runs Kavrel's tests (WARP, GARP, Tsur's test of GARP, the variance of the log of
expenditures) and the measures asked for over one data set: the same values that
\code{kavrel-batch --json} writes in its \code{"values"} objects and its \code{"measures"}.
}
\usage{
analyze(prices, quantities, labels = NULL, measures = character(),
        efficiency = NULL, draws = 1000, seed = 1, work_limit = NULL,
        time_limit = 60)

\method{print}{kavrel_run}(x, ...)
}
\arguments{
  \item{prices, quantities}{numeric matrices (or data frames) of the same shape: one
    observation a row, one good a column. Every value must be finite.}
  \item{labels}{the observations' labels, numbers (default \code{1, 2, ...}); the pairs
    and lists name observations by them.}
  \item{measures}{names from \code{"ccei"}, \code{"axioms"}, \code{"hm"},
    \code{"varian"}, \code{"mpi"}, \code{"power"}, or \code{"all"}; none by default.}
  \item{efficiency}{\code{NULL}, or a number from 0 to 1: the GARP, SARP and WARP
    violations at this efficiency.}
  \item{draws, seed}{the random data sets of Bronars' power and their seed.}
  \item{work_limit}{\code{NULL} for the defaults, a number for every search, or a text
    \code{"hm=N,varian=N,mpi=N"} as \code{kavrel-batch --work-limit} takes it.}
  \item{time_limit}{the seconds each search may take at most, up to 1e9; 0 for no limit.}
  \item{x}{a run.}
  \item{...}{ignored.}
}
\value{
A list of class \code{"kavrel_run"}:
\item{warp}{\code{violations}; \code{pairs_ij} and \code{pairs_ji}, data frames with
  columns \code{i}, \code{j} (labels) and \code{ratio} (E[i][j] / E[i][i]);
  \code{above_diagonal}, \code{below_diagonal}, \code{pairs_of_observations}.}
\item{garp}{\code{violations}; \code{violations_list}, a data frame with columns
  \code{i}, \code{j}, \code{cost_i} (E[j][i]) and \code{cost_j} (E[j][j]); \code{recorded}.}
\item{tsur}{\code{observations}, \code{rho}, \code{chi_square_1}, \code{chi_square_5},
  \code{sigma_1}, \code{sigma_5}, \code{compare_with} (\code{NA} when undefined),
  \code{iterations}.}
\item{verdict}{the letter \code{"A"} to \code{"D"}, \code{""} for none.}
\item{summary}{the Summary's verdict text.}
\item{stats}{\code{mean}, \code{standard_deviation}, \code{skewness}, \code{kurtosis} of
  the expenditures (\code{NA} when undefined).}
\item{measures}{the measures asked for, named as in the JSON (an empty list for none).}
Counts are integers (doubles beyond R's integers). The attribute \code{"texts"} holds the
values' texts as the result panel shows them, which the print method writes.
An error in the data or the arguments is an R error with the program's message.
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
run <- analyze(prices, quantities, labels = 1995:1998, measures = c("ccei", "hm"))
run
run$garp$violations
run$measures$ccei
}
