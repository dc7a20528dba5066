#!/usr/bin/python3
"""Kiv's calendars against an independent reader and writer.

    interop_check.py KIV GENERATE_EVENTS_TOOL

1. Makes a data folder of generated events and one event of every open-date kind, exports
   it, expands the calendar with python3-icalendar and python3-recurring-ical-events over
   2026-2028, and compares each day's events with `kiv due --date D --json` (the events due
   that day, not those only pending on it). Any difference fails, named with its day.
2. Writes timed events near midnight with python3-icalendar, in UTC and in named zones
   without a VTIMEZONE, imports them under three local zones, and compares the date of
   each stored event with the local date Python's own zone data gives."""

import collections
import datetime
import json
import os
import struct
import subprocess
import sys
import tempfile
import zoneinfo

import icalendar
import recurring_ical_events

FIRST, LAST = datetime.date(2026, 1, 1), datetime.date(2028, 12, 31)

# Every open-date kind, with the days where months differ (31st, leap day, 30th): notice,
# month, day, year (0 open), early notice.
EVERY_KIND = [
    ("once", 3, 15, 2027, 0),
    ("yearly", 3, 15, 0, 3),
    ("leap day", 2, 29, 0, 0),
    ("every 31st", 0, 31, 0, 2),
    ("every 30th", 0, 30, 0, 0),
    ("31st of 2027", 0, 31, 2027, 0),
    ("all of April", 4, 0, 0, 0),
    ("December 2026", 12, 0, 2026, 5),
    ("all of 2027", 0, 0, 2027, 0),
    ("every day", 0, 0, 0, 0),
]


def record(notice, month, day, year, early):
    """An event record of 61 bytes, little-endian as Kiv stores it."""
    return (notice.encode("cp1252").ljust(43, b"\0") + struct.pack("<hbbhb", 1, month, day, year, early) +
            b"\0\0\0" + struct.pack("<iHh", 0, 0, 0))


def run(kiv, env, *words):
    done = subprocess.run([kiv, *words], env=env, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"interop: kiv {' '.join(words)} failed ({done.returncode}): {done.stderr}")
    return done.stdout


def key(notice, month, day, year, early, priority):
    return (notice, int(month), int(day), max(int(year), 0), int(early), int(priority))


def calendar_days(path):
    """The events of each day, as the independent reader expands them."""
    calendar = icalendar.Calendar.from_ical(open(path, "rb").read())
    days = collections.defaultdict(collections.Counter)
    for event in recurring_ical_events.of(calendar).between(FIRST, LAST + datetime.timedelta(days=1)):
        fields = dict(part.split("=", 1) for part in str(event["X-KIV-RECORD"]).split(";"))
        notice = str(event.get("SUMMARY", ""))
        start = event["DTSTART"].dt
        days[start][key(notice, fields["month"], fields["day"], fields["year"], fields["early"],
                        fields["priority"])] += 1
    return days


def kiv_days(kiv, env, data):
    days = collections.defaultdict(collections.Counter)
    day = FIRST
    while day <= LAST:
        for item in json.loads(run(kiv, env, f"--data-dir={data}", "due", "--date", day.isoformat(), "--json")):
            if item["kind"] == "event" and item["state"] == "due":
                days[day][key(item["notice"], item["month"], item["day"], item["year"], item["earlyDays"],
                              item["priority"])] += 1
        day += datetime.timedelta(days=1)
    return days


def time_zone_differences(kiv, generate, env, temp):
    """Events whose stored date is not the local date of their start."""
    zones = ["UTC", "America/New_York", "Europe/Berlin", "Asia/Kolkata", "Australia/Adelaide"]
    starts = []  # (summary, naive start, zone)
    for i, (month, day) in enumerate([(1, 1), (3, 8), (3, 29), (5, 1), (10, 4), (10, 25), (11, 1), (12, 31)]):
        for j, hour in enumerate([0, 1, 11, 22, 23]):
            for zone in zones:
                starts.append((f"E{len(starts)}", datetime.datetime(2026, month, day, hour, 30), zone))
    calendar = icalendar.Calendar()
    calendar.add("prodid", "-//Kiv interop//EN")
    calendar.add("version", "2.0")
    stamp = datetime.datetime(2026, 1, 1, tzinfo=datetime.timezone.utc)
    for summary, start, zone in starts:
        event = icalendar.Event()
        event.add("uid", f"{summary}@interop")
        event.add("dtstamp", stamp)
        event.add("summary", summary)
        if zone == "UTC":
            event.add("dtstart", start.replace(tzinfo=datetime.timezone.utc))
        else:
            event.add("dtstart", start, parameters={"TZID": zone})
        calendar.add_component(event)
    path = os.path.join(temp, "zones.ics")
    with open(path, "wb") as out:
        out.write(calendar.to_ical())
    differences = []
    for local in ["UTC", "Asia/Tokyo", "America/Los_Angeles"]:
        data = os.path.join(temp, "zones-" + local.replace("/", "-"))
        os.makedirs(data)
        subprocess.run([generate, "0", "1", os.path.join(data, "kiv.d8a")], check=True)
        local_env = dict(env, TZ=local)
        run(kiv, local_env, f"--data-dir={data}", "import", path)
        stored = {e["notice"]: datetime.date(e["year"], e["month"], e["day"])
                  for e in json.loads(run(kiv, local_env, f"--data-dir={data}", "list", "--json"))}
        for summary, start, zone in starts:
            expected = start.replace(tzinfo=zoneinfo.ZoneInfo(zone)).astimezone(zoneinfo.ZoneInfo(local)).date()
            if stored.get(summary) != expected:
                differences.append(f"{summary} {start} {zone} under TZ={local}: kiv {stored.get(summary)}, "
                                   f"expected {expected}")
    print(f"interop: {len(starts)} timed events under 3 local zones, {len(differences)} dates differ")
    return differences


def main():
    kiv, generate = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="kiv-interop-") as temp:
        data = os.path.join(temp, "data")
        os.makedirs(data)
        env = dict(os.environ, HOME=temp, XDG_CONFIG_HOME=os.path.join(temp, "config"),
                   XDG_DATA_HOME=os.path.join(temp, "share"), KIV_INI=os.path.join(temp, "kiv.ini"), TZ="UTC")
        with open(env["KIV_INI"], "w") as ini:
            ini.write("[kiv]\n")
        subprocess.run([generate, "400", "20260101", os.path.join(data, "kiv.d8a")], check=True)
        with open(os.path.join(data, "kiv.d8a"), "ab") as events:
            for kind in EVERY_KIND:
                events.write(record(*kind))
        calendar = os.path.join(temp, "events.ics")
        run(kiv, env, f"--data-dir={data}", "export", calendar)
        theirs = calendar_days(calendar)
        ours = kiv_days(kiv, env, data)
        zone_differences = time_zone_differences(kiv, generate, env, temp)
    differences = 0
    occurrences = 0
    day = FIRST
    while day <= LAST:
        occurrences += sum(ours[day].values())
        if ours[day] != theirs[day]:
            differences += 1
            only_kiv = ours[day] - theirs[day]
            only_reader = theirs[day] - ours[day]
            print(f"{day}: only kiv due: {sorted(only_kiv)}; only the reader: {sorted(only_reader)}")
        day += datetime.timedelta(days=1)
    kinds = {kind[0] for kind in EVERY_KIND}
    seen = {k[0] for counter in ours.values() for k in counter}
    missing = kinds - seen
    if missing:
        print(f"kinds never due in the three years: {sorted(missing)}")
        differences += 1
    print(f"interop: {occurrences} day-occurrences over {FIRST} to {LAST}, {differences} days differ")
    for line in zone_differences:
        print(line)
    return 1 if differences or zone_differences else 0


if __name__ == "__main__":
    sys.exit(main())
