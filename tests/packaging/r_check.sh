#!/bin/sh
# The R source package as CRAN checks it: `r/install.sh --source` writes it, and
# `R CMD check --as-cran` must end with no ERROR and no WARNING; its NOTEs are shown (the
# README says what each means). Offline: none of the checks that ask the network (the
# incoming checks, the clock's), and no PDF manual, for want of LaTeX. Its tests run inside the check against BUILD's
# kavrel-batch (the compiled engine's numbers to the bit), then once more without it,
# as a user's check runs them: those that need it are skipped.
# Usage: tests/packaging/r_check.sh BUILD
set -eu
[ $# -eq 1 ] || { echo "usage: $0 BUILD" >&2; exit 2; }
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-r-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "R check: $*" >&2; exit 1; }

tarball=$("$source_dir/r/install.sh" --source "$work") || fail "the source package was not made"
cd "$work"
status=0
_R_CHECK_CRAN_INCOMING_REMOTE_=false _R_CHECK_CRAN_INCOMING_=false \
  _R_CHECK_SYSTEM_CLOCK_=false MAKEFLAGS="${MAKEFLAGS:--j8}" \
  KAVREL_BATCH="$build_dir/apps/kavrel-batch" KAVREL_WRITE_STAT="$build_dir/tests/kavrel-write-stat" \
  KAVREL_EXAMPLES="$source_dir/examples" \
  R CMD check --as-cran --no-manual "$tarball" > check.log 2>&1 || status=$?
verdict=$(grep '^Status:' check.log || true)
grep -E '\.\.\. (NOTE|WARNING|ERROR)$' check.log || true
echo "${verdict:-no status}"
if [ $status -ne 0 ] || [ -z "$verdict" ] || echo "$verdict" | grep -qE 'ERROR|WARNING'; then
  cat check.log >&2
  for log in kavrel.Rcheck/00install.out kavrel.Rcheck/tests/testthat.Rout.fail; do
    [ -f "$log" ] && tail -40 "$log" >&2
  done
  fail "R CMD check --as-cran: ${verdict:-exit status $status}"
fi

env -u KAVREL_BATCH -u KAVREL_WRITE_STAT -u KAVREL_EXAMPLES R_LIBS="$work/kavrel.Rcheck" \
  Rscript -e 'testthat::test_dir(commandArgs(TRUE)[1], package = "kavrel", load_package = "installed", stop_on_failure = TRUE, reporter = "summary")' \
  "$work/kavrel.Rcheck/00_pkg_src/kavrel/tests/testthat" > alone.log 2>&1 ||
  { cat alone.log >&2; fail "the tests fail without kavrel-batch"; }
grep -q "kavrel-batch is not at hand" alone.log || { cat alone.log >&2; fail "no test was skipped"; }
