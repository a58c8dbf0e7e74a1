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
plot_panel(frame, kind, file, source = "panel", size = NULL, title, range = NULL,
           bins = NULL)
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
  \item{size}{the printed size: a width, or \code{c(width, height)}, each a number of
    inches or a text with its unit (\code{"16cm"}, \code{"160mm"}, \code{"6.3in"}); the
    height keeps the picture's proportions when it is not given. Text is then at a
    journal's figure sizes (9-10 pt).}
  \item{title}{the title drawn; \code{NULL} or \code{""} for none (the file keeps its
    usual title as its name for screen readers). Without it, the usual title.}
  \item{range}{\code{c(low, high)} of a histogram's axis; subjects outside it are left
    out and counted.}
  \item{bins}{a histogram's number of bins, or \code{"auto"} (the default: Freedman and
    Diaconis' width from the data).}
}
\value{\code{file}, invisibly. The file's text alternative (an SVG's \code{<title>} and
\code{<desc>}, a PDF's title and subject) says what the picture shows in words. An R
error says why a setting is refused or a picture cannot be drawn (no subject has its
values) or written.}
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
