#!/usr/bin/env bash
# Runs the fuzzing harnesses (tests/fuzz) for SECONDS each, one after the
# other, with a bound on the time of one input (TIMEOUT seconds, 10, three
# times that for calendar files: a hang is a finding) and on memory; an input slower than SLOW seconds (3) is kept
# as well, beside the findings, without failing the run.
#
# Every harness is seeded: make_fuzz_seeds of the fuzz build writes seeds of
# every kind, the source tree adds its calendar files, holiday lists and
# photos, and where build/ holds the exchange tests built, the files they
# read are added (a test that fails meanwhile is reported, and the seeds are
# used as far as they were made); ICALENDAR_SEEDS may name more folders of
# calendar files, separated by colons. Corpora and findings stay in
# FUZZ_WORK (fuzz-work/): a finding as findings/HARNESS/crash-..., timeout-...
# or oom-..., a slow input as slow/HARNESS/slow-unit-....
#
# The script fails when a harness is not built, ends with an error or leaves
# a finding, after running the others.
#
# Usage: scripts/run-fuzzers.sh [SECONDS] [HARNESS...]   (SECONDS: 300)
set -euo pipefail

seconds=${1:-300}
shift || true
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    harnesses=(fuzz_icalendar fuzz_vcard fuzz_event_text fuzz_holiday_list fuzz_dav_multistatus
               fuzz_ov4_document fuzz_resource_file fuzz_pict
               fuzz_calendar_store fuzz_store_values fuzz_archive fuzz_document_settings fuzz_jpeg_frame
               fuzz_picture_header)
fi
timeout=${TIMEOUT:-10}
slow=${SLOW:-3}
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${BUILD_DIR:-build}")
fuzz_build=$(realpath -m "${FUZZ_BUILD_DIR:-build-fuzz}")
fuzzers=$fuzz_build/tests/fuzz
work=$(realpath -m "${FUZZ_WORK:-fuzz-work}")
seeds=$work/seeds

rm -rf "$seeds"
mkdir -p "$seeds"
# The seed maker is built with the sanitizers: what it leaves to the end of
# the process is no finding.
if ! ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "$fuzzers/make_fuzz_seeds" "$seeds"; then
    echo "Making the seeds failed: is $fuzzers built (cmake --build $fuzz_build --target fuzzers)?" >&2
    exit 1
fi
tests=$build/tests/exchange/exchange_tests
if [ -x "$tests" ]; then
    if ! ORVANE_FUZZ_SEEDS=$seeds QT_QPA_PLATFORM=offscreen "$tests" --gtest_brief=1 >"$work/seed-tests.log" 2>&1; then
        echo "Warning: exchange tests failed while keeping their files as seeds (see $work/seed-tests.log);" \
             "the files kept until then are used." >&2
    fi
else
    echo "Note: $tests is not built: the readers of calendar, card and event text files get the seeds of the" \
         "source tree only." >&2
fi
mkdir -p "$seeds/ics" "$seeds/jpeg"
cp "$here"/tests/exchange/calendars/wild/*.ics "$here"/resources/holidays/*/*.ics "$seeds/ics/"
cp "$here"/resources/images/*.jpg "$seeds/jpeg/"

seed_folders() {
    case "$1" in
        fuzz_icalendar) echo "$seeds/ics ${ICALENDAR_SEEDS:+${ICALENDAR_SEEDS//:/ }}" ;;
        fuzz_vcard) echo "$seeds/vcf" ;;
        fuzz_event_text) echo "$seeds/txt $seeds/csv $seeds/tab $seeds/other" ;;
        fuzz_holiday_list) echo "$seeds/ics $seeds/txt" ;;
        fuzz_dav_multistatus) echo "$seeds/dav" ;;
        fuzz_ov4_document) echo "$seeds/ov4" ;;
        fuzz_resource_file) echo "$seeds/rsrc" ;;
        fuzz_pict) echo "$seeds/pict" ;;
        fuzz_calendar_store) echo "$seeds/store" ;;
        fuzz_store_values) echo "$seeds/values" ;;
        fuzz_archive) echo "$seeds/archive $build/share/orvane/Templates/Starter" ;;
        fuzz_document_settings) echo "$seeds/plist" ;;
        fuzz_jpeg_frame) echo "$seeds/jpeg" ;;
        fuzz_picture_header) echo "$seeds/pictures $seeds/jpeg" ;;
        *) echo "Unknown harness: $1" >&2; return 1 ;;
    esac
}

failed=()
for harness in "${harnesses[@]}"; do
    echo "== $harness for ${seconds} s"
    if [ ! -x "$fuzzers/$harness" ]; then
        echo "   not built"
        failed+=("$harness (not built)")
        continue
    fi
    corpus=$work/corpus/$harness
    findings=$work/findings/$harness
    slow_inputs=$work/slow/$harness
    mkdir -p "$corpus" "$findings" "$slow_inputs"
    folders=()
    for folder in $(seed_folders "$harness"); do
        if [ -d "$folder" ] && [ -n "$(ls -A "$folder")" ]; then
            folders+=("$folder")
        fi
    done
    if [ ${#folders[@]} -eq 0 ] && [ -z "$(ls -A "$corpus")" ]; then
        echo "   no seeds"
        failed+=("$harness (no seeds)")
        continue
    fi
    options=()
    case "$harness" in
        fuzz_icalendar | fuzz_holiday_list) options+=("-dict=$here/tests/fuzz/icalendar.dict") ;;
        fuzz_event_text) options+=("-dict=$here/tests/fuzz/event_text.dict") ;;
        # Documents and their objects keep caches from one input to the
        # next: a search for leaks after each input would take most of the
        # time. What leaks is still found when the run ends.
        fuzz_calendar_store | fuzz_document_settings | fuzz_archive) options+=("-detect_leaks=0") ;;
    esac
    # A calendar file's series may cost the reader its whole bound on
    # expanding them, some seconds of work, and several times that with the
    # sanitizers: past three times the time given to other inputs it hangs.
    limit=$timeout
    case "$harness" in
        fuzz_icalendar | fuzz_holiday_list) limit=$((3 * timeout)) ;;
    esac
    status=0
    "$fuzzers/$harness" -max_total_time="$seconds" -timeout="$limit" -report_slow_units="$slow" \
        -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$findings/" -print_final_stats=1 \
        "${options[@]}" "$corpus" "${folders[@]}" >"$work/$harness.log" 2>&1 || status=$?
    grep -E 'stat::number_of_executed_units|stat::peak_rss_mb|ERROR|SUMMARY' "$work/$harness.log" | tail -n 6 || true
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
if [ ${#failed[@]} -gt 0 ]; then
    echo "Failed: ${failed[*]}"
    exit 1
fi
echo "No findings."
