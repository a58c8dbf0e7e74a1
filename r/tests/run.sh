#!/bin/sh
# The R package's tests, as CTest runs them: installs the source package (r/install.sh)
# into BUILD/rlib, then runs its testthat tests against BUILD's kavrel-batch and the
# repository's examples, and the examples of its help pages.
# Usage: r/tests/run.sh BUILD
set -eu
[ $# -eq 1 ] || { echo "usage: $0 BUILD" >&2; exit 2; }
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "$1" && pwd)
"$source_dir/r/install.sh" "$build_dir" > "$build_dir/rpkg-install.log" 2>&1 ||
  { cat "$build_dir/rpkg-install.log" >&2; exit 1; }
# What the examples draw on R's default device (Rplots.pdf) lands in a folder of its own.
work=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-r-tests.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
R_LIBS="$build_dir/rlib" KAVREL_BATCH="$build_dir/apps/kavrel-batch" \
  KAVREL_WRITE_STAT="$build_dir/tests/kavrel-write-stat" KAVREL_EXAMPLES="$source_dir/examples" \
  Rscript -e 'testthat::test_dir(commandArgs(TRUE)[1], package = "kavrel", load_package = "installed", stop_on_failure = TRUE, reporter = "summary")' \
  "$source_dir/r/tests/testthat"
# Every Rd page's examples run, as R CMD check runs them.
R_LIBS="$build_dir/rlib" Rscript -e 'library(kavrel); for (page in list.files(commandArgs(TRUE)[1], "[.]Rd$", full.names = TRUE)) { code <- tempfile(fileext = ".R"); tools::Rd2ex(page, code); if (file.exists(code)) sys.source(code, envir = new.env()) }' \
  "$source_dir/r/man" > "$build_dir/rpkg-examples.log" 2>&1 ||
  { cat "$build_dir/rpkg-examples.log" >&2; exit 1; }
