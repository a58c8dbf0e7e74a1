#!/usr/bin/env bash
# Draws every window of the desktop program after an analysis of examples/method1.txt,
# offscreen, and keeps the main window's picture for the README: docs/main-window.png; and
# the graph of its revealed preferences: docs/graph-method1.svg.
# Usage: docs/pictures.sh [BUILD_DIR [DIR_FOR_ALL_WINDOWS]]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
out="${2:-$(mktemp -d)}"
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen "$build/tests/gui/kavrel-screenshots" "$out"
cp "$out/main-window.png" docs/main-window.png
"$build/apps/kavrel-batch" --skip 1 --rows 12 --goods 3 --out "$out" \
  --plot graph=docs/graph-method1.svg examples/method1.txt >/dev/null
echo "pictures of every window in $out; the README's: docs/main-window.png, docs/graph-method1.svg"
