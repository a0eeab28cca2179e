#!/usr/bin/env bash
# Builds the fuzzing harnesses (tests/fuzz) with clang and libFuzzer into
# FUZZ_BUILD_DIR (build-fuzz/, configured when missing) and runs each for
# SECONDS, one after the other, with a bound on the time of one input
# (TIMEOUT seconds, 10, longer for the harnesses whose inputs may take
# longer: a hang is a finding) and on memory; an input slower than SLOW
# seconds (3) is kept as well, beside the findings, without failing the
# run. Before a release each harness gets 1200 seconds at least (see the
# README).
#
# What each harness reads, its dictionary and its options come from
# HARNESS.fuzz, which the build writes beside it (tests/fuzz/CMakeLists.txt):
# its folder of tests/fuzz/seeds, files of the source tree and the build,
# the calendar corpus where there is one, and what make_fuzz_seeds writes;
# where BUILD_DIR (build/) holds the exchange tests built, the files they
# read are added (a test that fails meanwhile is reported, and the seeds are
# used as far as they were made). Corpora, findings, logs and the home the
# harnesses run in stay in FUZZ_WORK (fuzz-work/): a finding as
# findings/HARNESS/crash-..., timeout-... or oom-..., a slow input as
# slow/HARNESS/slow-unit-.... A finding kept in tests/fuzz/seeds/HARNESS is
# read again by the suite on every run.
#
# The script fails when the build fails, when a harness is not built, has
# no seeds, ends with an error or leaves a finding, after running the
# others. Its last lines are each harness's figures: inputs run, their
# rate, the coverage reached and the corpus kept.
#
# Usage: scripts/run-fuzzers.sh [SECONDS] [HARNESS...]   (SECONDS: 300;
# every tests/fuzz/fuzz_*.cpp when no harness is named)
set -euo pipefail

seconds=${1:-300}
shift || true
here=$(cd "$(dirname "$0")/.." && pwd)
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    for source in "$here"/tests/fuzz/fuzz_*.cpp; do
        harnesses+=("$(basename "$source" .cpp)")
    done
fi
timeout=${TIMEOUT:-10}
slow=${SLOW:-3}
build=$(realpath -m "${BUILD_DIR:-build}")
fuzz_build=$(realpath -m "${FUZZ_BUILD_DIR:-build-fuzz}")
fuzzers=$fuzz_build/tests/fuzz
made=$fuzzers/seeds
work=$(realpath -m "${FUZZ_WORK:-fuzz-work}")
mkdir -p "$work"

# The sanitizers' leak search is for the harnesses: the programs the build
# runs (the starter templates' maker) leave what they leave to the end.
if [ ! -f "$fuzz_build/build.ninja" ]; then
    cmake -S "$here" -B "$fuzz_build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DORVANE_FUZZ=ON >"$work/configure.log" 2>&1 || {
        echo "Configuring the fuzz build failed (see $work/configure.log; scripts/install-deps.sh fuzz installs clang)" >&2
        exit 1
    }
fi
if ! ASAN_OPTIONS=detect_leaks=0 cmake --build "$fuzz_build" -j "${JOBS:-$(nproc)}" --target fuzzers >"$work/build.log" 2>&1; then
    tail -n 30 "$work/build.log" >&2
    echo "Building the harnesses failed (see $work/build.log)" >&2
    exit 1
fi

# The harnesses, their seed makers and the exchange tests run in a home of
# this run's own.
home=$work/home
rm -rf "$home"
mkdir -p "$home/tmp"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share
export XDG_STATE_HOME=$home/.local/state TMPDIR=$home/tmp QT_QPA_PLATFORM=offscreen
# What the system's libraries keep to the end is no finding, as in the tests'
# build with the sanitizers.
export LSAN_OPTIONS=suppressions=$here/scripts/sanitizer-leaks.supp:print_suppressions=0

rm -rf "$made"
if ! ASAN_OPTIONS=detect_leaks=0 "$fuzzers/make_fuzz_seeds" "$made"; then
    echo "Making the seeds failed" >&2
    exit 1
fi
tests=$build/tests/exchange/exchange_tests
if [ -x "$tests" ]; then
    if ! ORVANE_FUZZ_SEEDS=$made "$tests" --gtest_brief=1 >"$work/seed-tests.log" 2>&1; then
        echo "Warning: exchange tests failed while keeping their files as seeds (see $work/seed-tests.log);" \
             "the files kept until then are used." >&2
    fi
else
    echo "Note: $tests is not built: the readers of calendar, card and event text files get the seeds of the" \
         "source tree only." >&2
fi

failed=()
figures=()
for harness in "${harnesses[@]}"; do
    echo "== $harness for ${seconds} s"
    description=$fuzzers/$harness.fuzz
    if [ ! -x "$fuzzers/$harness" ] || [ ! -f "$description" ]; then
        echo "   not built"
        failed+=("$harness (not built)")
        continue
    fi
    corpus=$work/corpus/$harness
    findings=$work/findings/$harness
    slow_inputs=$work/slow/$harness
    mkdir -p "$corpus" "$findings" "$slow_inputs"
    folders=()
    files=()
    options=()
    factor=1
    while read -r key value; do
        case "$key" in
            seeds)
                if [ -d "$value" ] && [ -n "$(ls -A "$value")" ]; then
                    folders+=("$value")
                elif [ -f "$value" ]; then
                    files+=("$value")
                fi
                ;;
            dictionary) options+=("-dict=$value") ;;
            option) options+=("$value") ;;
            timeout-factor) factor=$value ;;
        esac
    done <"$description"
    if [ ${#files[@]} -gt 0 ]; then
        options+=("-seed_inputs=$(IFS=,; echo "${files[*]}")")
    fi
    if [ ${#folders[@]} -eq 0 ] && [ ${#files[@]} -eq 0 ] && [ -z "$(ls -A "$corpus")" ]; then
        echo "   no seeds"
        failed+=("$harness (no seeds)")
        continue
    fi
    status=0
    "$fuzzers/$harness" -max_total_time="$seconds" -timeout="$((factor * timeout))" -report_slow_units="$slow" \
        -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$findings/" -print_final_stats=1 \
        "${options[@]}" "$corpus" "${folders[@]}" >"$work/$harness.log" 2>&1 || status=$?
    grep -E 'ERROR|SUMMARY' "$work/$harness.log" | tail -n 4 || true
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$work/$harness.log" | tail -n 1 || true)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$harness.log" | tail -n 1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$harness.log" | tail -n 1)
    rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$work/$harness.log" | tail -n 1)
    coverage=$(sed -n 's/.* cov: \([0-9]*\) ft: \([0-9]*\) corp: \([0-9]*\).*/\1 \2 \3/p' <<<"$done_line")
    read -r edges features kept <<<"${coverage:-? ? ?}"
    figures+=("$(printf '%-26s %12s inputs %8s/s  cov %6s  ft %7s  corpus %6s  rss %5s MB' "$harness" \
        "${runs:-?}" "${rate:-?}" "$edges" "$features" "$kept" "${rss:-?}")")
    echo "   ${figures[-1]}"
    if compgen -G "$findings/slow-unit-*" >/dev/null; then
        mv "$findings"/slow-unit-* "$slow_inputs/"
        echo "   slower than $slow s: $(ls "$slow_inputs" | tr '\n' ' ')"
    fi
    if compgen -G "$findings/*" >/dev/null; then
        echo "   findings: $(ls "$findings" | tr '\n' ' ')"
        failed+=("$harness (findings)")
    elif [ "$status" -ne 0 ]; then
        echo "   ended with $status: see $work/$harness.log"
        failed+=("$harness (ended with $status)")
    fi
done
echo "== Figures (${seconds} s each)"
printf '%s\n' "${figures[@]}"
if [ ${#failed[@]} -gt 0 ]; then
    echo "Failed: ${failed[*]}"
    exit 1
fi
echo "No findings."
