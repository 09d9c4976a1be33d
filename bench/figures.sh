# Shared by the benchmark scripts: builds run_stats into $work, and writes figures and verdicts.
g++ -O2 -o "$work/run_stats" bench/run_stats.cpp
ms() { awk "BEGIN{printf \"%.2f ms\", $1/1000}"; }
mib() { awk "BEGIN{printf \"%.1f MiB\", $1/1024}"; }
verdict() { if awk "BEGIN{exit !($1)}"; then echo holds; else echo misses; fi; }
# A file of runs, one "wall cpu peak" line each: the median of column C, its largest value, and the
# run's figures (the medians of wall and CPU, the largest peak).
median() { awk -v c="$2" '{print $c}' "$1" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
largest() { awk -v c="$2" '{print $c}' "$1" | sort -n | tail -1; }
figures() { echo "$(median "$1" 1)" "$(median "$1" 2)" "$(largest "$1" 3)"; }
