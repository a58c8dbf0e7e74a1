# panel() against kavrel-batch --panel over the same subjects written to a file.

# Random subjects (numbers with two decimals, which a file and R read alike), with a
# subject whose costs are too large, one of a single observation and one whose rows
# come back later.
panel_data <- function(subjects = 40, observations = 7, goods = 3, scatter = TRUE) {
  set.seed(11)
  n <- subjects * observations
  df <- data.frame(id = rep(sprintf("s%02d", seq_len(subjects)), each = observations),
                   label = rep(seq_len(observations), subjects) + 0.5)
  for (g in seq_len(goods)) df[[paste0("p", g)]] <- round(stats::runif(n, 0.5, 3), 2)
  for (g in seq_len(goods)) df[[paste0("q", g)]] <- round(stats::runif(n, 1, 20), 2)
  df$p2[df$id == "s03"][2] <- 1e200
  df$q2[df$id == "s03"][4] <- 1e200
  dropped <- which(df$id == "s05")[-1]
  if (length(dropped)) df <- df[-dropped, ]
  if (scatter) df <- rbind(df, df[df$id == "s01", ][1:3, ])
  rownames(df) <- NULL
  df
}

# A column of panel() against the CSV's texts: the same values, NA where the CSV is
# empty; the columns the CSV writes in the result panel's digits in those digits.
expect_same_column <- function(got, text, name) {
  digits <- c(rho = 6, compare_with = 5, sigma_1 = 4, sigma_5 = 4)
  empty <- text == "" | text == "undefined"
  expect_identical(is.na(got), empty & !is.character(got), info = name)
  if (is.character(got)) return(expect_identical(got, text, info = name))
  got <- got[!empty]
  text <- text[!empty]
  if (is.logical(got)) return(expect_identical(got, text == "true", info = name))
  if (is.integer(got)) return(expect_identical(got, as.integer(text), info = name))
  if (name %in% names(digits))
    return(expect_identical(sprintf("%.*g", digits[[name]], got), text, info = name))
  expect_equal(got, as.numeric(text), tolerance = 1e-15, info = name)
}

test_that("panel() gives kavrel-batch --panel's rows with every measure", {
  df <- panel_data()
  file <- tempfile(fileext = ".txt")
  utils::write.table(df, file, quote = FALSE, row.names = FALSE)
  args <- c("--panel", "--skip", "1", "--goods", "3", "--measures", "all", "--efficiency", "0.97",
            "--draws", "200", file)
  csv <- utils::read.csv(run_batch(args), colClasses = "character", na.strings = character())
  expect_warning(
    got <- panel(df, "id", paste0("p", 1:3), paste0("q", 1:3), "label", measures = "all",
                 efficiency = 0.97, draws = 200),
    "subject 's01' has rows that are not consecutive")
  expect_identical(names(got), names(csv))
  expect_equal(nrow(got), 41L)
  # The file numbers its lines, the data frame its rows; the rest is the same.
  bad <- got$subject == "s03"
  expect_identical(got$error[bad],
                   "row 18: the cost of its bundle at the prices of row 16 is too large for a number")
  expect_identical(csv$error[bad],
                   "line 19: the cost of its bundle at the prices of line 17 is too large for a number")
  got$error[bad] <- csv$error[bad] <- ""
  for (name in names(got)) expect_same_column(got[[name]], csv[[name]], name)
  types <- vapply(got, typeof, "")
  expect_identical(unname(types[c("subject", "observations", "rho", "hm_exact", "verdict")]),
                   c("character", "integer", "double", "logical", "character"))
  expect_true(all(is.na(got[bad, "ccei"])))
})

test_that("panel() without labels numbers each subject's rows, and refuses bad columns", {
  df <- panel_data(subjects = 4, scatter = FALSE)
  df <- df[df$id != "s03", ]
  numbered <- transform(df, label = stats::ave(seq_along(id), id, FUN = seq_along))
  with_labels <- panel(numbered, "id", c("p1", "p2", "p3"), c("q1", "q2", "q3"), "label",
                       measures = "hm")
  without <- panel(df, "id", c("p1", "p2", "p3"), c("q1", "q2", "q3"), measures = "hm")
  expect_equal(nrow(without), 3L)
  expect_identical(without, with_labels)
  expect_identical(panel(df, "id", c("p1", "p2", "p3"), c("q1", "q2", "q3"), "label",
                         measures = "hm")$hm_dropped != without$hm_dropped,
                   without$hm_dropped != "")
  expect_error(panel(df, "id", c("p1", "nope"), c("q1", "q2")), "prices: no column nope")
  expect_error(panel(df, "id", c("p1", "p2"), "q1"), "as many columns")
  expect_error(panel(df, "id", "p1", "q1", measures = "x"), "measures")
  numbered_ids <- panel(transform(df, id = match(id, unique(id)) * 100000), "id", "p1", "q1")
  expect_identical(numbered_ids$subject, c("100000", "200000", "300000"))
  empty <- panel(df[0, ], "id", "p1", "q1", measures = "ccei")
  expect_equal(nrow(empty), 0L)
  expect_true("ccei" %in% names(empty))
})
