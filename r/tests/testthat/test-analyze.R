test_that("analyze() gives the batch's values on both examples, with every measure", {
  first <- method1()
  first <- list(labels = first$labels[1], prices = first$prices[1, , drop = FALSE],
                quantities = first$quantities[1, , drop = FALSE])
  cases <- list(
    # One observation: the variance and the moments are undefined.
    list(data = first, args = c("--skip", "1", "--method", "1", "--rows", "1", "--goods", "3",
                                example_file("method1.txt"))),
    list(data = method1(), args = c("--skip", "1", "--method", "1", "--rows", "12", "--goods", "3",
                                    example_file("method1.txt"))),
    list(data = method2(), args = c("--skip", "2", "--method", "2", "--rows", "10", "--goods", "4",
                                    example_file("method2.txt"))))
  for (case in cases) {
    json <- batch_json(c(case$args, "--measures", "all", "--efficiency", "0.999",
                         "--draws", "300", "--seed", "7"))
    run <- analyze(case$data$prices, case$data$quantities, case$data$labels, measures = "all",
                   efficiency = 0.999, draws = 300, seed = 7)
    expect_s3_class(run, "kavrel_run")
    expect_same_run(run, json)
  }
})

test_that("the first example's run has its violations, verdict and a print that reads them", {
  d <- method1()
  run <- analyze(d$prices, d$quantities, d$labels, measures = c("ccei", "hm"))
  expect_equal(run$warp$violations, 2L)
  expect_equal(run$garp$violations, 5L)
  expect_identical(run$verdict, "B")
  expect_named(run$measures, c("ccei", "ccei_warp", "ccei_sarp", "houtman_maks"))
  shown <- capture.output(print(run))
  expect_true(any(grepl("GARP violations: 5", shown, fixed = TRUE)))
  expect_true(any(grepl(run$summary, shown, fixed = TRUE)))
  expect_true(any(grepl("Houtman-Maks index: 11 observations kept", shown, fixed = TRUE)))
  # Without labels the observations are numbered from 1; without measures there are none.
  plain <- analyze(d$prices, d$quantities)
  expect_equal(plain$garp$violations_list$i, match(run$garp$violations_list$i, d$labels))
  expect_length(plain$measures, 0)
})

test_that("bad arguments and data are R errors with the program's messages", {
  d <- method1()
  p <- d$prices
  q <- d$quantities
  cases <- list(
    list(quote(analyze(p, q, measures = "nonsense")), "measures = \"nonsense\": unknown measure"),
    list(quote(analyze(p, q, work_limit = "hm=x")), "work_limit"),
    list(quote(analyze(p, q, efficiency = 2)), "efficiency = 2: not a number from 0 to 1"),
    list(quote(analyze(p, q, draws = 0)), "draws = 0: not a whole number from 1"),
    list(quote(analyze(p, q, draws = 2.5)), "draws = 2.5: not a whole number"),
    list(quote(analyze(p, q, seed = -1)), "seed = -1: not a whole number from 0"),
    list(quote(analyze(p, q, seed = 2^64)), "seed = 18446744073709551616: not a whole number from 0"),
    list(quote(analyze(p, q, time_limit = -1)), "time_limit = -1: not a number of seconds from 0 \\(no limit\\)"),
    list(quote(analyze(p, q[, 1:2])), "same rows and columns"),
    list(quote(analyze(p, q, labels = 1:3)), "labels must be numbers, one an observation"),
    list(quote(analyze(p[0, , drop = FALSE], q[0, , drop = FALSE])), "no observations"),
    list(quote(analyze(replace(p, 5, NA), q)), "row 5: a label, price or quantity is missing"),
    list(quote(analyze(replace(p, 2, 1e300), replace(q, 3, 1e300))),
         "row 3: the cost of its bundle at the prices of row 2 is too large"))
  for (case in cases) expect_error(eval(case[[1]]), case[[2]])
})
