#!/usr/bin/python3
"""kiv import and kiv export timed as whole processes, with their peak memory.

    bench/calendar_bench.py [BUILD_DIR] [RUNS]      (default: build/, 5 runs)

1. import of calendars of 1,000, 5,000 and 9,999 events (a mix of yearly, monthly, one-off
   and timed UTC events) into an empty data folder: the time should grow linearly, and
   9,999 events should take at most 0.23 s;
2. export of generated event files of 9,999 and 100,000 records (bench/generate_events_tool,
   seed 20240615): peak memory under 50 MB at 100,000;
3. the refusal of a calendar whose second line is 10 MB long: well under a second.

Each figure is the median of RUNS runs; memory is the largest peak resident set of a run."""

import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time


def calendar(count):
    lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Kiv bench//EN"]
    for i in range(count):
        month, day, year = 1 + i % 12, 1 + i % 28, 2026 + i % 3
        lines += ["BEGIN:VEVENT", f"UID:bench-{i}@kiv", "DTSTAMP:20260101T000000Z"]
        kind = i % 4
        if kind == 3:
            lines.append(f"DTSTART:{year:04d}{month:02d}{day:02d}T{i % 24:02d}3000Z")
        else:
            lines.append(f"DTSTART;VALUE=DATE:{year:04d}{month:02d}{day:02d}")
        if kind == 0:
            lines.append("RRULE:FREQ=YEARLY")
        elif kind == 1:
            lines.append("RRULE:FREQ=MONTHLY")
        lines += [f"SUMMARY:Bench event {i}", "END:VEVENT"]
    lines.append("END:VCALENDAR")
    return "\r\n".join(lines) + "\r\n"


def run(command, env, expect=0):
    """Wall seconds and peak resident megabytes of one run of the command."""
    with tempfile.TemporaryFile() as report:
        start = time.perf_counter()
        child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=report)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.perf_counter() - start
        report.seek(0)
        err = report.read()[-2000:].decode(errors="replace")
    code = os.waitstatus_to_exitcode(status)
    if code != expect:
        sys.exit(f"calendar_bench: {' '.join(command)} ended with {code}: {err}")
    return wall, usage.ru_maxrss / 1024


def median_of(runs, make_run):
    walls, peaks = [], []
    for _ in range(runs):
        wall, peak = make_run()
        walls.append(wall)
        peaks.append(peak)
    return statistics.median(walls), max(peaks)


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.environ.get("KIV_BUILD_DIR", f"{here}/build"))
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    kiv, generate = f"{build}/kiv", f"{build}/bench/generate_events_tool"
    for tool in (kiv, generate):
        if not os.access(tool, os.X_OK):
            sys.exit(f"calendar_bench: {tool} is not built (scripts/build)")
    with tempfile.TemporaryDirectory(prefix="kiv-calendar-bench-") as temp:
        env = dict(os.environ, HOME=temp, XDG_CONFIG_HOME=f"{temp}/config", XDG_DATA_HOME=f"{temp}/share",
                   KIV_INI=f"{temp}/kiv.ini", TZ="UTC")
        with open(env["KIV_INI"], "w") as ini:
            ini.write("[kiv]\n")
        data = f"{temp}/data"
        os.makedirs(data)

        print("== 1. import into an empty data folder")
        per_event = []
        for count in (1000, 5000, 9999):
            path = f"{temp}/import-{count}.ics"
            with open(path, "w") as out:
                out.write(calendar(count))

            def one_import():
                subprocess.run([generate, "0", "1", f"{data}/kiv.d8a"], check=True)
                return run([kiv, f"--data-dir={data}", "import", path], env)

            wall, peak = median_of(runs, one_import)
            per_event.append(wall / count)
            print(f"import {count:>6} events: {wall * 1000:7.1f} ms  ({wall / count * 1e6:5.1f} us an event), "
                  f"peak {peak:5.1f} MB")
        print(f"time an event at 9,999 against 1,000: {per_event[2] / per_event[0]:.2f} (1.00 is linear)")

        print("== 2. export of a generated event file")
        for count in (9999, 100000):
            subprocess.run([generate, str(count), "20240615", f"{data}/kiv.d8a"], check=True)
            wall, peak = median_of(runs, lambda: run([kiv, f"--data-dir={data}", "export", f"{temp}/out.ics"], env))
            size = os.path.getsize(f"{temp}/out.ics") / 1e6
            print(f"export {count:>6} records: {wall * 1000:7.1f} ms, peak {peak:5.1f} MB, calendar {size:6.1f} MB")

        print("== 3. refusal of a 10 MB line")
        path = f"{temp}/long-line.ics"
        with open(path, "w") as out:
            out.write("BEGIN:VCALENDAR\r\nSUMMARY:" + "x" * (10 << 20) + "\r\nEND:VCALENDAR\r\n")
        subprocess.run([generate, "0", "1", f"{data}/kiv.d8a"], check=True)
        wall, peak = median_of(runs, lambda: run([kiv, f"--data-dir={data}", "import", path], env, expect=1))
        print(f"refusal of a 10 MB line: {wall * 1000:7.1f} ms, peak {peak:5.1f} MB")


if __name__ == "__main__":
    main()
