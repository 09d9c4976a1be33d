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

read -r b_wall b_cpu b_peak < <("$work/run_stats" "$runs" "$work/baseline")
read -r v_wall v_cpu v_peak < <("$work/run_stats" "$runs" "$velkin" version)
read -r h_wall h_cpu h_peak < <("$work/run_stats" "$runs" "$velkin" help)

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
