#!/usr/bin/env python3
"""Every iCalendar file of the folders given comes in on the days an
independent reading of it gives, with the titles it gives: python3-icalendar
reads each event, python3-dateutil expands its rules, the zones the file
defines (else the system's) place its times. Each file is imported into a new
calendar over the years its events start in (at most four) by the
import_events tool, on a computer set to the zone Europe/Berlin (or the one
--zone names), and every day's titles are compared with those the tool lists
for that day.

What the reading takes from a file, as the program documents it: the events
of its calendars and those written without one (not those inside other
components); an event whose start, end or duration cannot be read is left
out; one whose repeat cannot be read comes in alone on its start; the
occurrences of a series are its start, what each of its rules gives and its
added dates (periods with their own ends), less the dates left out, a changed
occurrence in place of the one at the instant it names (a cancelled one
removes it, one that names none stands alone); a zone neither the file nor
the system knows keeps its times as written. An all-day event is listed on
each of its days, a timed one on the day it starts; a title is the summary,
then " : " and the description where there is one.

usage: check_calendar_files.py [--share K/N] [--corpus FOLDER] [--zone NAME] IMPORT_EVENTS FOLDER...
With --share, only the K-th of N shares of the files (in name order, every
N-th from the K-th), so that N runs side by side check them all. Each FOLDER
must hold calendar files; the corpus FOLDER is read where there is one, and
said to be missing where not.
Exits 77 (skipped) when python3-icalendar or python3-dateutil is missing.
"""

import collections
import datetime
import os
import subprocess
import sys
import tempfile
import zoneinfo

try:
    import icalendar
    from dateutil import rrule
except ImportError as missing:
    print("skipped: %s (install python3-icalendar and python3-dateutil)" % missing)
    sys.exit(77)

# The computer's zone, which --zone sets.
HERE = zoneinfo.ZoneInfo("Europe/Berlin")
UTC = datetime.timezone.utc
MOST_YEARS = 4
# Properties whose damage leaves the event out, or only its repeat.
DAMAGING = {"DTSTART", "DTEND", "DURATION", "RECURRENCE-ID"}
REPEATING = {"RRULE", "RDATE", "EXDATE", "EXRULE"}


def unfolded_lines(text):
    lines = []
    for line in text.replace("\r\n", "\n").replace("\r", "\n").split("\n"):
        if line[:1] in (" ", "\t") and lines and lines[-1]:
            lines[-1] += line[1:]
        else:
            lines.append(line)
    return lines


def line_name(line):
    cut = min([i for i in (line.find(":"), line.find(";")) if i >= 0], default=-1)
    return line[:cut].strip().upper() if cut >= 0 else None


def components(text):
    """The events and zones of the file's calendars and those written
    without one, each as its own text with the calendar it is in (those
    without one are in one of their own, -1); components never ended are
    not, but a calendar never ended keeps those it finished."""
    found = []
    stack = []
    calendars = 0
    for line in unfolded_lines(text) + ["END:VCALENDAR"]:
        name = line_name(line)
        if name == "BEGIN":
            kind = line.split(":", 1)[1].strip().upper() if ":" in line else ""
            stack.append((kind, []))
        if stack:
            stack[-1][1].append(line)
        if name == "END" and stack:
            kind, body = stack.pop()
            path = [k for k, _ in stack]
            if kind == "VCALENDAR" and not path:
                calendars += 1
            elif kind in ("VEVENT", "VTIMEZONE") and (path == ["VCALENDAR"] or not path):
                found.append((calendars if path else -1, kind, "\r\n".join(body) + "\r\n"))
            elif stack and stack[-1][0] != "VEVENT":
                # What an event holds (its alarms) is none of the reading's.
                stack[-1][1].extend(body)
    return found


def system_zone(name):
    if name in zoneinfo.available_timezones() or (
            ".." not in name and os.path.isfile(os.path.join("/usr/share/zoneinfo", name))):
        try:
            return zoneinfo.ZoneInfo(name)
        except (ValueError, OSError):
            return None
    return None


class FileZone:
    """A zone as the file defines it: the offset in use from each onset of
    its parts on, before the first the offset that onset changes from."""

    def __init__(self, definition):
        self.onsets = []
        for part in definition.walk():
            if part.name not in ("STANDARD", "DAYLIGHT"):
                continue
            start = as_time(part["DTSTART"].dt).replace(tzinfo=None)
            before, after = part["TZOFFSETFROM"].td, part["TZOFFSETTO"].td
            walls = [start]
            rules = part.get("RRULE", [])
            for rule in rules if isinstance(rules, list) else [rules]:
                parts = [p for p in rule.to_ical().decode().split(";") if not p.upper().startswith("UNTIL=")]
                until = rule.get("UNTIL", [None])[0]
                for wall in rrule.rrulestr(";".join(parts), dtstart=start):
                    if wall.year > 2100 or onset_after(until, wall, before):
                        break
                    walls.append(wall)
            dates = part.get("RDATE", [])
            for listed in dates if isinstance(dates, list) else [dates]:
                walls.extend(as_time(value.dt).replace(tzinfo=None) for value in listed.dts)
            self.onsets.extend((wall, before, after) for wall in walls)
        self.onsets.sort(key=lambda onset: onset[0])

    def here(self, wall):
        offset = self.onsets[0][1] if self.onsets else datetime.timedelta()
        for onset, _, after in self.onsets:
            if onset > wall:
                break
            offset = after
        return (wall - offset).replace(tzinfo=UTC).astimezone(HERE).replace(tzinfo=None)


def onset_after(until, wall, before):
    """Whether a zone's onset comes after the end of its rule: an end in UTC
    is an instant, the onset's the wall clock less the offset before it."""
    if until is None:
        return False
    if isinstance(until, datetime.datetime) and until.tzinfo is not None:
        return (wall - before).replace(tzinfo=UTC) > until
    return wall > as_time(until)


class Zones:
    def __init__(self, definitions):
        self.own = {}
        for zone in definitions:
            try:
                self.own[str(zone["TZID"])] = FileZone(zone)
            except Exception:  # a zone the reading cannot use is no zone
                pass

    def here(self, prop, value=None):
        """A written time (a date, or a time with its zone) as a date, or as
        a time here without a zone."""
        value = prop.dt if value is None else value
        if not isinstance(value, datetime.datetime):
            return value
        if "TZID" in prop.params:
            name = str(prop.params["TZID"])
            wall = value.replace(tzinfo=None)
            if name in self.own:
                return self.own[name].here(wall)
            zone = system_zone(name)
            return wall.replace(tzinfo=zone).astimezone(HERE).replace(tzinfo=None) if zone else wall
        if value.tzinfo is not None:
            return value.astimezone(HERE).replace(tzinfo=None)
        return value


def as_time(value):
    return value if isinstance(value, datetime.datetime) else datetime.datetime.combine(value, datetime.time())


def text_of(event, name):
    # The blanks around a value are not part of it, and a backslash before
    # a quote is dropped, as libical reads lines and texts.
    return str(event.get(name, "")).strip(" \t").replace('\\"', '"')


def title_of(event):
    summary, description = text_of(event, "SUMMARY"), text_of(event, "DESCRIPTION")
    return summary + " : " + description if description else summary


class Occurrence:
    def __init__(self, start, end, all_day, title):
        self.start, self.end, self.all_day, self.title = start, end, all_day, title

    def days(self):
        first = self.start.date() if isinstance(self.start, datetime.datetime) else self.start
        if not self.all_day:
            return [first]
        last = self.end.date() if isinstance(self.end, datetime.datetime) else self.end
        count = max((last - first).days, 1)
        return [first + datetime.timedelta(days=n) for n in range(count)]


def span(event, zones):
    """Start, exclusive end and all-day of an event, None when they cannot
    be read."""
    damaged = {name for name, _ in event.errors if name}
    if damaged & DAMAGING or "DTSTART" not in event:
        return None
    start_prop = event["DTSTART"]
    # A value that is no date nor time (a few digits too few) is unreadable.
    readable = (datetime.date, datetime.datetime)
    if not isinstance(start_prop.dt, readable) or ("DTEND" in event and not isinstance(event["DTEND"].dt, readable)):
        return None
    all_day = not isinstance(start_prop.dt, datetime.datetime)
    start = zones.here(start_prop)
    if "DTEND" in event:
        end = zones.here(event["DTEND"])
    elif "DURATION" in event:
        end = start + event["DURATION"].dt
    else:
        end = start + datetime.timedelta(days=1) if all_day else start
    if all_day:
        start, end = as_time(start).date(), as_time(end).date()
    elif not isinstance(end, datetime.datetime):
        end = start
    return start, end, all_day


def rule_instants(event, rule, first_rule, zones, window_end):
    """The instants of one rule up to the end of the window, stepped in the
    series' own wall clock and placed here."""
    start_prop = event["DTSTART"]
    start = start_prop.dt
    parts = [part for part in rule.to_ical().decode().split(";") if not part.upper().startswith("UNTIL=")]
    until = rule.get("UNTIL", [None])[0]
    universal = isinstance(start, datetime.datetime) and start.tzinfo is not None and "TZID" not in start_prop.params
    wall_start = as_time(start).replace(tzinfo=None)
    instants = []
    all_day = not isinstance(start, datetime.datetime)
    walls = iter(rrule.rrulestr(";".join(parts), dtstart=wall_start))
    # The start counts as the first of the first rule's count, whether the
    # rule gives it or not; a further rule counts its own.
    count = rule.get("COUNT", [None])[0]
    if count is not None and first_rule:
        walls = list(walls)
        if walls and walls[0] != wall_start:
            walls = walls[:count - 1]
    for wall in walls:
        at = wall if all_day else zones.here(start_prop, wall.replace(tzinfo=UTC) if universal else wall)
        if as_time(at).date() > window_end or beyond(until, wall, at):
            break
        instants.append(at)
    return instants


def beyond(until, wall, at):
    """Whether an instant comes after the end of its rule: an end in UTC is
    an instant, any other is read in the series' own wall clock."""
    if until is None:
        return False
    if isinstance(until, datetime.datetime) and until.tzinfo is not None:
        return as_time(at).replace(tzinfo=HERE) > until
    if isinstance(until, datetime.datetime):
        return wall > until
    return wall.date() > until


def expand(master, overrides, zones, window_end):
    read = span(master, zones)
    if read is None:
        return []
    start, end, all_day = read
    title = title_of(master)
    length = end - start
    damaged = {name for name, _ in master.errors if name}
    rules = master.get("RRULE", [])
    rules = rules if isinstance(rules, list) else [rules]
    added = master.get("RDATE", [])
    added = added if isinstance(added, list) else [added]
    if damaged & REPEATING or (not rules and not added):
        return [Occurrence(start, end, all_day, title)]
    instants = {as_time(start): None}
    for index, rule in enumerate(rules):
        for at in rule_instants(master, rule, index == 0, zones, window_end):
            instants.setdefault(as_time(at), None)
    for dates in added:
        for value in dates.dts:
            if isinstance(value.dt, tuple):
                begin, finish = value.dt
                at = zones.here(dates, begin)
                own_end = at + finish if isinstance(finish, datetime.timedelta) else zones.here(dates, finish)
                instants.setdefault(as_time(at), own_end)
            else:
                instants.setdefault(as_time(zones.here(dates, value.dt)), None)
    left_out, days_left_out = set(), set()
    exdates = master.get("EXDATE", [])
    for dates in exdates if isinstance(exdates, list) else [exdates]:
        for value in dates.dts:
            instant = as_time(zones.here(dates, value.dt))
            left_out.add(instant)
            if instant not in instants:
                days_left_out.add(instant.date())
    changed = {}
    for override in overrides:
        named = override["RECURRENCE-ID"]
        original = as_time(as_time(named.dt).date()) if all_day else as_time(zones.here(named))
        changed[original] = override
    occurrences = []
    placed = set()
    for at in sorted(instants):
        if at in left_out or at.date() in days_left_out:
            continue
        if at in changed:
            override = changed[at]
            placed.add(id(override))
            occurrences.extend(single(override, zones))
            continue
        own_end = instants[at]
        if all_day:
            occurrences.append(Occurrence(at.date(), (own_end or at + length), True, title))
        else:
            occurrences.append(Occurrence(at, own_end or at + length, False, title))
    for override in overrides:
        if id(override) not in placed:
            occurrences.extend(single(override, zones))
    return occurrences


def single(event, zones):
    if str(event.get("STATUS", "")).upper() == "CANCELLED":
        return []
    read = span(event, zones)
    return [Occurrence(read[0], read[1], read[2], title_of(event))] if read else []


def escaped(title):
    return title.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def expected_days(path):
    with open(path, "rb") as file:
        text = file.read().decode("utf-8", "replace")
    events, definitions = [], []
    for calendar, kind, body in components(text):
        try:
            parsed = (icalendar.Event if kind == "VEVENT" else icalendar.Timezone).from_ical(body)
        except Exception:
            continue
        if kind == "VEVENT":
            # A rule's value has no escapes: one written with a backslash
            # cannot be read, though python3-icalendar drops it.
            if any(line_name(line) in REPEATING and "\\" in line for line in unfolded_lines(body)):
                parsed.errors.append(("RRULE", "escaped"))
            events.append((calendar, parsed))
        else:
            definitions.append(parsed)
    zones = Zones(definitions)
    # The events of one UID in one calendar: the first that changes no
    # occurrence is the series, the others like it are left out.
    masters, overrides = collections.OrderedDict(), collections.defaultdict(list)
    for index, (calendar, event) in enumerate(events):
        uid = (calendar, str(event.get("UID", "")) or "#%d" % index)
        if "RECURRENCE-ID" not in event:
            masters.setdefault(uid, event)
        elif not {name for name, _ in event.errors if name} & DAMAGING:
            overrides[uid].append(event)
    reads = [span(event, zones) for event in masters.values()]
    reads += [span(event, zones) for uid, changes in overrides.items() if uid not in masters for event in changes]
    years = sorted({as_time(read[0]).year for read in reads if read})
    first = years[0] if years else 2008
    last = min(years[-1] if years else first, first + MOST_YEARS - 1)
    window = (datetime.date(first, 1, 1), datetime.date(last, 12, 31))
    occurrences = []
    for uid, master in masters.items():
        occurrences.extend(expand(master, overrides.get(uid, []), zones, window[1]))
    for uid, changes in overrides.items():
        if uid not in masters:
            for event in changes:
                occurrences.extend(single(event, zones))
    days = collections.defaultdict(list)
    for occurrence in occurrences:
        for day in occurrence.days():
            if window[0] <= day <= window[1]:
                days[day.strftime("%Y%m%d")].append(escaped(occurrence.title))
    return window, {day: sorted(titles) for day, titles in days.items()}


def own_home(home):
    """The tool's environment, its home and its XDG and temporary folders
    inside `home`: what it writes goes with the check."""
    folders = {"HOME": "", "XDG_CONFIG_HOME": ".config", "XDG_CACHE_HOME": ".cache",
               "XDG_DATA_HOME": ".local/share", "XDG_STATE_HOME": ".local/state", "TMPDIR": "tmp"}
    environment = dict(os.environ, TZ=HERE.key, QT_QPA_PLATFORM="offscreen")
    for name, folder in folders.items():
        environment[name] = os.path.join(home, folder)
        os.makedirs(environment[name], exist_ok=True)
    return environment


def imported_days(tool, path, window, environment):
    first, last = window
    months = (last.year - first.year + 1) * 12
    run = subprocess.run([tool, "--from", first.strftime("%Y-%m"), "--months", str(months), "--ics", path,
                          "--days", first.strftime("%Y%m%d"), last.strftime("%Y%m%d")],
                         capture_output=True, text=True, env=environment, timeout=120)
    days = {}
    for line in run.stdout.splitlines():
        fields = line.split("\t")
        if len(fields) > 1 and len(fields[0]) == 8 and fields[0].isdigit():
            days[fields[0]] = sorted(fields[1:])
    return run.returncode, days, run.stderr


def main():
    global HERE
    arguments = sys.argv[1:]
    share, shares = 1, 1
    corpus = None
    while arguments[:1] in (["--share"], ["--corpus"]) and len(arguments) > 1:
        if arguments[0] == "--share":
            share, shares = (int(number) for number in arguments[1].split("/"))
        else:
            corpus = arguments[1]
        arguments = arguments[2:]
    if arguments[:1] == ["--zone"] and len(arguments) > 1:
        HERE = zoneinfo.ZoneInfo(arguments[1])
        arguments = arguments[2:]
    if len(arguments) < 2 or not 1 <= share <= shares:
        print(__doc__)
        return 2
    tool, folders = arguments[0], arguments[1:]
    if corpus is not None:
        if os.path.isdir(corpus):
            folders.append(corpus)
        else:
            print("no calendar corpus at %s: its files are not read" % corpus)
    files = []
    for folder in folders:
        found = [os.path.join(root, name) for root, _, names in os.walk(folder)
                 for name in names if name.lower().endswith(".ics")]
        if not found:
            print("%s holds no calendar files" % folder)
            return 1
        files.extend(found)
    files = sorted(files)[share - 1::shares]
    failures = 0
    home = tempfile.TemporaryDirectory()
    environment = own_home(home.name)
    for path in files:
        window, expected = expected_days(path)
        status, imported, told = imported_days(tool, path, window, environment)
        wrong = sorted(day for day in set(expected) | set(imported) if expected.get(day) != imported.get(day))
        if status not in (0, 2) or (status == 2 and expected):
            print("%s: import_events ended with %d: %s" % (path, status, told.strip()[-300:]))
            failures += 1
        elif wrong:
            failures += 1
            print("%s: %d days differ, as %s to %s:" % (path, len(wrong), window[0], window[1]))
            for day in wrong[:5]:
                print("  %s expected %s, imported %s" % (day, expected.get(day, []), imported.get(day, [])))
    print("%d files, %d differ" % (len(files), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
