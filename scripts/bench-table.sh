#!/usr/bin/env bash
# Runs the benchmarks of bench/ against a private MariaDB of their own and ends with one table:
# each figure, our time, MariaDB's own time for the same statements, their ratio, the goal and
# whether it is met, with the load average before and after.
#
#   scripts/bench-table.sh [filter]
#
# filter: a regular expression over the benchmark names, as --benchmark_filter takes it (all of
# them by default). Builds what is missing first (build/, configured RelWithDebInfo when new).
# Environment:
#   VR_BUILD_DIR             the build folder (build/ of the source tree)
#   VR_TEST_DB_PORT          the private MariaDB's port (23306); the relay takes the port 3000 below
#   VR_BENCH_REPETITIONS     repetitions of every case (3); the table shows their median
#   VR_BENCH_TIMEOUT         seconds one benchmark process may run before it is stopped (3600)
#   VR_BENCH_DASHBOARD_LINES sales lines of the dashboard's second, larger run (1000000; 0: none)
#
# Every benchmark family runs in a process of its own, a family and its MariaDB twin (BM_<name>
# and BM_MariaDb<name>) in one process with their repetitions interleaved at random, so that our
# time and MariaDB's own are taken under the same load. Standard output (the program's
# diagnostics) is thrown away. A case that fails, a process that dies or hangs, and a server that
# stops are named in the table and the rest still run; standard error and the raw results stay in
# <build>/bench-results/<time>/. Without a display the script runs itself under xvfb-run (the
# start-up and window benchmarks need one). Do not run it beside ctest of the same build folder
# and port: both start a MariaDB on that port.
set -uo pipefail

src=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VR_BUILD_DIR:-$src/build}
filter=${1:-.}
reps=${VR_BENCH_REPETITIONS:-3}
limit=${VR_BENCH_TIMEOUT:-3600}
big_lines=${VR_BENCH_DASHBOARD_LINES:-1000000}
port=${VR_TEST_DB_PORT:-23306}
relay_port=$((port - 3000))
db="$build/bench-db"
py=python3
[ -x /usr/bin/python3 ] && py=/usr/bin/python3

if [ -z "${DISPLAY:-}" ] && [ -z "${VR_BENCH_UNDER_XVFB:-}" ] && command -v xvfb-run >/dev/null; then
  VR_BENCH_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi

out="$build/bench-results/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$out"

# ---- build ---------------------------------------------------------------------------------
{
  if [ ! -f "$build/CMakeCache.txt" ]; then
    # the folder of ./test.sh, configured as it configures it, so that its next build recompiles nothing
    cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVR_WERROR=ON
  fi
  cmake --build "$build" -j"${VR_BUILD_JOBS:-4}" --target benchmarks item_editor_bench varnoretail_nx
} >"$out/build.log" 2>&1 || { echo "The build failed; see $out/build.log" >&2; exit 1; }

# ---- the private MariaDB -------------------------------------------------------------------
db_alive() { [ -f "$db/mysqld.pid" ] && kill -0 "$(cat "$db/mysqld.pid")" 2>/dev/null; }
db_start() { "$src/scripts/test-db.sh" start "$db" "$port" >>"$out/mariadb.log" 2>&1; }
if db_alive; then
  echo "A MariaDB from an earlier run still serves $db: stopping it first." >&2
  "$src/scripts/test-db.sh" stop "$db" "$port" >>"$out/mariadb.log" 2>&1
fi
db_start || { echo "MariaDB did not start; see $out/mariadb.log and $db/error.log" >&2; exit 1; }
trap '"$src/scripts/test-db.sh" stop "$db" "$port" >>"$out/mariadb.log" 2>&1' EXIT

export VR_TEST_DB_PORT=$port VR_TEST_DB_DIR=$db VR_RELAY_PORT=$relay_port VR_BUNDLE_DIR=$build/bundle
export VR_BENCH_RUN=$$-$(date +%s) NO_AT_BRIDGE=1
unset VR_BENCH_DASHBOARD_LINES

read -r load_before _ < <(cut -d' ' -f1-3 /proc/loadavg | tr ' ' '/')
status="$out/status.tsv"  # family, tag, outcome
: >"$status"

# The results file holds a line for `case` (scripts/../bench/main_bench.cc writes them).
has_result() { grep -qF -e "\"name\":\"$2\"," -e "\"name\":\"$2_" "$1"; }

# Appends a failure line for `case` to the results file.
fail_line() {
  "$py" -c 'import json,sys; print(json.dumps({"name": sys.argv[1], "family": sys.argv[1].split("/")[0],
    "run_type": "iteration", "error": True, "error_message": sys.argv[2]}))' "$2" "$3" >>"$1"
}

# Runs the cases of one family (one process; again for the cases after one it died in), their
# repetitions interleaved at random when `mix` is 1.
run_family() {
  local bin=$1 fam=$2 tag=$3 results=$4 mix=$5
  shift 5
  local cases=("$@") started=$SECONDS n=0 outcome=ok mixed=()
  [ "$mix" = 1 ] && mixed=(--benchmark_enable_random_interleaving=true)
  while [ ${#cases[@]} -gt 0 ]; do
    n=$((n + 1))
    local re
    re="^($(printf '%s\n' "${cases[@]}" | sed 's/[.[\^$*+?(){}|]/\\&/g' | paste -sd'|'))\$"
    if ! db_alive; then
      echo "MariaDB was not running before $fam; started again" >>"$out/mariadb.log"
      db_start
    fi
    # (from the build folder: some benchmarks find the sources by paths relative to it)
    (cd "$build" && VR_BENCH_RESULTS=$results exec timeout --kill-after=30 "$limit" "$bin" \
      --benchmark_filter="$re" --benchmark_repetitions="$reps" \
      "${mixed[@]+"${mixed[@]}"}" >/dev/null 2>>"$out/$fam$tag.err")
    local rc=$?
    [ $rc -eq 0 ] && break
    local why
    if [ $rc -eq 124 ] || [ $rc -eq 137 ]; then
      why="stopped after ${limit} s"
    elif [ $rc -gt 128 ]; then
      why="ended by signal $((rc - 128))"
    else
      why="exit status $rc"
    fi
    local said
    said=$(grep -E 'uncaught exception|Check .* failed|error' "$out/$fam$tag.err" | tail -1 | cut -c1-160)
    [ -n "$said" ] && why="$why: $said"
    db_alive || { why="$why (MariaDB had stopped)"; db_start; }
    outcome="failed"
    if [ ${#mixed[@]} -gt 0 ]; then
      # Interleaved, the order tells nothing: every case short of its repetitions runs again, one
      # after the other, so that a case that fails again is found as below.
      echo "(interleaved run: $why; the unfinished cases run again one after the other)" >>"$out/$fam$tag.err"
      local short=()
      for c in "${cases[@]}"; do
        [ "$(grep -cF "\"name\":\"$c\"," "$results")" -lt "$reps" ] && short+=("$c")
      done
      mixed=()
      cases=("${short[@]+"${short[@]}"}")
      continue
    fi
    # the first case without results is the one the process died in; the ones after it run again
    local rest=() dead=""
    for c in "${cases[@]}"; do
      if [ -z "$dead" ] && ! has_result "$results" "$c"; then
        dead=$c
      elif [ -n "$dead" ]; then
        rest+=("$c")
      fi
    done
    [ -n "$dead" ] && fail_line "$results" "$dead" "$why"
    cases=("${rest[@]+"${rest[@]}"}")
  done
  printf '%s\t%s\t%s\t%d\n' "$fam" "$tag" "$outcome" $((SECONDS - started)) >>"$status"
  printf '%-34s %-6s %5d s\n' "$fam$tag" "$outcome" $((SECONDS - started))
}

# Every family of `bin` that the filter selects, in the program's order.
run_all() {
  local bin=$1 tag=$2 results=$3 only=${4:-}
  local names
  names=$("$bin" --benchmark_list_tests=true --benchmark_filter="$filter" 2>/dev/null | grep '^BM_')
  [ -n "$only" ] && names=$(grep -E "^($only)(/|\$)" <<<"$names")
  # the program's order of the cases, which the table keeps (interleaved runs write theirs shuffled)
  printf '%s\n' "$names" >>"$out/cases.txt"
  local fam twin taken=" "
  for fam in $(cut -d/ -f1 <<<"$names" | awk '!seen[$0]++'); do
    [[ $taken == *" $fam "* ]] && continue
    mapfile -t cases < <(grep -E "^$fam(/|\$)" <<<"$names")
    if [[ $fam == BM_MariaDb* ]]; then twin=BM_${fam#BM_MariaDb}; else twin=BM_MariaDb${fam#BM_}; fi
    if grep -qE "^$twin(/|\$)" <<<"$names"; then
      mapfile -t -O ${#cases[@]} cases < <(grep -E "^$twin(/|\$)" <<<"$names")
      taken+="$twin "
      run_family "$bin" "$fam+${twin#BM_}" "$tag" "$results" 1 "${cases[@]}"
    else
      run_family "$bin" "$fam" "$tag" "$results" 0 "${cases[@]}"
    fi
  done
}

echo "Benchmarks against $db on port $port; $reps repetitions; load average $load_before"
run_all "$build/bench/benchmarks" "" "$out/results.jsonl"
run_all "$build/bench/item_editor_bench" "" "$out/results.jsonl"
if [ "$big_lines" != 0 ]; then
  export VR_BENCH_DASHBOARD_LINES=$big_lines
  run_all "$build/bench/benchmarks" "@$big_lines" "$out/results-dashboard.jsonl" \
    "BM_DashboardMariadb|BM_DashboardThroughRelay|BM_DashboardOneRequest"
  unset VR_BENCH_DASHBOARD_LINES
fi

read -r load_after _ < <(cut -d' ' -f1-3 /proc/loadavg | tr ' ' '/')
"$py" "$src/bench/bench_table.py" "$out" "$load_before" "$load_after" "$(nproc)" | tee "$out/table.txt"
