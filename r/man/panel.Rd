\name{panel}
\alias{panel}
\title{Revealed-preference tests and measures of many subjects}
\description{
Analyses each subject of a data frame as \code{kavrel-batch --panel} analyses each subject
of a panel file, on all cores, and gives a row a subject with the columns of the panel's
CSV.
}
\usage{
panel(df, subject, prices, quantities, label = NULL, measures = character(),
      efficiency = NULL, draws = 1000, seed = 1, work_limit = NULL,
      time_limit = 60)
}
\arguments{
  \item{df}{a data frame, one observation a row.}
  \item{subject}{the name of the column of subject ids. A subject is a run of
    consecutive rows with one id; an id whose rows are not consecutive gives a warning,
    and each of its runs is a subject of its own.}
  \item{prices, quantities}{the names of the price columns and of as many quantity
    columns, in the order of the goods.}
  \item{label}{the name of the column of the observations' labels (numbers), or
    \code{NULL} to number each subject's rows from 1.}
  \item{measures, efficiency, draws, seed, work_limit, time_limit}{as for
    \code{\link{analyze}}.}
}
\value{
A data frame with the CSV's columns: \code{subject}, \code{observations},
\code{warp_violations}, \code{garp_violations}, \code{rho}, \code{compare_with},
\code{sigma_1}, \code{sigma_5}, \code{iterations}, \code{verdict}, the measures' columns
and \code{error}. Counts are integers, values doubles (\code{NA} where undefined), the
exactness of a search logical, the rest character (\code{""} when empty). Numbers are
held at full precision where the CSV writes some in the result panel's digits. A subject
that cannot be analysed (a value missing or not finite, a cost too large for a number)
has its \code{error} and \code{NA} in the other columns.
}
\examples{
set.seed(1)
df <- data.frame(id = rep(c("a", "b", "c"), each = 6),
                 p1 = runif(18, 1, 2), p2 = runif(18, 1, 2),
                 q1 = runif(18, 1, 10), q2 = runif(18, 1, 10))
panel(df, "id", c("p1", "p2"), c("q1", "q2"), measures = "ccei")
}
