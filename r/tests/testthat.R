# R CMD check's entry; the tests that compare with kavrel-batch need KAVREL_BATCH (see run.sh).
library(testthat)
library(kavrel)
test_check("kavrel")
