\name{read_kavrel}
\alias{read_kavrel}
\title{Read a data file as Kavrel reads it}
\description{
Reads the prices, quantities and labels of a data file through Kavrel's own readers: a
text file as the program's data description dialog describes it, or a table (CSV or TSV
with a header row, Stata, SPSS) by the names of its columns. The result goes straight into
\code{\link{analyze}}.
}
\usage{
read_kavrel(path, skip = NULL, method = NULL, rows = NULL, goods = NULL,
            format = NULL, label = NULL, prices = NULL, quantities = NULL)
}
\arguments{
  \item{path}{the file.}
  \item{skip}{for a text file, the header lines passed over (0 to 7).}
  \item{method}{for a text file, 1 (each line a label, the prices, the quantities) or 2
    (the lines of labels and prices, one line, then the lines of quantities, each after
    a label that is passed over).}
  \item{rows, goods}{for a text file, the observations and the goods.}
  \item{format}{\code{NULL} to know a table by its name's extension (\code{.csv},
    \code{.tsv}, \code{.dta}, \code{.sav}); \code{"csv"}, \code{"tsv"}, \code{"dta"} or
    \code{"sav"} for a table of any name; \code{"text"} for a text file of any name.}
  \item{label}{for a table, the name of the column of the observations' labels.}
  \item{prices, quantities}{for a table, the names of the price columns and of as many
    quantity columns, in the order of the goods.}
}
\value{
A list of \code{prices} and \code{quantities} (numeric matrices, a row an observation,
a column a good) and \code{labels} (a numeric vector). A text file is read as described:
a field that is not a number is read as its leading number (0 without one) and a line the
file lacks as zeros, each told by a warning. A file that cannot be read, a description
the dialog refuses, or a value that is not a finite number (named by its line and field
or column) is an error with the reader's text.
}
\examples{
path <- tempfile(fileext = ".csv")
writeLines(c("year,p_food,p_fuel,q_food,q_fuel",
             "1995,1.14,1.02,42.6,19.5",
             "1996,1.51,1.02,38.3,21.3",
             "1997,1.29,0.83,44.2,20.0"), path)
data <- read_kavrel(path, label = "year", prices = c("p_food", "p_fuel"),
                    quantities = c("q_food", "q_fuel"))
analyze(data$prices, data$quantities, data$labels)
}
