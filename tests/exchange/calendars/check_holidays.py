#!/usr/bin/env python3
"""The shipped holiday lists are what their rules give, and every date set
from Easter agrees with python3-dateutil's easter for each year."""

import datetime
import os
import re
import subprocess
import sys

from dateutil.easter import easter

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

failures = 0
for summary, offset in OFFSETS.items():
    expected = {easter(year) + datetime.timedelta(days=offset) for year in range(1990, 2061)}
    if seen.get(summary) != expected:
        print("%s differs from dateutil's Easter" % summary)
        failures += 1
sys.exit(1 if failures else 0)
