\name{plot_panel}
\alias{plot_panel}
\title{A picture of a panel's measures}
\description{
Draws a picture of a panel's measures across its subjects and writes it to a file, as
\code{kavrel-batch --panel --plot KIND=FILE} draws it: the program's own picture, the
same bytes for the same subjects. SVG keeps its words as text; PDF and PNG are drawn with
Cairo, in Liberation Sans.
}
\usage{
plot_panel(frame, kind, file, source = "panel")
}
\arguments{
  \item{frame}{the data frame \code{\link{panel}} gave.}
  \item{kind}{\code{"ccei"} (a histogram of the critical cost efficiency index of GARP),
    \code{"hm"} (of the Houtman-Maks share: the observations kept, of all),
    \code{"power"} (of Bronars' power) or \code{"scatter"} (the CCEI against the power);
    the panel must have been asked for the measures the picture shows.}
  \item{file}{the file; its extension names the format (\code{.svg}, \code{.pdf},
    \code{.png}). It is written beside itself and renamed over the old file, whose
    permissions it keeps.}
  \item{source}{what the title names: the data's name.}
}
\value{\code{file}, invisibly. An R error says why a picture cannot be drawn (no subject
has its values) or written.}
\examples{
df <- data.frame(id = rep(1:3, each = 4),
                 p1 = c(1, 2, 1, 2, 1, 1, 2, 2, 2, 1, 1, 2),
                 p2 = c(2, 1, 2, 1, 2, 1, 1, 2, 1, 2, 2, 1),
                 q1 = c(1, 2, 2, 1, 2, 1, 1, 2, 1, 1, 2, 2),
                 q2 = c(2, 1, 1, 2, 1, 2, 2, 1, 2, 2, 1, 1))
frame <- panel(df, subject = "id", prices = c("p1", "p2"), quantities = c("q1", "q2"),
               measures = "ccei")
file <- tempfile(fileext = ".svg")
plot_panel(frame, "ccei", file)
readLines(file, n = 2)
}
