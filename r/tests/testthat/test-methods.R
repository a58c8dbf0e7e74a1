# A run as a data frame, its summary and its picture; a panel's pictures against the
# batch's files.

method1_run <- function(measures = c("ccei", "hm", "varian")) {
  d <- method1()
  analyze(d$prices, d$quantities, d$labels, measures = measures)
}

test_that("as.data.frame() gives a run's single values as one row, named by their place", {
  run <- method1_run()
  row <- as.data.frame(run)
  expect_identical(nrow(row), 1L)
  expect_identical(row$garp_violations, run$garp$violations)
  expect_identical(row$warp_pairs_of_observations, run$warp$pairs_of_observations)
  expect_identical(row$tsur_rho, run$tsur$rho)
  expect_identical(row$measures_ccei, run$measures$ccei)
  expect_identical(row$measures_houtman_maks_kept, run$measures$houtman_maks$kept)
  expect_identical(row$verdict, run$verdict)
  expect_identical(row$summary, run$summary)
  # No list column: the pairs and the efficiencies stay in the run.
  expect_false(any(vapply(row, is.list, logical(1))))
  expect_false(any(grepl("pairs_ij|violations_list|efficiencies", names(row))))
  # The rows of several runs bind, whatever their measures.
  plain <- method1_run(character())
  both <- rbind(as.data.frame(plain), row[names(as.data.frame(plain))])
  expect_identical(both$garp_violations, c(5L, 5L))
})

test_that("summary() holds the numbers and the texts, and prints them", {
  run <- method1_run()
  s <- summary(run)
  expect_s3_class(s, "summary.kavrel_run")
  expect_identical(s$values[["garp_violations"]], 5L)
  expect_identical(s$values[["measures_varian_exact"]], TRUE)
  expect_identical(s$values[["measures_ccei"]], run$measures$ccei)
  expect_identical(s$texts[["verdict"]], "B")
  shown <- capture.output(print(s))
  expect_true(any(grepl("^garp_violations +5 *$", shown)))
  expect_true(any(grepl(run$summary, shown, fixed = TRUE)))
})

test_that("plot() draws the violations and the efficiencies, and says what it lacks", {
  file <- tempfile(fileext = ".pdf")
  grDevices::pdf(file)
  on.exit(grDevices::dev.off())
  run <- method1_run()
  expect_identical(plot(run), run)
  plot(run, "efficiencies", main = "Method 1")
  plot(analyze(diag(2), diag(2)))  # no violation: the picture says so
  expect_error(plot(method1_run("ccei"), "efficiencies"), "measures = \"varian\"")
  expect_error(plot(run, "pie"), "should be one of")
})

# A panel of 20 subjects of 5 observations of two goods from `seed`, written out as a
# text file for the batch (its name in the attribute "file").
two_good_panel <- function(seed) {
  set.seed(seed)
  df <- data.frame(id = rep(1:20, each = 5), label = rep(1:5, 20))
  for (name in c("p1", "p2", "q1", "q2")) df[[name]] <- round(stats::runif(100, 0.5, 2), 2)
  file <- tempfile(fileext = ".txt")
  utils::write.table(df, file, quote = FALSE, row.names = FALSE)
  attr(df, "file") <- file
  df
}

test_that("plot_panel() writes the batch's own pictures of a panel", {
  df <- two_good_panel(3)
  file <- attr(df, "file")
  frame <- panel(df, "id", c("p1", "p2"), c("q1", "q2"), "label",
                 measures = c("ccei", "hm", "power"), draws = 50)
  dir <- tempfile()
  dir.create(dir)
  kinds <- c("ccei", "hm", "power", "scatter")
  for (kind in kinds) plot_panel(frame, kind, file.path(dir, paste0("r-", kind, ".svg")), basename(file))
  png <- file.path(dir, "ccei.png")
  expect_identical(plot_panel(frame, "ccei", png), png)
  expect_identical(readBin(png, "raw", 4), as.raw(c(0x89, 0x50, 0x4e, 0x47)))
  expect_error(plot_panel(frame, "violin", png), "no picture violin")
  expect_error(plot_panel(panel(df, "id", c("p1", "p2"), c("q1", "q2")), "hm", png),
               "--measures hm")
  expect_error(plot_panel(frame, "ccei", file.path(dir, "missing", "x.svg")),
               "could not be written")
  # The same files as kavrel-batch's, byte for byte (each --plot before the next option).
  plots <- unlist(lapply(kinds, function(k) c("--plot", paste0(k, "=", file.path(dir, paste0("b-", k, ".svg"))))))
  run_batch(c("--panel", "--skip", "1", "--goods", "2", "--measures", "ccei,hm,power",
              "--draws", "50", file, plots))
  for (kind in kinds) {
    ours <- readBin(file.path(dir, paste0("r-", kind, ".svg")), "raw", 1e6)
    theirs <- readBin(file.path(dir, paste0("b-", kind, ".svg")), "raw", 1e6)
    expect_identical(ours, theirs, info = kind)
  }
})

test_that("plot_panel() takes the batch's size, title, range and bins, and names a refused one", {
  df <- two_good_panel(4)
  file <- attr(df, "file")
  frame <- panel(df, "id", c("p1", "p2"), c("q1", "q2"), "label",
                 measures = c("ccei", "power"), draws = 50)
  dir <- tempfile()
  dir.create(dir)
  at <- function(name) file.path(dir, name)
  plot_panel(frame, "power", at("r-p.svg"), basename(file), size = c("16cm", "10cm"),
             title = NULL, range = c(0, 1), bins = 8)
  plot_panel(frame, "scatter", at("r-s.svg"), basename(file), size = 6.3, title = "Figure 1")
  run_batch(c("--panel", "--skip", "1", "--goods", "2", "--measures", "ccei,power",
              "--draws", "50", file,
              "--plot", paste0("power=", at("b-p.svg"), ",size=16cmx10cm,range=0:1,bins=8,title="),
              "--plot", shQuote(paste0("scatter=", at("b-s.svg"), ",size=6.3in,title=Figure 1"))))
  for (kind in c("p", "s")) {
    ours <- readBin(at(paste0("r-", kind, ".svg")), "raw", 1e6)
    expect_identical(ours, readBin(at(paste0("b-", kind, ".svg")), "raw", 1e6), info = kind)
  }
  svg <- readLines(at("r-p.svg"))
  expect_true(any(grepl('width="453.543pt" height="283.465pt"', svg, fixed = TRUE)))
  expect_true(any(grepl("<desc>Histogram of Bronars&apos; power across .* subjects: 8 bins", svg)))
  expect_false(any(grepl('class="title"', svg, fixed = TRUE)))
  svg <- at("x.svg")
  expect_error(plot_panel(frame, "power", svg, size = "16"), "size: not a length with its unit")
  expect_error(plot_panel(frame, "power", svg, size = 1:3), "size must be a width")
  expect_error(plot_panel(frame, "power", svg, bins = 0), "bins: not auto or a whole number")
  expect_error(plot_panel(frame, "power", svg, range = c(1, 0)), "range: not two numbers")
  expect_error(plot_panel(frame, "power", svg, range = 1), "range must be c\\(low, high\\)")
  expect_error(plot_panel(frame, "scatter", svg, bins = 5), "bins: are a histogram's")
})
