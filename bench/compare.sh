#!/usr/bin/env bash
# Side by side: the whole kavrel-batch process of an older commit and of the current tree,
# on the same generated data files, with times, ratios and peak memory (/usr/bin/time -v),
# and a check that every output byte is the same.
#
# Usage: bench/compare.sh OLD_COMMIT [CASE ...]
#   CASE is KIND:N with KIND consistent or random (default: the table of the README);
#   goods are 10. Builds both in build-compare/ (RelWithDebInfo, which every commit builds, without the
#   desktop program).
set -euo pipefail
cd "$(dirname "$0")/.."
old="${1:?usage: bench/compare.sh OLD_COMMIT [KIND:N ...]}"
shift
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
  cases=(consistent:1000 random:1000 random:4000 consistent:10000)
fi
goods=10
root="$PWD/build-compare"
mkdir -p "$root"

build() {  # build SOURCE_DIR BUILD_DIR
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVREL_DESKTOP=OFF -DKAVREL_BENCH=ON \
    >"$2.configure.log" 2>&1
  cmake --build "$2" -j "$(nproc)" --target kavrel-batch >"$2.build.log" 2>&1
}

echo "building the current tree and $old ..."
build "$PWD" "$root/current"
cmake --build "$root/current" -j "$(nproc)" --target kavrel-bench-data >/dev/null
rm -rf "$root/old-src"
mkdir -p "$root/old-src"
git archive "$old" | tar -x -C "$root/old-src"
build "$root/old-src" "$root/old"

# Runs one program on one file (an analysis with its results file and JSON, as a study
# runs it); prints "seconds kilobytes" and keeps its outputs in DIR.
measure() {  # measure BINARY FILE N DIR
  mkdir -p "$4"
  /usr/bin/time -v "$1" --rows "$3" --goods "$goods" --json --out "$4" "$2" \
    >"$4/stdout.json" 2>"$4/stderr.txt" || true
  local wall rss
  wall=$(grep "Elapsed (wall clock)" "$4/stderr.txt" | awk '{print $NF}')
  rss=$(grep "Maximum resident set size" "$4/stderr.txt" | awk '{print $NF}')
  # m:ss.ss or h:mm:ss into seconds
  echo "$wall" | awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.2f ", s }'
  echo "$rss"
}

printf "\n| data | n | old s | new s | speed-up | old peak MB | new peak MB | same output |\n"
printf "|---|---:|---:|---:|---:|---:|---:|---|\n"
for wanted in "${cases[@]}"; do
  kind="${wanted%%:*}"
  n="${wanted##*:}"
  file="$root/data-$kind-$n.txt"
  [ -f "$file" ] || "$root/current/bench/kavrel-bench-data" "$kind" "$n" "$goods" 1 "$file"
  read -r old_s old_kb < <(measure "$root/old/apps/kavrel-batch" "$file" "$n" "$root/out-old-$kind-$n")
  read -r new_s new_kb < <(measure "$root/current/apps/kavrel-batch" "$file" "$n" "$root/out-new-$kind-$n")
  # The matrix files as well, up to 2,000 observations (beyond, each is gigabytes): a run
  # of each program with --matrices, not timed.
  if [ "$n" -le 2000 ]; then
    for side in old new; do
      binary="$root/current/apps/kavrel-batch"
      [ "$side" = old ] && binary="$root/old/apps/kavrel-batch"
      "$binary" --rows "$n" --goods "$goods" --matrices --json --out "$root/out-$side-$kind-$n" \
        "$file" >/dev/null 2>&1 || true
    done
  fi
  same=yes
  for f in stdout.json stderr.txt results.txt expend.txt garp.txt garpe.txt warp.txt; do
    [ -f "$root/out-old-$kind-$n/$f" ] || [ -f "$root/out-new-$kind-$n/$f" ] || continue
    if [ "$f" = stdout.json ]; then
      # the JSON's texts: without the values written beside them as numbers (from format
      # 2 on), the commas that close a member before them left out on both sides
      texts() {
        awk '/^ *"values": \{$/ { match($0, /^ */); skip = RLENGTH; next }
             skip >= 0 && length($0) > 0 && match($0, /^ *\}/) && RLENGTH - 1 == skip { skip = -1; next }
             skip >= 0 { next }
             /^  "(format_version|verdict)": / { next }
             { sub(/,$/, ""); print }' skip=-1 "$root/out-$1-$kind-$n/$f"
      }
      cmp -s <(texts old) <(texts new) || same="no ($f)"
      continue
    fi
    if [ "$f" = stderr.txt ]; then
      # the program's messages, without the timing that /usr/bin/time adds and with the
      # output directory (which differs) left out
      messages() { grep -v "^\s" "$root/out-$1-$kind-$n/$f" | sed "s#$root/out-$1-$kind-$n#DIR#g"; }
      cmp -s <(messages old) <(messages new) || same="no ($f)"
      continue
    fi
    cmp -s "$root/out-old-$kind-$n/$f" "$root/out-new-$kind-$n/$f" || same="no ($f)"
  done
  rm -rf "$root/out-old-$kind-$n" "$root/out-new-$kind-$n"
  awk -v k="$kind" -v n="$n" -v os="$old_s" -v ns="$new_s" -v om="$old_kb" -v nm="$new_kb" \
    -v same="$same" 'BEGIN { printf "| %s | %d | %.2f | %.2f | %.1fx | %.0f | %.0f | %s |\n",
      k, n, os, ns, (ns > 0 ? os / ns : 0), om / 1024, nm / 1024, same }'
done
