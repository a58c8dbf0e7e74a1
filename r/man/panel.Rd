\name{panel}
\alias{panel}
\title{Revealed-preference tests and measures of many subjects}
\description{
Analyses each subject of a data frame as \code{kavrel-batch --panel} analyses each subject
of a panel file, on all cores, and gives a row a subject with the columns of the panel's
CSV. The rows may come in any order: the rows with one id are one subject.
}
\usage{
panel(df, subject, prices, quantities, label = NULL, measures = character(),
      efficiency = NULL, draws = 1000, seed = 1, work_limit = NULL,
      time_limit = 60, missing = "error", sort = FALSE)
}
\arguments{
  \item{df}{a data frame, one observation a row.}
  \item{subject}{the name of the column of subject ids, of any type (character, numbers,
    factor, dates). Ids are compared exactly, as \code{match} compares them (numbers as
    numbers, never through their printed digits). A missing id (\code{NA}) is an error
    naming its row.}
  \item{prices, quantities}{the names of the price columns and of as many quantity
    columns, in the order of the goods.}
  \item{label}{the name of the column of the observations' labels, of any type, or
    \code{NULL} to number each subject's rows from 1 in their order.}
  \item{measures, efficiency, draws, seed, work_limit, time_limit}{as for
    \code{\link{analyze}}; \code{time_limit = 0} is no limit.}
  \item{missing}{what a row with a missing label, price or quantity (\code{NA}) does:
    \code{"error"} (the default) is an error naming the column, the row and the subject;
    \code{"drop"} leaves the row out of its subject; \code{"subject"} gives its subject an
    error row, and the others their rows. An infinite value gives its subject an error
    row.}
  \item{sort}{\code{FALSE} keeps the subjects in the order of their first rows,
    \code{TRUE} sorts them by their ids.}
}
\value{
A data frame with the CSV's columns: \code{subject} (the ids, of their own type),
\code{observations}, \code{warp_violations}, \code{garp_violations}, \code{rho},
\code{compare_with}, \code{sigma_1}, \code{sigma_5}, \code{iterations}, \code{verdict}, the
measures' columns and \code{error}. Counts are integers, values doubles (\code{NA} where
undefined), the exactness of a search logical, \code{hm_dropped} a list of the dropped
observations' labels (of the label column's type; \code{NULL} for a subject without an
analysis), the rest character (\code{""} when empty). Numbers are held at full precision
where the CSV writes some in the result panel's digits. A subject that cannot be analysed
(a value missing or not finite, a cost too large for a number) has its \code{error} and
\code{NA} in the other columns. A long panel stops at an interrupt (Ctrl-C) within a
moment.
}
\examples{
set.seed(1)
df <- data.frame(id = rep(c("a", "b", "c"), each = 6),
                 p1 = runif(18, 1, 2), p2 = runif(18, 1, 2),
                 q1 = runif(18, 1, 10), q2 = runif(18, 1, 10))
panel(df, "id", c("p1", "p2"), c("q1", "q2"), measures = "ccei")
# in any order, a missing value left out of its subject
shuffled <- df[sample(nrow(df)), ]
shuffled$p1[3] <- NA
panel(shuffled, "id", c("p1", "p2"), c("q1", "q2"), measures = "hm", missing = "drop")
}
