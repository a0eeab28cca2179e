#!/usr/bin/env python3
"""The instants of repeating events as python3-dateutil reads their rules,
counted as RFC 5545 counts them: an expansion the program's own does not
share, to compare its series with, times of day included.

usage: rule_instants.py < QUERIES

Each line of the input asks for one series, by tabs:
    START <tab> RULE <tab> LAST [<tab> MOST]
with START the series' start (YYYYMMDD for a date, YYYYMMDDTHHMMSS for a
time without zone), RULE what follows "RRULE:" (its UNTIL, if any, without
a zone) and LAST the last instant wanted (YYYYMMDDTHHMMSS). For each, one
line of output gives the series' instants from its start through LAST, in
the start's form, by spaces: the start itself first, as the standard has it
whether the rule gives it or not, counted in COUNT. At most MOST instants are
given (5000 when not asked), then "more" when the series has more.

Two readings of dateutil's are not the standard's. It keeps the days a
BYDAY of plain and numbered week days together names with both kinds, where
the standard keeps those either names: in a monthly or yearly rule the two
kinds are read apart and joined, and where BYSETPOS is given too, which
counts among them all, the line gives "differs: byday-mixed" instead. And
its first week of a weekly rule begins on the start's day, not on the week's
first, so that BYSETPOS counts among fewer instants there: such a rule is
read from the first day of the start's week, its week day given where the
rule gives none, and the instants before the start are left out.
Exits 77 (skipped) when python3-dateutil is missing.
"""

import datetime
import re
import sys

try:
    from dateutil import rrule
except ImportError as missing:
    print("skipped: %s (install python3-dateutil)" % missing)
    sys.exit(77)


class YearsSearched:
    """dateutil looks at a rule's end only at the instants it finds: a rule
    that finds none after some day (BYSETPOS past the instants of its
    periods, days no month has) has it search period by period to the last
    year it knows, 9999. It is told that that year is the one after the last
    instant wanted, which changes no instant before it."""

    def __init__(self, last):
        self.MAXYEAR = last.year + 1

    def __getattr__(self, name):
        return getattr(datetime, name)


def moment(text):
    if "T" in text:
        return datetime.datetime.strptime(text, "%Y%m%dT%H%M%S"), False
    return datetime.datetime.strptime(text, "%Y%m%d"), True


def parts_of(rule):
    return [part for part in rule.split(";") if part]


def part_value(parts, name):
    for part in parts:
        key, _, value = part.partition("=")
        if key.upper() == name:
            return value
    return None


def without(parts, names):
    return [part for part in parts if part.partition("=")[0].upper() not in names]


def byday_kinds(parts):
    """The plain and the numbered week days of BYDAY, apart."""
    value = part_value(parts, "BYDAY") or ""
    plain, numbered = [], []
    for item in value.split(","):
        (numbered if re.match(r"^[+-]?\d", item) else plain).append(item)
    return plain, numbered


WEEK_DAYS = ["MO", "TU", "WE", "TH", "FR", "SA", "SU"]


def week_start(parts, start):
    """The first day of the start's week, at the start's time."""
    first = WEEK_DAYS.index((part_value(parts, "WKST") or "MO").upper())
    return start - datetime.timedelta(days=(start.weekday() - first) % 7)


def walls(parts, start):
    try:
        return iter(rrule.rrulestr("RRULE:" + ";".join(parts), dtstart=start))
    except ValueError as empty:
        # dateutil refuses a rule faster than daily whose time parts its
        # interval never reaches (every 24 hours, at another hour than the
        # start's); it gives no instant, as the standard has it.
        if "empty set" not in str(empty):
            raise
        return iter(())


def merged(*iterators):
    """The instants of several walks together, in order, each once."""
    heads = [next(it, None) for it in iterators]
    last = None
    while any(head is not None for head in heads):
        index = min((i for i, head in enumerate(heads) if head is not None), key=lambda i: heads[i])
        value = heads[index]
        heads[index] = next(iterators[index], None)
        if value != last:
            yield value
            last = value


def rule_walls(parts, start, last):
    """The rule's own instants from its start on, as the standard reads it:
    a BYDAY of plain and numbered days together names the days of either.
    A rule without an end of its own ends at the last instant wanted, so
    that one that never gives another instant is not searched to the year
    9999."""
    if part_value(parts, "UNTIL") is None:
        parts = parts + ["UNTIL=" + last.strftime("%Y%m%dT%H%M%S")]
    frequency = (part_value(parts, "FREQ") or "").upper()
    if frequency == "WEEKLY" and part_value(parts, "BYSETPOS") is not None:
        if part_value(parts, "BYDAY") is None:
            parts = parts + ["BYDAY=" + WEEK_DAYS[start.weekday()]]
        return walls(without(parts, {"COUNT"}), week_start(parts, start))
    plain, numbered = byday_kinds(parts)
    if frequency in ("MONTHLY", "YEARLY") and plain and numbered:
        if part_value(parts, "BYSETPOS") is not None:
            return None
        base = without(parts, {"BYDAY", "COUNT"})
        return merged(walls(base + ["BYDAY=" + ",".join(plain)], start),
                      walls(base + ["BYDAY=" + ",".join(numbered)], start))
    return walls(without(parts, {"COUNT"}), start)


def instants(start, rule, last, most):
    parts = parts_of(rule)
    count = part_value(parts, "COUNT")
    found = rule_walls(parts, start, last)
    if found is None:
        return None
    # The start is the first instance, whether the rule gives it or not.
    given = [start]
    for wall in found:
        if count is not None and len(given) >= int(count):
            break
        if wall > last or len(given) > most:
            break
        if wall > start:
            given.append(wall)
    return given


def main():
    for line in sys.stdin:
        fields = line.rstrip("\n").split("\t")
        if len(fields) < 3:
            sys.exit("a query needs a start, a rule and a last instant: %r" % line)
        start, is_date = moment(fields[0])
        last, _ = moment(fields[2])
        rrule.datetime = YearsSearched(last)
        most = int(fields[3]) if len(fields) > 3 else 5000
        found = instants(start, fields[1], last, most)
        if found is None:
            print("differs: byday-mixed")
            continue
        form = "%Y%m%d" if is_date else "%Y%m%dT%H%M%S"
        words = [when.strftime(form) for when in found[:most]]
        if len(found) > most:
            words.append("more")
        print(" ".join(words))


if __name__ == "__main__":
    main()
