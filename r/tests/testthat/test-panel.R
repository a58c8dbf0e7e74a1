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

# The frame as a panel file holds it: each subject's rows together in their order, the
# subjects in the order of their first rows.
grouped <- function(df) df[order(match(df$id, unique(df$id)), seq_len(nrow(df))), ]

test_that("panel() of a shuffled frame gives kavrel-batch --panel's rows of the grouped file", {
  df <- panel_data()
  set.seed(5)
  shuffled <- df[sample(nrow(df)), ]
  rownames(shuffled) <- NULL
  file <- tempfile(fileext = ".txt")
  utils::write.table(grouped(shuffled), file, quote = FALSE, row.names = FALSE)
  args <- c("--panel", "--skip", "1", "--goods", "3", "--measures", "all", "--efficiency", "0.97",
            "--draws", "200", file)
  csv <- utils::read.csv(run_batch(args), colClasses = "character", na.strings = character())
  expect_warning(
    got <- panel(shuffled, "id", paste0("p", 1:3), paste0("q", 1:3), "label", measures = "all",
                 efficiency = 0.97, draws = 200),
    NA)
  expect_identical(got$subject, unique(shuffled$id))
  expect_identical(names(got), names(csv))
  expect_equal(nrow(got), 40L)
  # The file numbers its lines, the data frame its rows; the rest is the same.
  bad <- got$subject == "s03"
  expect_identical(got$error[bad], sprintf(
    "row %d: the cost of its bundle at the prices of row %d is too large for a number",
    which(shuffled$q2 == 1e200), which(shuffled$p2 == 1e200)))
  expect_match(csv$error[bad], "^line \\d+: the cost of its bundle at the prices of line \\d+ is too large")
  got$error[bad] <- csv$error[bad] <- ""
  # The dropped observations' labels as a list, the CSV's as a text.
  expect_identical(vapply(got$hm_dropped, function(x) paste(x, collapse = ";"), ""), csv$hm_dropped)
  expect_true(is.null(got$hm_dropped[[which(bad)]]))
  got$hm_dropped <- csv$hm_dropped
  for (name in names(got)) expect_same_column(got[[name]], csv[[name]], name)
  types <- vapply(got, typeof, "")
  expect_identical(unname(types[c("subject", "observations", "rho", "hm_exact", "verdict")]),
                   c("character", "integer", "double", "logical", "character"))
  expect_true(all(is.na(got[bad, "ccei"])))
})

test_that("panel() without labels numbers each subject's rows, and refuses bad columns", {
  df <- panel_data(subjects = 4, scatter = FALSE)
  df <- df[df$id != "s03", ]
  numbered <- transform(df, label = as.double(stats::ave(seq_along(id), id, FUN = seq_along)))
  with_labels <- panel(numbered, "id", c("p1", "p2", "p3"), c("q1", "q2", "q3"), "label",
                       measures = "hm")
  without <- panel(df, "id", c("p1", "p2", "p3"), c("q1", "q2", "q3"), measures = "hm")
  expect_equal(nrow(without), 3L)
  expect_identical(without, with_labels)
  halves <- panel(df, "id", c("p1", "p2", "p3"), c("q1", "q2", "q3"), "label", measures = "hm")
  expect_identical(halves$hm_dropped, lapply(without$hm_dropped, function(x) x + 0.5))
  expect_true(any(lengths(without$hm_dropped) > 0))
  expect_error(panel(df, "id", c("p1", "nope"), c("q1", "q2")), "prices: no column nope")
  expect_error(panel(df, "id", c("p1", "p2"), "q1"), "as many columns")
  expect_error(panel(df, "id", "p1", "q1", measures = "x"), "measures = \"x\": unknown measure 'x'")
  expect_error(panel(df, "id", "p1", "q1", missing = "keep"),
               "missing = \"keep\": not one of error, drop, subject")
  numbered_ids <- panel(transform(df, id = match(id, unique(id)) * 100000), "id", "p1", "q1")
  expect_identical(numbered_ids$subject, c(100000, 200000, 300000))
  empty <- panel(df[0, ], "id", "p1", "q1", measures = "ccei")
  expect_equal(nrow(empty), 0L)
  expect_true("ccei" %in% names(empty))
})

test_that("panel() groups by ids compared exactly, keeps their type, and refuses a missing one", {
  d <- data.frame(id = c(20190101000001232, 20190101000001240, 0.1 + 0.2, 0.3,
                         20190101000001232),
                  when = as.Date("2020-01-01") + 0:4, p = c(1, 2, 1, 1, 2), q = c(2, 1, 1, 1, 1))
  got <- panel(d, "id", "p", "q", "when", measures = "hm")
  expect_identical(got$subject, c(20190101000001232, 20190101000001240, 0.1 + 0.2, 0.3))
  expect_identical(got$observations, c(2L, 1L, 1L, 1L))
  expect_s3_class(got$hm_dropped[[1]], "Date")
  expect_identical(panel(d, "id", "p", "q", sort = TRUE)$subject, sort(unique(d$id)))
  f <- transform(d, id = factor(c("b", "a", "b", "c", "a")))
  expect_identical(panel(f, "id", "p", "q")$subject, factor(c("b", "a", "c"), levels = c("a", "b", "c")))
  d$id[3] <- NA
  expect_error(panel(d, "id", "p", "q"), "subject: the id of row 3 is missing")
  expect_silent(panel(d[-3, ], "id", "p", "q", time_limit = 0))
})

test_that("panel()'s missing values follow missing =", {
  df <- panel_data(subjects = 3, scatter = FALSE)
  df <- df[df$id != "s03", ]
  gaps <- df
  gaps$q1[c(3, 9)] <- NA
  expect_error(panel(gaps, "id", c("p1", "p2", "p3"), c("q1", "q2", "q3")),
               "q1: a missing value at row 3 \\(subject \"s01\"\\); missing = \"drop\"")
  expected <- panel(df[-c(3, 9), ], "id", c("p1", "p2", "p3"), c("q1", "q2", "q3"), "label",
                    measures = "ccei")
  dropped <- panel(gaps, "id", c("p1", "p2", "p3"), c("q1", "q2", "q3"), "label",
                   measures = "ccei", missing = "drop")
  expect_identical(dropped, expected)
  subject <- panel(gaps, "id", c("p1", "p2", "p3"), c("q1", "q2", "q3"), "label",
                   measures = "ccei", missing = "subject")
  expect_identical(subject$error, c("row 3: the value of q1 is missing",
                                    "row 9: the value of q1 is missing"))
  expect_true(all(is.na(subject$ccei)))
})
