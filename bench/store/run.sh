#!/usr/bin/env bash
# make bench-store: a throwaway PostgreSQL 15 cluster, the statement benchmark on it, the cluster gone after.
#   bench/store/run.sh BUILD_DIR [store_bench options...]
# Writes BUILD_DIR/bench-store.tsv (the table) and BUILD_DIR/bench-store-plans.txt (EXPLAIN ANALYZE at the
# largest size, jit=off); prints the summary.
set -euo pipefail
build=$1
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
link=$build/bench-postgres
"$root/scripts/test-postgres" start "$link"
trap '"$root/scripts/test-postgres" stop "$link"' EXIT
"$build/bench/store/store_bench" --host "$link" --out "$build/bench-store.tsv" \
  --plans "$build/bench-store-plans.txt" "$@"
