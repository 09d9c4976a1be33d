# Shared by the benchmark scripts: builds run_stats into $work, and writes figures and verdicts.
g++ -O2 -o "$work/run_stats" bench/run_stats.cpp
ms() { awk "BEGIN{printf \"%.2f ms\", $1/1000}"; }
mib() { awk "BEGIN{printf \"%.1f MiB\", $1/1024}"; }
verdict() { if awk "BEGIN{exit !($1)}"; then echo holds; else echo misses; fi; }
