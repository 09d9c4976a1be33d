#!/usr/bin/env bash
# Start-up cost of the program: `velkin version` and `velkin help` against a C++ program that only
# exits; the median wall time of many runs and the largest peak resident memory of a run.
# Usage: bench/startup.sh [path/to/velkin] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
velkin=${1:-build/velkin}
runs=${2:-200}
if [[ ! -x $velkin ]]; then
  echo "no program at $velkin; build it first" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo 'int main() { return 0; }' >"$work/baseline.cpp"
g++ -O2 -o "$work/baseline" "$work/baseline.cpp"
. bench/figures.sh
export VELKIN_CONFIG_DIR="$work" VELKIN_NO_UPDATE_NOTICE=1

# In turns, ten runs at a time, so that a drift of the machine falls on all three.
for ((i = 0; i < runs; i += 10)); do
  "$work/run_stats" 10 "$work/baseline" >>"$work/baseline.runs"
  "$work/run_stats" 10 "$velkin" version >>"$work/version.runs"
  "$work/run_stats" 10 "$velkin" help >>"$work/help.runs"
done
# The median of the rounds' medians, and the largest peak.
read -r b_wall b_cpu b_peak < <(figures "$work/baseline.runs")
read -r v_wall v_cpu v_peak < <(figures "$work/version.runs")
read -r h_wall h_cpu h_peak < <(figures "$work/help.runs")

printf '%-26s %12s %12s %10s\n' "run (median of $runs)" "wall" "cpu" "peak"
printf '%-26s %12s %12s %10s\n' "empty C++ program" "$(ms "$b_wall")" "$(ms "$b_cpu")" "$(mib "$b_peak")"
printf '%-26s %12s %12s %10s\n' "velkin version" "$(ms "$v_wall")" "$(ms "$v_cpu")" "$(mib "$v_peak")"
printf '%-26s %12s %12s %10s\n' "velkin help" "$(ms "$h_wall")" "$(ms "$h_cpu")" "$(mib "$h_peak")"
echo "targets:"
for name in version help; do
  if [[ $name == version ]]; then wall=$v_wall peak=$v_peak; else wall=$h_wall peak=$h_peak; fi
  printf '  %-44s %-20s %s\n' "velkin $name within 2 ms of the empty program" "$(ms $((wall - b_wall))) above" \
    "$(verdict "$wall - $b_wall <= 2000")"
  printf '  %-44s %-20s %s\n' "velkin $name under 8 MiB peak" "$(mib "$peak")" "$(verdict "$peak < 8192")"
done

# The start-up steps inside one start, each, and the compiled store catalogue's size
# (bench/catalogue_bench.cpp): median microseconds of 21 starts.
catalogue=$(dirname "$velkin")/catalogue_bench
if [[ -x $catalogue ]]; then
  for ((i = 0; i < 21; i++)); do "$catalogue" >"$work/steps.$i"; done
  read -r _ values bytes <"$work/steps.0"
  steps=$(wc -l <"$work/steps.0")
  stepMedian() { for ((i = 0; i < 21; i++)); do sed -n "${1}p" "$work/steps.$i" | awk '{print $1}'; done | sort -n | sed -n 11p; }
  printf '%-30s %8s us\n' "start-up steps, all" "$(stepMedian 1)"
  for ((l = 2; l <= steps; l++)); do
    printf '  %-28s %8s us\n' "$(sed -n "${l}p" "$work/steps.0" | cut -d' ' -f2-)" "$(stepMedian "$l")"
  done
  printf '%-30s %8s values, %s bytes of statement text, compiled in\n' "store catalogue" "$values" "$bytes"
fi
