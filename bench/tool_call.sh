#!/usr/bin/env bash
# One tool call end to end (`task list`) against the local SDK test server: velkin over http and over
# https (a local TLS front whose authority sits in a hashed trust folder named by SSL_CERT_DIR, beside
# the system's), a minimal Node client made with the same SDK, and the floors: the call's four
# requests on one fresh connection timed inside a fresh process, as velkin makes them (over https
# OpenSSL starts and the handshake is full), in turns with velkin's runs; and, for comparison, the
# floor's program timed as a whole run (a minimal client over the same transport) and a later exchange
# of a process that has made one already. Needs the test server's packages (make test-deps) and the
# floor and tls_front programs beside velkin.
# Usage: bench/tool_call.sh [path/to/velkin] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
velkin=${1:-build/velkin}
runs=${2:-100}
bin=$(dirname "$velkin")
work=$(mktemp -d)
. bench/figures.sh
echo '[{"name":"list_tasks"}]' >"$work/tools.json"
coproc SERVER { node tests/mcp-server/server.mjs --port 0 --json --tools "$work/tools.json"; }
read -r port <&"${SERVER[0]}"
coproc FRONT { "$bin/tls_front" "$port"; }
read -r tlsport trust <&"${FRONT[0]}"
trap 'kill $SERVER_PID $FRONT_PID 2>/dev/null || true; rm -rf "$work"' EXIT
url="http://127.0.0.1:$port/mcp"
secure="https://127.0.0.1:$tlsport/mcp"
export VELKIN_CONFIG_DIR="$work" VELKIN_NO_UPDATE_NOTICE=1

call=(--no-auth task list --limit 3)
# The server compiles its code paths on the first requests: warm it (and the TLS front) before timing.
for ((i = 0; i < 10; i++)); do
  "$velkin" --endpoint "$url" "${call[@]}" >/dev/null
  SSL_CERT_DIR="$trust" "$velkin" --endpoint "$secure" "${call[@]}" >/dev/null
done
# The program and the floor of a fresh process take turns, so that a drift of the machine falls on both.
for ((i = 0; i < runs; i++)); do
  "$work/run_stats" 1 "$velkin" --endpoint "$url" "${call[@]}" >>"$work/http"
  "$bin/floor" --once "$url" list_tasks >>"$work/http.floor"
  "$work/run_stats" 1 "$bin/floor" --once "$url" list_tasks >>"$work/http.client"
  SSL_CERT_DIR="$trust" "$work/run_stats" 1 "$velkin" --endpoint "$secure" "${call[@]}" >>"$work/https"
  SSL_CERT_DIR="$trust" "$bin/floor" --once "$secure" list_tasks >>"$work/https.floor"
  SSL_CERT_DIR="$trust" "$work/run_stats" 1 "$bin/floor" --once "$secure" list_tasks >>"$work/https.client"
done
read -r v_wall v_cpu v_peak < <(figures "$work/http")
read -r s_wall s_cpu s_peak < <(figures "$work/https")
floor=$(median "$work/http.floor" 1)
tls_floor=$(median "$work/https.floor" 1)
read -r c_wall c_cpu c_peak < <(figures "$work/http.client")
read -r t_wall t_cpu t_peak < <(figures "$work/https.client")
read -r n_wall n_cpu n_peak < <("$work/run_stats" $((runs < 10 ? runs : 10)) node bench/node_client.mjs "$url" list_tasks)
# For comparison: many exchanges in one process, after its first (OpenSSL already started).
warm_floor=$("$bin/floor" "$url" list_tasks "$runs")
warm_tls_floor=$(SSL_CERT_DIR="$trust" "$bin/floor" "$secure" list_tasks "$runs")

printf '%-44s %12s %12s %10s\n' "run (median of $runs)" "wall" "cpu" "peak"
printf '%-44s %12s %12s %10s\n' "velkin task list over http" "$(ms "$v_wall")" "$(ms "$v_cpu")" "$(mib "$v_peak")"
printf '%-44s %12s %12s %10s\n' "velkin task list over https" "$(ms "$s_wall")" "$(ms "$s_cpu")" "$(mib "$s_peak")"
printf '%-44s %12s %12s %10s\n' "the floor's program, a whole run, http" "$(ms "$c_wall")" "$(ms "$c_cpu")" "$(mib "$c_peak")"
printf '%-44s %12s %12s %10s\n' "the floor's program, a whole run, https" "$(ms "$t_wall")" "$(ms "$t_cpu")" "$(mib "$t_peak")"
printf '%-44s %12s %12s %10s\n' "node SDK client, same call" "$(ms "$n_wall")" "$(ms "$n_cpu")" "$(mib "$n_peak")"
printf '%-44s %12s\n' "floor: the four requests, a fresh process's" "$(ms "$floor")"
printf '%-44s %12s\n' "floor over a fresh process's TLS connection" "$(ms "$tls_floor")"
printf '%-44s %12s\n' "  the same, a later exchange of one process" "$(ms "$warm_floor")"
printf '%-44s %12s\n' "  over TLS, OpenSSL started already" "$(ms "$warm_tls_floor")"
echo "targets:"
printf '  %-48s %-22s %s\n' "at least 35x faster than the SDK client" \
  "$(awk "BEGIN{printf \"%.1fx\", $n_wall/$v_wall}")" "$(verdict "$n_wall >= 35 * $v_wall")"
printf '  %-48s %-22s %s\n' "under 10 MiB peak" "$(mib "$v_peak")" "$(verdict "$v_peak < 10240")"
printf '  %-48s %-22s %s\n' "under 3 ms of velkin's own CPU" "$(ms "$v_cpu")" "$(verdict "$v_cpu < 3000")"
printf '  %-48s %-22s %s\n' "within 3 ms of the floor" "$(ms $((v_wall - floor))) above" "$(verdict "$v_wall - $floor <= 3000")"
printf '  %-48s %-22s %s\n' "https within 3 ms of the TLS floor" "$(ms $((s_wall - tls_floor))) above" \
  "$(verdict "$s_wall - $tls_floor <= 3000")"
