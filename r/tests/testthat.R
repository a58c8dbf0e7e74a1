# R CMD check's entry; the tests need KAVREL_BATCH and KAVREL_EXAMPLES (see run.sh).
library(testthat)
library(kavrel)
test_check("kavrel")
