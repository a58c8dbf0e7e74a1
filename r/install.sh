#!/bin/sh
# The R package from the repository: `r/install.sh --source BUILD` writes the source
# package BUILD/kavrel_<version>.tar.gz, self-contained (the program's sources it is built
# from go into its src/kavrel, the examples into inst/extdata); `r/install.sh BUILD`
# writes it and installs it into BUILD/rlib. Needs R, cmake and the libraries the package's
# configure asks for; MAKEFLAGS (default -j8) sets the compilation's parallel jobs.
# Usage: r/install.sh [--source] BUILD
set -eu
only_source=no
if [ "${1:-}" = --source ]; then only_source=yes; shift; fi
[ $# -eq 1 ] || { echo "usage: $0 [--source] BUILD" >&2; exit 2; }
source_dir=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
build_dir=$(cd "$1" && pwd)
fail() { echo "r/install.sh: $*" >&2; exit 1; }

# One version: the program's.
version=$(sed -n 's/^project(Kavrel VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
described=$(sed -n 's/^Version: *//p' "$source_dir/r/DESCRIPTION")
[ -n "$version" ] && [ "$version" = "$described" ] ||
  fail "r/DESCRIPTION gives version '$described', the program is '$version'"

stage="$build_dir/rpkg-source"
package="$stage/kavrel"
rm -rf "$stage"
mkdir -p "$stage"
cp -R "$source_dir/r" "$package"
# What the repository keeps to build and test the package, not the package.
rm -f "$package/.gitignore" "$package/install.sh" "$package/tests/run.sh"
find "$package/src" \( -name '*.o' -o -name '*.so' -o -name Makevars \) -exec rm -f {} +
mkdir -p "$package/inst/extdata"
cp "$source_dir/examples/method1.txt" "$source_dir/examples/method2.txt" "$package/inst/extdata/"

# The program's layers the package is built from, their sources and headers as they are.
engine="$package/src/kavrel"
for folder in core analysis measures engine data pictures resources platform platform/cairo; do
  mkdir -p "$engine/$folder"
  for file in "$source_dir/$folder"/*.cpp "$source_dir/$folder"/*.h; do
    [ -e "$file" ] && cp "$file" "$engine/$folder/"
  done
done
# The pictures and help topics the program holds, as the CMake build embeds them.
( cd "$source_dir/resources" && ls pictures/*.svg help/*.html | LC_ALL=C sort | tr '\n' ';' ) \
  > "$stage/embedded"
cmake -DOUTPUT="$engine/resources/embedded_files.cpp" -DBASE="$source_dir/resources" \
  "-DFILES=$(sed 's/;$//' "$stage/embedded")" -P "$source_dir/cmake/embed_files.cmake"
rm -f "$stage/embedded"

tarball="$build_dir/kavrel_$version.tar.gz"
rm -f "$tarball"
( cd "$build_dir" && R CMD build --no-build-vignettes "$package" ) > "$build_dir/rpkg-build.log" 2>&1 ||
  { cat "$build_dir/rpkg-build.log" >&2; fail "R CMD build failed"; }
[ -f "$tarball" ] || fail "R CMD build wrote no $tarball"
echo "$tarball"
[ "$only_source" = yes ] && exit 0

mkdir -p "$build_dir/rlib"
MAKEFLAGS="${MAKEFLAGS:--j8}" R CMD INSTALL --no-multiarch -l "$build_dir/rlib" "$tarball"
