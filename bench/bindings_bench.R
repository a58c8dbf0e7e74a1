# The R package's panel() on 100,000 subjects x 20 observations x 5 goods with ccei, a
# data frame made here. Run from the repository root after `make rpkg`:
#   R_LIBS=build/rlib Rscript bench/bindings_bench.R [SUBJECTS]
library(kavrel)
args <- commandArgs(trailingOnly = TRUE)
subjects <- if (length(args) > 0) as.integer(args[1]) else 100000L
observations <- 20L
goods <- 5L
n <- subjects * observations
set.seed(1)
df <- data.frame(id = rep(seq_len(subjects), each = observations),
                 year = rep(seq_len(observations), times = subjects))
prices <- paste0("p", seq_len(goods) - 1L)
quantities <- paste0("q", seq_len(goods) - 1L)
for (name in prices) df[[name]] <- round(runif(n, 0.5, 2.0), 3)
for (name in quantities) df[[name]] <- round(runif(n, 0.0, 10.0), 3)
best <- Inf
for (run in 1:3) {
  seconds <- system.time(panel(df, "id", prices, quantities, label = "year",
                               measures = "ccei"))[["elapsed"]]
  best <- min(best, seconds)
}
cat(sprintf("panel() of %d x %d x %d, ccei: %.2f s\n", subjects, observations, goods, best))
