#!/usr/bin/env bash
# One tool call end to end against the local SDK test server: velkin beside a minimal Node client
# made with the same SDK. Needs the test server's packages (make test-deps).
# Usage: bench/tool_call.sh [path/to/velkin] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
velkin=${1:-build/velkin}
runs=${2:-50}
work=$(mktemp -d)
echo '[{"name":"list_tasks"}]' >"$work/tools.json"
coproc SERVER { node tests/mcp-server/server.mjs --port 0 --json --tools "$work/tools.json"; }
trap 'kill $SERVER_PID 2>/dev/null || true; rm -rf "$work"' EXIT
read -r port <&"${SERVER[0]}"
url="http://127.0.0.1:$port/mcp"
export VELKIN_CONFIG_DIR="$work" VELKIN_NO_UPDATE_NOTICE=1

"$velkin" --no-auth --endpoint "$url" task list --limit 3 >/dev/null
node bench/node_client.mjs "$url" list_tasks >/dev/null

time_runs() {  # mean wall time in microseconds of "$@" over $runs runs
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$@" >/dev/null; done
  end=$(date +%s%N)
  echo $(((end - start) / runs / 1000))
}
v=$(time_runs "$velkin" --no-auth --endpoint "$url" task list --limit 3)
n=$(time_runs node bench/node_client.mjs "$url" list_tasks)
printf '%-36s %10s\n' "client" "mean (us)"
printf '%-36s %10s\n' "velkin task list" "$v"
printf '%-36s %10s\n' "node SDK client, same call" "$n"
printf '%-36s %10s\n' "ratio (node / velkin)" "$(awk "BEGIN{printf \"%.1f\", $n/$v}")"
