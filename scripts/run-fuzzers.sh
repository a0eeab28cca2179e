#!/usr/bin/env bash
# Runs the fuzzing harnesses (tests/fuzz) for SECONDS each, one after the
# other, with a bound on the time of one input, so that a hang is a finding,
# and on memory. Seeds come from the tests (build/ must hold them built) and
# from make_legacy_fuzz_seeds; ICALENDAR_SEEDS may name more folders of
# calendar files, separated by colons. Corpora and findings stay in
# FUZZ_WORK (fuzz-work/), a finding as findings/HARNESS/crash-..., timeout-...
# or oom-...; the script fails when there is one.
#
# Usage: scripts/run-fuzzers.sh [SECONDS] [HARNESS...]   (SECONDS: 300)
set -euo pipefail

seconds=${1:-300}
shift || true
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    harnesses=(fuzz_icalendar fuzz_vcard fuzz_event_text fuzz_holiday_list fuzz_ov4_document fuzz_resource_file fuzz_pict)
fi
build=${BUILD_DIR:-build}
fuzz_build=${FUZZ_BUILD_DIR:-build-fuzz}
work=$(realpath -m "${FUZZ_WORK:-fuzz-work}")
seeds=$work/seeds
here=$(cd "$(dirname "$0")/.." && pwd)

rm -rf "$seeds"
mkdir -p "$seeds"
ORVANE_FUZZ_SEEDS=$seeds QT_QPA_PLATFORM=offscreen "$build/tests/exchange/exchange_tests" --gtest_brief=1 >/dev/null 2>&1
"$fuzz_build/tests/fuzz/make_legacy_fuzz_seeds" "$seeds"

seed_folders() {
    case "$1" in
        fuzz_icalendar) echo "$seeds/ics ${ICALENDAR_SEEDS//:/ }" ;;
        fuzz_vcard) echo "$seeds/vcf" ;;
        fuzz_event_text) echo "$seeds/txt $seeds/csv $seeds/tab $seeds/other" ;;
        fuzz_holiday_list) echo "$seeds/ics $seeds/txt" ;;
        fuzz_ov4_document) echo "$seeds/ov4" ;;
        fuzz_resource_file) echo "$seeds/rsrc" ;;
        fuzz_pict) echo "$seeds/pict" ;;
    esac
}

found=0
for harness in "${harnesses[@]}"; do
    corpus=$work/corpus/$harness
    findings=$work/findings/$harness
    mkdir -p "$corpus" "$findings"
    folders=()
    for folder in $(seed_folders "$harness"); do
        [ -d "$folder" ] && folders+=("$folder")
    done
    options=()
    case "$harness" in
        fuzz_icalendar | fuzz_holiday_list) options+=("-dict=$here/tests/fuzz/icalendar.dict") ;;
        fuzz_event_text) options+=("-dict=$here/tests/fuzz/event_text.dict") ;;
    esac
    echo "== $harness for ${seconds} s"
    "$fuzz_build/tests/fuzz/$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -artifact_prefix="$findings/" -print_final_stats=1 "${options[@]}" "$corpus" "${folders[@]}" \
        >"$work/$harness.log" 2>&1 || true
    tail -n 12 "$work/$harness.log" | grep -E 'stat::number_of_executed_units|stat::peak_rss_mb|ERROR|SUMMARY' || true
    if compgen -G "$findings/*" >/dev/null; then
        echo "   findings: $(ls "$findings" | tr '\n' ' ')"
        found=1
    fi
done
exit $found
