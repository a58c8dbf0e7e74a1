#!/bin/sh
# The Python package as its users get it: a wheel built from ./python with pip (over the
# objects of the CMake build BUILD, as KAVREL_CMAKE_BUILD lets it), installed into a
# fresh virtual environment over Debian's interpreter; there it analyses, draws an SVG and
# a PNG, and its kavrel-batch command runs. Nothing of the build is left in the sources.
# The source distribution carries the program's sources and configures on its own; with
# KAVREL_PACKAGING_FULL=1 the wheel is built from it, from scratch, instead.
# Usage: tests/packaging/python_package.sh BUILD [PYTHON]
set -eu
[ $# -ge 1 ] || { echo "usage: $0 BUILD [PYTHON]" >&2; exit 2; }
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "$1" && pwd)
python=${2:-/usr/bin/python3}
work=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-python-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "python package: $*" >&2; exit 1; }
pip_offline="--no-build-isolation --no-deps --no-index --no-cache-dir -q"

# The source distribution: the package's files, the program's sources in project/, no
# tests, benchmarks, desktop widgets or R package.
(cd "$source_dir/python" &&
  KAVREL_BUILD_BASE="$work/sdist-setuptools" "$python" setup.py -q sdist -d "$work/sdist") \
  > "$work/sdist.log" 2>&1 || { cat "$work/sdist.log" >&2; fail "setup.py sdist failed"; }
tar tzf "$work"/sdist/kavrel-*.tar.gz | sed 's|^[^/]*/||' | sort > "$work/sdist.files"
for wanted in setup.py pyproject.toml kavrel/__init__.py kavrel/_batch.py project/CMakeLists.txt \
  project/core/side_file.cpp project/platform/cairo/svg_writer.cpp project/python/src/module.cpp \
  project/apps/kavrel_batch.cpp; do
  grep -qx "$wanted" "$work/sdist.files" || fail "the sdist lacks $wanted"
done
if grep -E '^(tests|bench|r|docs|project/(tests|bench|r|docs|platform/qt|python/tests))/' \
  "$work/sdist.files" > "$work/extra"; then
  fail "the sdist carries $(head -1 "$work/extra")"
fi
mkdir "$work/unpacked"
tar xzf "$work"/sdist/kavrel-*.tar.gz -C "$work/unpacked"
unpacked=$(echo "$work"/unpacked/kavrel-*)
cmake -S "$unpacked/project" -B "$work/sdist-cmake" -DKAVREL_DESKTOP=OFF -DKAVREL_TESTS=OFF \
  -DKAVREL_BENCH=OFF -DPython_EXECUTABLE="$python" > "$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; fail "the sdist's project does not configure"; }

# The wheel, over this build's objects or from the source distribution.
if [ "${KAVREL_PACKAGING_FULL:-0}" = 1 ]; then
  KAVREL_BUILD_BASE="$work/wheel-setuptools" "$python" -m pip wheel $pip_offline \
    -w "$work/wheels" "$unpacked" > "$work/wheel.log" 2>&1
else
  KAVREL_CMAKE_BUILD="$build_dir" KAVREL_BUILD_BASE="$work/wheel-setuptools" \
    "$python" -m pip wheel $pip_offline -w "$work/wheels" "$source_dir/python" > "$work/wheel.log" 2>&1
fi || { cat "$work/wheel.log" >&2; fail "pip wheel failed"; }
for left in build kavrel.egg-info kavrel/bin; do
  [ ! -e "$source_dir/python/$left" ] || fail "the build left python/$left in the sources"
done
ls "$source_dir"/python/kavrel/_kavrel*.so > /dev/null 2>&1 && fail "the build left the module in the sources"

"$python" -m venv --system-site-packages "$work/venv"
"$work/venv/bin/pip" install $pip_offline "$work"/wheels/kavrel-*.whl > "$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "pip install of the wheel failed"; }
cd "$work"
"$work/venv/bin/python" - "$work" <<'PYTHON' || fail "the installed package does not work"
import importlib.metadata, json, pathlib, subprocess, sys
import kavrel

work = pathlib.Path(sys.argv[1])
batch = str(pathlib.Path(sys.executable).parent / "kavrel-batch")  # the command installed
assert pathlib.Path(kavrel.__file__).is_relative_to(work / "venv"), kavrel.__file__
# Each of two observations could have bought the other's bundle for less: two GARP
# violations, the installed kavrel-batch agreeing.
prices, quantities = [[1, 2], [2, 1]], [[1, 2], [2, 1]]
run = kavrel.analyze(prices, quantities).to_dict()
assert run["garp"]["violations"] == 2, run["garp"]
(work / "two.txt").write_text("1 1 2 1 2\n2 2 1 2 1\n")
out = subprocess.run([batch, "--rows", "2", "--goods", "2", "--json", "--out",
                      str(work), str(work / "two.txt")], check=True, capture_output=True, text=True)
assert json.loads(out.stdout)["garp"]["values"]["violations"] == 2, out.stdout
version = subprocess.run([batch, "--version"], check=True, capture_output=True,
                         text=True).stdout.split()
assert version == ["kavrel-batch", importlib.metadata.version("kavrel")], version
frame = kavrel.panel(__import__("pandas").DataFrame(
    {"id": [1, 1, 2, 2], "p1": [1, 2, 1, 2], "p2": [2, 1, 2, 1], "q1": [1, 2, 2, 1],
     "q2": [2, 1, 1, 2]}), subject="id", prices=["p1", "p2"], quantities=["q1", "q2"],
    measures=("ccei",))
for name, start in (("ccei.svg", b"<?xml"), ("ccei.png", b"\x89PNG")):
    kavrel.plot_panel(frame, "ccei", work / name)
    assert (work / name).read_bytes().startswith(start), name
PYTHON
