#!/bin/sh
# Runs every fuzz target of build/fuzz for FUZZ_SECONDS each (default 60) and
# prints one line per target: its runs, and whether it found a crash. The
# corpus grows in build/fuzz/corpus/<target>; a crash leaves its input in
# build/fuzz/crashes/<target>/. Exits 1 when any target crashed.
set -u
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
bin=build/fuzz/fuzz
export SNOWROLL_ASSETS="$PWD/assets"
# The store and queue targets write a file per input: in memory where there is room.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/.ci/ubsan.supp"
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp"
extra_seeds() {
    case "$1" in
        Scene) echo assets/scenes ;;
        Recipe) echo assets/levels ;;
        RemoteConfig) echo assets/remote ;;
    esac
}
failed=0
summary=""
for source in fuzz/*.cpp; do
    name=$(basename "$source" .cpp)
    corpus=build/fuzz/corpus/$name
    crashes=build/fuzz/crashes/$name
    log=build/fuzz/logs/$name.log
    mkdir -p "$corpus" "$crashes" build/fuzz/logs
    # shellcheck disable=SC2046
    "$bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
        -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" fuzz/seeds/"$name" $(extra_seeds "$name") \
        >"$log" 2>&1
    code=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    if [ "$code" -eq 0 ]; then
        line=$(printf '%-14s %10s runs in %ss, no crash' "$name" "${runs:-?}" "$seconds")
    else
        failed=1
        line=$(printf '%-14s %10s runs, FAILED (exit %s): see %s and %s' "$name" "${runs:-?}" "$code" "$log" "$crashes")
    fi
    echo "$line"
    summary="$summary$line
"
done
printf '%s' "$summary" >build/fuzz/summary.txt
exit $failed
