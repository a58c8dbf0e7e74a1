# read_kavrel(): the program's readers from R, against the examples read by hand and the
# batch's run of the text file.

test_that("a described text file reads as the examples hold it and analyses as the batch", {
  cases <- list(
    list(file = "method1.txt", plain = method1(), skip = 1, method = 1, rows = 12, goods = 3),
    list(file = "method2.txt", plain = method2(), skip = 2, method = 2, rows = 10, goods = 4))
  for (c in cases) {
    path <- example_file(c$file)
    data <- read_kavrel(path, skip = c$skip, method = c$method, rows = c$rows, goods = c$goods)
    expect_identical(data$labels, as.double(c$plain$labels))
    expect_identical(unname(data$prices), unname(c$plain$prices) + 0)
    expect_identical(unname(data$quantities), unname(c$plain$quantities) + 0)
    args <- c("--skip", c$skip, "--method", c$method, "--rows", c$rows, "--goods", c$goods,
              "--measures", "all", path)
    expect_same_run(analyze(data$prices, data$quantities, data$labels, measures = "all"),
                    batch_json(args))
  }
})

test_that("a CSV, TSV, Stata or SPSS table reads as the same observations in a text file", {
  plain <- method1()
  frame <- data.frame(year = plain$labels, p_a = plain$prices[, 1], q_a = plain$quantities[, 1],
                      p_b = plain$prices[, 2], q_b = plain$quantities[, 2],
                      p_c = plain$prices[, 3], q_c = plain$quantities[, 3])
  text <- read_kavrel(example_file("method1.txt"), skip = 1, method = 1, rows = 12, goods = 3)
  for (sep in c(",", "\t")) {
    path <- tempfile(fileext = if (sep == ",") ".csv" else ".tsv")
    utils::write.table(frame, path, sep = sep, row.names = FALSE, quote = TRUE)
    data <- read_kavrel(path, label = "year", prices = c("p_a", "p_b", "p_c"),
                        quantities = c("q_a", "q_b", "q_c"))
    expect_identical(data, text)
  }
  # Stata and SPSS files of the same frame, written by ReadStat's writer.
  writer <- stat_writer()
  csv <- tempfile(fileext = ".csv")
  utils::write.csv(frame, csv, row.names = FALSE, quote = FALSE)
  for (extension in c(".dta", ".sav")) {
    path <- tempfile(fileext = extension)
    expect_identical(system2(writer, c(csv, path)), 0L)
    data <- read_kavrel(path, label = "year", prices = c("p_a", "p_b", "p_c"),
                        quantities = c("q_a", "q_b", "q_c"))
    expect_identical(data, text)
  }
})

test_that("the reader's findings are warnings, and its refusals errors with its texts", {
  short <- tempfile(fileext = ".txt")
  writeLines("1 10 abc 3 4", short)
  found <- testthat::capture_warnings(
    data <- read_kavrel(short, skip = 0, method = 1, rows = 2, goods = 2))
  expect_identical(found, paste0(short, c(
    ": Line 1, field 3: 'abc' is not a number and was read as 0 (1 such field)",
    ": the description asks for 2 observations, the file holds lines for 1; the missing ones are zeros")))
  expect_identical(data$prices, matrix(c(10, 0, 0, 0), 2))
  expect_error(read_kavrel(tempfile(), skip = 0, method = 1, rows = 1, goods = 1),
               "An error has occured reading this file")
  huge <- tempfile(fileext = ".txt")
  writeLines("1 1e309 2", huge)
  expect_error(read_kavrel(huge, skip = 0, method = 1, rows = 1, goods = 1),
               "Line 1, field 2: '1e309' is too large for a number")
  expect_error(read_kavrel(huge, skip = 0, method = 1, rows = 1), "give skip, method, rows")
  bad <- tempfile(fileext = ".csv")
  writeLines(c("year,p,q", "1,2,x"), bad)
  expect_error(read_kavrel(bad, label = "year", prices = "p", quantities = "q"),
               "line 2, column 'q': 'x' is not a number")
  expect_error(read_kavrel(bad, label = "year", prices = "p", quantities = "nope"),
               "'nope'")
})
