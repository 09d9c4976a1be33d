#!/usr/bin/env bash
# A follow session (`notifications --follow`) of 1,000 and of 10,000 events from the local SDK test
# server, which serves that many generated events in pages of 100 and then idles like a quiet
# stream; each run is ended with SIGTERM once its last event line has come, as a person ends a
# follower. The cost per event is the difference of the two sessions over the 9,000 events between
# them, so start-up and the ending cancel out. Needs the test server's packages (make test-deps).
# Usage: bench/follow.sh [path/to/velkin] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
velkin=${1:-build/velkin}
runs=${2:-7}
work=$(mktemp -d)
. bench/figures.sh
trap 'rm -rf "$work"' EXIT
export VELKIN_CONFIG_DIR="$work" VELKIN_NO_UPDATE_NOTICE=1

# One session of n events from a server that serves n (it ends when the subshell closes its
# standard input); prints "wall_us cpu_us peak_kib". Every run
# must print exactly n lines and exit 0 (run_stats fails otherwise), and the last run's lines must be
# the events 1 to n in order.
session() {
  local n=$1 port
  coproc SERVER { node tests/mcp-server/server.mjs --port 0 --json --events "$n"; }
  read -r port <&"${SERVER[0]}"
  "$work/run_stats" "$runs" --lines "$n" --out "$work/out-$n" --remove "$work/follow-default.json" \
    "$velkin" --no-auth --endpoint "http://127.0.0.1:$port/mcp" notifications --follow || exit 1
  kill "$SERVER_PID"
  wait "$SERVER_PID" || true
  if ! awk -v n="$n" 'index($0, "{\"seq\":" NR ",") != 1 { exit 1 } END { exit NR != n }' "$work/out-$n"; then
    echo "follow.sh: the session of $n events did not print the events 1 to $n in order" >&2
    exit 1
  fi
}

small=$(session 1000)
large=$(session 10000)
read -r a_wall a_cpu a_peak <<<"$small"
read -r b_wall b_cpu b_peak <<<"$large"
grow=$((b_peak - a_peak))

printf '%-40s %12s %12s %10s\n' "run (median of $runs)" "wall" "cpu" "peak"
printf '%-40s %12s %12s %10s\n' "follow session of 1,000 events" "$(ms "$a_wall")" "$(ms "$a_cpu")" "$(mib "$a_peak")"
printf '%-40s %12s %12s %10s\n' "follow session of 10,000 events" "$(ms "$b_wall")" "$(ms "$b_cpu")" "$(mib "$b_peak")"
printf '%-40s %12s %12s %10s\n' "per event, (10,000 - 1,000) / 9,000" \
  "$(awk "BEGIN{printf \"%.1f us\", ($b_wall - $a_wall) / 9000}")" \
  "$(awk "BEGIN{printf \"%.1f us\", ($b_cpu - $a_cpu) / 9000}")" \
  "$(awk "BEGIN{printf \"%.0f B\", $grow * 1024 / 9000}")"
echo "targets:"
# A kept copy of each event's line (about 110 bytes, more with its allocation) would add over 1 MiB
# across the 9,000 events; half of that is the bound, above the few hundred KiB by which the peaks of
# runs differ.
printf '  %-48s %-22s %s\n' "follow of 10,000 events in constant memory" "$grow KiB above 1,000" \
  "$(verdict "$grow <= 512")"
echo "  (constant: the 10,000-event peak within 512 KiB of the 1,000-event peak)"
