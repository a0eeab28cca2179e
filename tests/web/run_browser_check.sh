#!/bin/sh
# Exports a year of events with hostile titles in every rendering, as one
# page and as twelve, then loads every page in headless Chromium
# (check_pages.js) and validates the markup with the Nu HTML checker. The
# wall calendar templates of TEMPLATES, exported as HTML, keep every element
# in its place on the page as their pictures show it.
# Skipped (77) when node or chromium is missing.
#   run_browser_check.sh EXPORT_WEB WORK_FOLDER TEMPLATES
set -eu
here=$(cd "$(dirname "$0")" && pwd)
export_web=$1
work=$2
templates=$3
chromium=$(command -v chromium || true)
if [ -z "$chromium" ] || ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "skipped: node, npm or chromium is missing"
    exit 77
fi
mkdir -p "$work"
if [ ! -d "$work/node_modules/playwright-core" ] || ! cmp -s "$here/package-lock.json" "$work/package-lock.json"; then
    cp "$here/package.json" "$here/package-lock.json" "$work/"
    (cd "$work" && npm ci --no-audit --no-fund --silent)
fi
sites="$work/sites"
rm -rf "$sites"
mkdir -p "$sites"
events="$sites/events.txt"
printf '%s\t%s\t%s\n' \
    20080103 20080103 '</span><script>alert(1)</script>' \
    20080310 20080310 '"><img src=x onerror=alert(2)>' \
    200803121030 200803121130 'Lunch & <b>talk</b>' > "$events"
for render in html pictures table; do
    for range in current all; do
        site="$sites/$render-$range"
        QT_QPA_PLATFORM=offscreen "$export_web" --events "$events" --from 2008-01 --months 12 \
            --out "$site/index.html" --range "$range" --render "$render" --force \
            --footer '</span><script>alert(3)</script>' --link-title '"><img src=x onerror=alert(4)>' \
            --link-url 'javascript:alert(5)' > "$sites/$render-$range.files"
        month=""
        [ "$range" = all ] && month="--month 2008-03"
        NODE_PATH="$work/node_modules" node "$here/check_pages.js" --chromium "$chromium" --site "$site" $month \
            --files "$sites/$render-$range.files"
    done
done
# A day with more events than its cell holds.
busy="$sites/busy.txt"
for hour in 08 09 10 11 12 13 14 15 16 17; do
    printf '%s\t%s\t%s\n' "20270310${hour}00" "20270310${hour}30" "Meeting at $hour with a long title" >> "$busy"
done
for layout in "Landscape, Letter" "Portrait, A4"; do
    site="$sites/wall-$(printf %s "$layout" | tr -d " ,")"
    for render in pictures html; do
        QT_QPA_PLATFORM=offscreen "$export_web" --events "$busy" --from 2027-01 --months 12 \
            --template "$templates/Month Wall Calendar ($layout).orvanetemplate" \
            --out "$site-$render/index.html" --range all --render "$render" --force > /dev/null
    done
    NODE_PATH="$work/node_modules" node "$here/check_pages.js" --chromium "$chromium" \
        --site "$site-html" --boxes-like "$site-pictures"
done
if command -v java >/dev/null; then
    java -jar "$work/node_modules/vnu-jar/build/dist/vnu.jar" --errors-only --skip-non-html \
        "$sites"/html-current "$sites"/html-all "$sites"/pictures-current "$sites"/pictures-all \
        "$sites"/table-current "$sites"/table-all "$sites"/wall-Landscape-html "$sites"/wall-Portrait-html
    echo "validated"
fi
