#!/usr/bin/env bash
# Instructions of each step of the floor benchmark on the eighth, quarter, half and whole floor,
# counted by callgrind (the figures that noisy times cannot give), with the growth from the
# smallest floor to the largest against n and n log n.
#   bench/growth.sh [path/to/floor_bench] [steps...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="${1:-$root/build/bench/floor_bench}"
shift || true
steps=("${@:-design dxf render}")
read -r -a steps <<<"${steps[*]}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
printf '%-8s' step
for rows in 3 6 12 25; do printf '%16s' "rows $rows"; done
printf '%10s\n' growth
for step in "${steps[@]}"; do
    printf '%-8s' "$step"
    first=0
    last=0
    for rows in 3 6 12 25; do
        file="$out/$step.$rows"
        valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$file" \
            "$bench" --rows "$rows" --step "$step" >/dev/null 2>&1
        ir=$(awk '/^totals:/ {print $2; exit}' "$file")
        [ "$first" = 0 ] && first=$ir
        last=$ir
        printf '%16s' "$ir"
    done
    awk -v a="$first" -v b="$last" 'BEGIN { printf "%9.1fx\n", b / a }'
done
echo "elements from 3 to 25 rows: x9.8 (n), x13.7 (n log n)"
