#!/usr/bin/env bash
# Start-up cost of the program: `velkin version` against a C++ program that only exits.
# Usage: bench/startup.sh [path/to/velkin] [runs]
set -euo pipefail

velkin=${1:-build/velkin}
runs=${2:-200}
if [[ ! -x $velkin ]]; then
  echo "no program at $velkin; build it first" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/baseline.cpp" <<'CPP'
int main() { return 0; }
CPP
g++ -O2 -o "$work/baseline" "$work/baseline.cpp"

# Peak resident memory in KiB of one run, through getrusage of the child.
cat >"$work/peak.cpp" <<'CPP'
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
int main(int argc, char** argv) {
  if (argc < 2) return 2;
  pid_t pid = fork();
  if (pid == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  std::printf("%ld\n", usage.ru_maxrss);
  return 0;
}
CPP
g++ -O2 -o "$work/peak" "$work/peak.cpp"

# Mean wall time of one run in microseconds.
mean_us() {
  if command -v hyperfine >/dev/null 2>&1; then
    hyperfine --warmup 10 --runs "$runs" -N --export-json "$work/h.json" "$*" >/dev/null 2>&1
    python3 -c 'import json,sys; print(round(json.load(open(sys.argv[1]))["results"][0]["mean"]*1e6))' "$work/h.json"
  else
    local start end
    start=$(date +%s%N)
    for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1 || true; done
    end=$(date +%s%N)
    echo $(((end - start) / runs / 1000))
  fi
}

base_us=$(mean_us "$work/baseline")
velkin_us=$(mean_us "$velkin" version)
base_kib=$("$work/peak" "$work/baseline")
velkin_kib=$("$work/peak" "$velkin" version 2>/dev/null | tail -1)

printf '%-22s %12s %14s\n' "program" "mean (us)" "peak RSS (KiB)"
printf '%-22s %12s %14s\n' "empty C++ program" "$base_us" "$base_kib"
printf '%-22s %12s %14s\n' "velkin version" "$velkin_us" "$velkin_kib"
printf '%-22s %12s\n' "start-up overhead" "$((velkin_us - base_us))"

# Building every catalogue inside one start, and the store catalogue's size (bench/catalogue_bench.cpp).
catalogue=$(dirname "$velkin")/catalogue_bench
if [[ -x $catalogue ]]; then
  samples=()
  for ((i = 0; i < 21; i++)); do samples+=("$("$catalogue")"); done
  median_us=$(printf '%s\n' "${samples[@]}" | awk '{print $1}' | sort -n | sed -n 11p)
  read -r _ values bytes <<<"${samples[0]}"
  printf '%-22s %12s\n' "catalogues built" "$median_us"
  printf '%-22s %12s values, %s bytes of statement text\n' "store catalogue" "$values" "$bytes"
fi
