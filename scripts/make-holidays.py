#!/usr/bin/env python3
"""Writes the holiday lists that ship with the program, one iCalendar file per
category in resources/holidays/<language>/, for 1990-2060, from rules: fixed
dates (moved to a weekday where the holiday is observed so), n-th week days
and offsets from Easter. The output is committed; run this again after a
change of the rules. With --check, compares instead of writing and exits 1 on
a difference."""

import datetime
import os
import sys

FIRST_YEAR, LAST_YEAR = 1990, 2060
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "holidays")
MON, TUE, WED, THU, FRI, SAT, SUN = range(7)


def easter(year):
    """Easter Sunday of the Gregorian calendar (the anonymous algorithm)."""
    a = year % 19
    b, c = divmod(year, 100)
    d, e = divmod(b, 4)
    f = (b + 8) // 25
    g = (b - f + 1) // 3
    h = (19 * a + b - d - g + 15) % 30
    i, k = divmod(c, 4)
    l = (32 + 2 * e + 2 * i - h - k) % 7
    m = (a + 11 * h + 22 * l) // 451
    month, day = divmod(h + l - 7 * m + 114, 31)
    return datetime.date(year, month, day + 1)


def nth_weekday(year, month, weekday, n):
    """The n-th (1-based; -1 the last) weekday of a month."""
    if n > 0:
        first = datetime.date(year, month, 1)
        return first + datetime.timedelta(days=(weekday - first.weekday()) % 7 + 7 * (n - 1))
    following = datetime.date(year + month // 12, month % 12 + 1, 1)
    last = following - datetime.timedelta(days=1)
    return last - datetime.timedelta(days=(last.weekday() - weekday) % 7)


def fixed(month, day):
    return lambda year: datetime.date(year, month, day)


def weekday_rule(month, weekday, n):
    return lambda year: nth_weekday(year, month, weekday, n)


def from_easter(days):
    return lambda year: easter(year) + datetime.timedelta(days=days)


def next_weekday_if_weekend(month, day):
    def rule(year):
        date = datetime.date(year, month, day)
        while date.weekday() >= SAT:
            date += datetime.timedelta(days=1)
        return date
    return rule


def uk_christmas(year):
    date = datetime.date(year, 12, 25)
    return date + datetime.timedelta(days={SAT: 2, SUN: 2}.get(date.weekday(), 0))


def uk_boxing_day(year):
    date = datetime.date(year, 12, 26)
    return date + datetime.timedelta(days={SAT: 2, SUN: 2}.get(date.weekday(), 0))


def since(first_year, rule):
    return lambda year: rule(year) if year >= first_year else None


def moved(rule, moves):
    """A rule with the years in which the holiday was moved to another day."""
    return lambda year: moves.get(year) or rule(year)


def advent(year):
    date = datetime.date(year, 11, 27)
    return date + datetime.timedelta(days=(SUN - date.weekday()) % 7)


CATEGORIES = {
    "en": {
        "US Federal Holidays": [
            ("New Year's Day", fixed(1, 1)),
            ("Martin Luther King Jr. Day", weekday_rule(1, MON, 3)),
            ("Washington's Birthday", weekday_rule(2, MON, 3)),
            ("Memorial Day", weekday_rule(5, MON, -1)),
            ("Juneteenth", since(2021, fixed(6, 19))),
            ("Independence Day", fixed(7, 4)),
            ("Labor Day", weekday_rule(9, MON, 1)),
            ("Columbus Day", weekday_rule(10, MON, 2)),
            ("Veterans Day", fixed(11, 11)),
            ("Thanksgiving Day", weekday_rule(11, THU, 4)),
            ("Christmas Day", fixed(12, 25)),
        ],
        "UK Bank Holidays": [
            ("New Year's Day", next_weekday_if_weekend(1, 1)),
            ("Good Friday", from_easter(-2)),
            ("Easter Monday", from_easter(1)),
            ("Early May Bank Holiday", moved(weekday_rule(5, MON, 1), {
                1995: datetime.date(1995, 5, 8),  # VE Day's fiftieth anniversary
                2020: datetime.date(2020, 5, 8),  # VE Day's seventy-fifth anniversary
            })),
            ("Spring Bank Holiday", moved(weekday_rule(5, MON, -1), {
                2002: datetime.date(2002, 6, 4),
                2012: datetime.date(2012, 6, 4),
                2022: datetime.date(2022, 6, 2),
            })),
            ("Summer Bank Holiday", weekday_rule(8, MON, -1)),
            ("Christmas Day", uk_christmas),
            ("Boxing Day", uk_boxing_day),
        ],
        "Western Christian Feasts": [
            ("Epiphany", fixed(1, 6)),
            ("Ash Wednesday", from_easter(-46)),
            ("Palm Sunday", from_easter(-7)),
            ("Maundy Thursday", from_easter(-3)),
            ("Good Friday", from_easter(-2)),
            ("Easter Sunday", from_easter(0)),
            ("Ascension Day", from_easter(39)),
            ("Pentecost", from_easter(49)),
            ("Trinity Sunday", from_easter(56)),
            ("Corpus Christi", from_easter(60)),
            ("All Saints' Day", fixed(11, 1)),
            ("First Sunday of Advent", advent),
            ("Christmas Day", fixed(12, 25)),
        ],
    },
}

# Days that were holidays once, by proclamation, besides the rules.
EXTRA_DAYS = {
    "en": {
        "UK Bank Holidays": [
            ("Millennium Bank Holiday", datetime.date(1999, 12, 31)),
            ("Golden Jubilee Bank Holiday", datetime.date(2002, 6, 3)),
            ("Royal Wedding Bank Holiday", datetime.date(2011, 4, 29)),
            ("Diamond Jubilee Bank Holiday", datetime.date(2012, 6, 5)),
            ("Platinum Jubilee Bank Holiday", datetime.date(2022, 6, 3)),
            ("State Funeral Bank Holiday", datetime.date(2022, 9, 19)),
            ("Coronation Bank Holiday", datetime.date(2023, 5, 8)),
        ],
    },
}


def calendar_text(name, holidays, extra_days):
    lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Orvane//Holidays//EN", "X-WR-CALNAME:" + name]
    slug = "".join(c for c in name.lower() if c.isalnum())
    for year in range(FIRST_YEAR, LAST_YEAR + 1):
        days = [(rule(year), title) for title, rule in holidays]
        days += [(date, title) for title, date in extra_days if date.year == year]
        for date, title in sorted((day for day in days if day[0] is not None), key=lambda day: day[0]):
            day = date.strftime("%Y%m%d")
            following = (date + datetime.timedelta(days=1)).strftime("%Y%m%d")
            lines += ["BEGIN:VEVENT", "UID:%s-%s-%s" % (slug, day, "".join(c for c in title.lower() if c.isalnum())),
                      "DTSTAMP:19900101T000000Z", "SUMMARY:" + title.replace(",", "\\,"),
                      "DTSTART;VALUE=DATE:" + day, "DTEND;VALUE=DATE:" + following, "END:VEVENT"]
    lines.append("END:VCALENDAR")
    return "\r\n".join(lines) + "\r\n"


def main():
    check = "--check" in sys.argv[1:]
    differs = False
    for language, categories in CATEGORIES.items():
        folder = os.path.join(ROOT, language)
        os.makedirs(folder, exist_ok=True)
        for name, holidays in categories.items():
            path = os.path.join(folder, name + ".ics")
            text = calendar_text(name, holidays, EXTRA_DAYS.get(language, {}).get(name, []))
            if check:
                with open(path, newline="") as file:
                    if file.read() != text:
                        print("differs from its rules: " + path)
                        differs = True
            else:
                with open(path, "w", newline="") as file:
                    file.write(text)
    return 1 if differs else 0


if __name__ == "__main__":
    sys.exit(main())
