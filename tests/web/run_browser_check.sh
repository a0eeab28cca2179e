#!/bin/sh
# Exports web pages and loads every one in headless Chromium (check_pages.js),
# then validates their markup with the Nu HTML checker. One CASE a run, so
# that the cases run side by side:
#   html, pictures, table   three months of events with hostile titles in
#                           that rendering, as one page and as a page a month
#                           with the index;
#   wall-Landscape,         the wall calendar template of that paper, exported
#   wall-Portrait           as HTML, keeps every element in its place on the
#                           page as its pictures show it.
# The npm packages it needs (tests/web/package.json) are installed by
# `make test` (scripts/install-deps.sh web) into tests/web/node_modules.
# Skipped (77) when node, chromium or those packages are missing. The
# export and the checker keep what they write in WORK_FOLDER, never in the
# user's home. Chromium's temporary folder (its profile and the socket that
# keeps it to one process) is a folder of the check's own with a short path
# in the system's temporary folder, removed when the check ends: a socket's
# path holds at most 107 bytes, which a build folder's may pass.
#   run_browser_check.sh EXPORT_WEB WORK_FOLDER TEMPLATES CASE
set -eu
here=$(cd "$(dirname "$0")" && pwd)
export_web=$1
work=$2
templates=$3
case=$4
chromium=$(command -v chromium || true)
if [ -z "$chromium" ] || ! command -v node >/dev/null; then
    echo "skipped: node or chromium is missing (scripts/install-deps.sh installs them)"
    exit 77
fi
modules=$here/node_modules
if [ ! -d "$modules/playwright-core" ] || [ ! -f "$modules/vnu-jar/build/dist/vnu.jar" ]; then
    echo "skipped: the browser check's npm packages are not installed in $modules" \
         "(make test installs them: scripts/install-deps.sh web, which needs the npm registry)"
    exit 77
fi
site_root="$work/$case"
rm -rf "$site_root"
mkdir -p "$site_root/home" "$site_root/tmp"
browser_tmp=$(mktemp -d "${TMPDIR:-/tmp}/orvane-web.XXXXXX")
trap 'rm -rf "$browser_tmp"' EXIT
export HOME="$site_root/home" TMPDIR="$site_root/tmp"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
export NODE_PATH="$modules" QT_QPA_PLATFORM=offscreen

# The events' months: January to March, the hostile titles in January and
# March, and the index of the page-a-month export opens March.
hostile_events() {
    printf '%s\t%s\t%s\n' \
        20080103 20080103 '</span><script>alert(1)</script>' \
        20080310 20080310 '"><img src=x onerror=alert(2)>' \
        200803121030 200803121130 'Lunch & <b>talk</b>' > "$1"
}

# A day with more events than its cell holds, in March.
busy_day() {
    for hour in 08 09 10 11 12 13 14 15 16 17; do
        printf '%s\t%s\t%s\n' "20270310${hour}00" "20270310${hour}30" "Meeting at $hour with a long title" >> "$1"
    done
}

validated=""
case "$case" in
html | pictures | table)
    render=$case
    events="$site_root/events.txt"
    hostile_events "$events"
    for range in current all; do
        site="$site_root/$range"
        "$export_web" --events "$events" --from 2008-01 --months 3 \
            --out "$site/index.html" --range "$range" --render "$render" --force \
            --footer '</span><script>alert(3)</script>' --link-title '"><img src=x onerror=alert(4)>' \
            --link-url 'javascript:alert(5)' > "$site_root/$range.files"
        month=""
        [ "$range" = all ] && month="--month 2008-03"
        TMPDIR=$browser_tmp node "$here/check_pages.js" --chromium "$chromium" --site "$site" $month --files "$site_root/$range.files"
        validated="$validated $site"
    done
    ;;
wall-Landscape | wall-Portrait)
    layout="Landscape, Letter"
    [ "$case" = wall-Portrait ] && layout="Portrait, A4"
    busy="$site_root/busy.txt"
    busy_day "$busy"
    for render in pictures html; do
        "$export_web" --events "$busy" --from 2027-01 --months 3 \
            --template "$templates/Month Wall Calendar ($layout).orvanetemplate" \
            --out "$site_root/$render/index.html" --range all --render "$render" --force > /dev/null
    done
    TMPDIR=$browser_tmp node "$here/check_pages.js" --chromium "$chromium" --site "$site_root/html" --boxes-like "$site_root/pictures"
    validated="$site_root/html"
    ;;
*)
    echo "Unknown case: $case" >&2
    exit 2
    ;;
esac
if command -v java >/dev/null; then
    # Java keeps its figures in hsperfdata_USER of the system's temporary
    # folder, whatever TMPDIR says, and leaves the folder there: it keeps
    # none, and what else it writes goes to the check's own folder.
    # shellcheck disable=SC2086
    java -XX:-UsePerfData -Djava.io.tmpdir="$TMPDIR" -jar "$modules/vnu-jar/build/dist/vnu.jar" --errors-only \
        --skip-non-html $validated
    echo "validated"
fi
