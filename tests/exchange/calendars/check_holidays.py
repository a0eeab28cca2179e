#!/usr/bin/env python3
"""The shipped holiday lists are what their rules give, every date set from
Easter agrees with python3-dateutil's easter for each year, and the UK list
holds the holidays that were moved or added once.

Exits 77 (skipped) when python3-dateutil is missing."""

import datetime
import os
import re
import subprocess
import sys

try:
    from dateutil.easter import easter
except ImportError as missing:
    print("skipped: %s (install python3-dateutil)" % missing)
    sys.exit(77)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
OFFSETS = {"Easter Sunday": 0, "Good Friday": -2, "Easter Monday": 1, "Ash Wednesday": -46, "Ascension Day": 39,
           "Pentecost": 49}

if subprocess.call([sys.executable, os.path.join(ROOT, "scripts", "make-holidays.py"), "--check"]) != 0:
    sys.exit(1)

seen = {}
folder = os.path.join(ROOT, "resources", "holidays", "en")
for name in os.listdir(folder):
    with open(os.path.join(folder, name), newline="") as file:
        text = file.read()
    for summary, start in re.findall(r"SUMMARY:(.*?)\r\nDTSTART;VALUE=DATE:(\d{8})", text):
        if summary in OFFSETS:
            date = datetime.datetime.strptime(start, "%Y%m%d").date()
            seen.setdefault(summary, set()).add(date)

# (title, date, held): a moved holiday is on its new day and not on the day
# its rule gives; a proclaimed one is there.
UK_ONE_OFFS = [
    ("Early May Bank Holiday", "19950508", True), ("Early May Bank Holiday", "19950501", False),
    ("Millennium Bank Holiday", "19991231", True),
    ("Spring Bank Holiday", "20020604", True), ("Spring Bank Holiday", "20020527", False),
    ("Golden Jubilee Bank Holiday", "20020603", True),
    ("Royal Wedding Bank Holiday", "20110429", True),
    ("Spring Bank Holiday", "20120604", True), ("Spring Bank Holiday", "20120528", False),
    ("Diamond Jubilee Bank Holiday", "20120605", True),
    ("Early May Bank Holiday", "20200508", True), ("Early May Bank Holiday", "20200504", False),
    ("Spring Bank Holiday", "20220602", True), ("Spring Bank Holiday", "20220530", False),
    ("Platinum Jubilee Bank Holiday", "20220603", True),
    ("State Funeral Bank Holiday", "20220919", True),
    ("Coronation Bank Holiday", "20230508", True),
    ("Early May Bank Holiday", "20230501", True), ("Spring Bank Holiday", "20230529", True),
]

failures = 0
with open(os.path.join(folder, "UK Bank Holidays.ics"), newline="") as file:
    uk = set(re.findall(r"SUMMARY:(.*?)\r\nDTSTART;VALUE=DATE:(\d{8})", file.read()))
for title, day, held in UK_ONE_OFFS:
    if ((title, day) in uk) != held:
        print("UK Bank Holidays: %s %s on %s" % (title, "missing" if held else "still", day))
        failures += 1
for summary, offset in OFFSETS.items():
    expected = {easter(year) + datetime.timedelta(days=offset) for year in range(1990, 2061)}
    if seen.get(summary) != expected:
        print("%s differs from dateutil's Easter" % summary)
        failures += 1
sys.exit(1 if failures else 0)
