#!/usr/bin/python3
"""kiv sync timed against a Radicale of its own on 127.0.0.1: the first sync of N events
into an empty calendar, then a sync with nothing changed. Kiv's CPU time is given beside
the wall time (Radicale does most of the work: each new object makes it scan the
collection), and the number of HTTP exchanges comes from a forwarding proxy in between.

    bench/caldav_sync.py [BUILD_DIR] [EVENTS]     (default: build/, 2000 events)
"""

import os
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "caldav"))
from forwarding_proxy import ForwardingProxy  # noqa: E402
from radicale_server import KivHome, Radicale, make_calendar, record  # noqa: E402


def cpu_of(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def timed(kiv, proxy, radicale, *args):
    proxy.methods.clear()
    server_before = cpu_of(radicale.process.pid)
    start = time.monotonic()
    process = subprocess.Popen(kiv.argv(*args), env=kiv.env(), stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    err = process.stderr.read().decode()
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(err)
    return dict(wall=wall, cpu=usage.ru_utime + usage.ru_stime, server=cpu_of(radicale.process.pid) - server_before,
                requests=len(proxy.methods), report=err.strip().splitlines()[-1])


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build"))
    events = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    radicale = Radicale({"bench": "bench-password"})
    radicale.start()
    proxy = ForwardingProxy(radicale.port)
    kiv = KivHome(os.path.join(build, "kiv"), "bench-password")
    try:
        make_calendar(radicale, "bench", "bench")
        with open(os.path.join(kiv.data, "kiv.d8a"), "ab") as f:
            for i in range(events):
                f.write(record(f"Event {i:05d}", month=1 + i % 12, day=1 + i % 28, year=2027 if i % 3 else 0,
                               early=i % 5, number=i + 1))
        code, _, err = kiv.setup(f"{proxy.root}bench/bench/", "bench")
        assert code == 0, err
        for name, args in ((f"first sync of {events} events", ("sync",)), ("sync with nothing changed", ("sync",))):
            r = timed(kiv, proxy, radicale, *args)
            print(f"{name}: wall {r['wall']:.2f} s, Kiv's CPU {r['cpu']:.2f} s, Radicale's CPU {r['server']:.2f} s, "
                  f"{r['requests']} requests\n  {r['report']}")
    finally:
        proxy.close()
        kiv.remove()
        radicale.remove()


if __name__ == "__main__":
    main()
