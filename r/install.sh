#!/bin/sh
# Installs the R package into BUILD/rlib over the static libraries of the CMake build in
# BUILD (which must be built with position-independent code, as the top-level CMakeLists
# makes it). The package is copied into BUILD first: its objects stay out of the sources.
# Usage: r/install.sh BUILD
set -eu
[ $# -eq 1 ] || { echo "usage: $0 BUILD" >&2; exit 2; }
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "$1" && pwd)
rm -rf "$build_dir/rpkg"
mkdir -p "$build_dir/rpkg" "$build_dir/rlib"
cp -R "$source_dir/r" "$build_dir/rpkg/kavrel"
rm -f "$build_dir/rpkg/kavrel/src/"*.o "$build_dir/rpkg/kavrel/src/"*.so
KAVREL_SOURCE="$source_dir" KAVREL_BUILD="$build_dir" MAKEFLAGS="${MAKEFLAGS:--j6}" \
  R CMD INSTALL --no-multiarch -l "$build_dir/rlib" "$build_dir/rpkg/kavrel"
