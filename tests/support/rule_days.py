#!/usr/bin/env python3
"""The days of repeating events as python3-dateutil reads their rules: an
expansion the program's own does not share, to compare its series with.

usage: rule_days.py < QUERIES

Each line of the input asks for one series, by tabs:
    FIRST_DAY <tab> RULE <tab> LAST_DAY [<tab> EXCEPTION_DAY ...]
with the days written YYYYMMDD and RULE what follows "RRULE:"
(FREQ=MONTHLY;COUNT=9). For each, one line of output gives the days of the
series from its first day (the event's own, which the count includes)
through LAST_DAY, less the exception days, as YYYYMMDD by spaces. The week
starts on Sunday unless the rule says otherwise, as the program's rules do.
Exits 77 (skipped) when python3-dateutil is missing.
"""

import datetime
import sys

try:
    from dateutil import rrule
except ImportError as missing:
    print("skipped: %s (install python3-dateutil)" % missing)
    sys.exit(77)


def day(text):
    return datetime.datetime.strptime(text, "%Y%m%d")


def series_days(first, rule, last, exceptions):
    if "WKST=" not in rule.upper():
        rule += ";WKST=SU"
    days = []
    for when in rrule.rrulestr("RRULE:" + rule, dtstart=first):
        if when > last:
            break
        if when not in exceptions:
            days.append(when.strftime("%Y%m%d"))
    return days


def main():
    for line in sys.stdin:
        fields = line.rstrip("\n").split("\t")
        if len(fields) < 3:
            sys.exit("a query needs a first day, a rule and a last day: %r" % line)
        first, rule, last = day(fields[0]), fields[1], day(fields[2])
        exceptions = {day(text) for text in fields[3:]}
        print(" ".join(series_days(first, rule, last, exceptions)))


if __name__ == "__main__":
    main()
