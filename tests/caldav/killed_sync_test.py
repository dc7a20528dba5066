"""kill -9 of kiv sync at random moments, over many runs against 500 events with changes on
both sides between them: after the next whole sync both sides hold the same events, each
once, and nothing either side had is lost.

    killed_sync_test.py KIV [ROUNDS]
"""

import os
import random
import signal
import sys
import time
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from radicale_server import RECORD, KivHome, Radicale, make_calendar, record  # noqa: E402
from sync_run_test import summaries, vevent  # noqa: E402

USER = "carol@example.org"
PASSWORD = "Pw-" + uuid.uuid4().hex


def main():
    kiv_program = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    seed = int(os.environ.get("KIV_TEST_SEED", time.time() * 1000 + os.getpid()))
    print("seed", seed)
    rng = random.Random(seed)
    server = Radicale({USER: PASSWORD})
    server.start()
    kiv = KivHome(kiv_program, PASSWORD)
    try:
        calendar = make_calendar(server, USER, "killed syncs")
        code, _, err = kiv.setup(f"{server.root}{USER}/killed syncs/", USER)
        assert code == 0, err
        # What each side should end with: the events' texts by who made them.
        expected = {}
        with open(os.path.join(kiv.data, "kiv.d8a"), "ab") as f:
            for i in range(500):
                notice = f"K{i:04d}"
                f.write(record(notice, month=1 + i % 12, day=1 + i % 28, year=2027, number=i + 1))
                expected[notice] = notice
        phone_next = 0
        kiv_next = 500
        for round_number in range(rounds):
            process = kiv.start("sync")
            time.sleep(rng.uniform(0.05, 2.5))
            process.send_signal(signal.SIGKILL)
            process.communicate()
            # Kiv's changes: new events, and edits and deletions of its own events.
            events = kiv.events()
            own = [e for e in events if e["notice"].startswith("K")]
            for e in rng.sample(own, min(4, len(own))):
                new = e["notice"].split(" ")[0] + f" r{round_number}"
                write(kiv, e["n"], record(new, e["month"], e["day"], e["year"], number=e["n"]))
                expected[e["notice"].split(" ")[0]] = new
            for e in rng.sample([e for e in own if expected.get(e["notice"].split(" ")[0]) == e["notice"]], 2):
                mark_freed(kiv, e["n"])
                write(kiv, e["n"], record("", inuse=0, year=-1, number=e["n"]))
                del expected[e["notice"].split(" ")[0]]
            for _ in range(3):
                notice = f"K{kiv_next:04d}"
                kiv_next += 1
                kiv.add(notice, month=3, day=4, year=2027)
                expected[notice] = notice
            # The phone's: the same on its own events.
            for _ in range(3):
                notice = f"P{phone_next:04d}"
                phone_next += 1
                calendar.save_event(vevent(f"phone-{notice}", notice, "20270601"))
                expected[notice] = notice
            phones = [e for e in calendar.events() if "SUMMARY:P" in e.data]
            for e in rng.sample(phones, min(3, len(phones))):
                summary = e.data.split("SUMMARY:")[1].split("\r\n")[0].split("\n")[0]
                key = summary.split(" ")[0]
                if rng.random() < 0.5:
                    e.delete()
                    expected.pop(key, None)
                else:
                    new = f"{key} r{round_number}"
                    e.data = e.data.replace(f"SUMMARY:{summary}", f"SUMMARY:{new}")
                    e.save()
                    expected[key] = new
        code, _, err = kiv.run("sync")
        assert code == 0, err
        code, _, err = kiv.run("sync")
        assert code == 0 and "Sync: 0 sent, 0 received, 0 changed there, 0 changed here, 0 deleted there, " \
            "0 deleted here, 0 conflicts" in err, err
        want = sorted(expected.values())
        here = sorted(e["notice"] for e in kiv.events())
        there = summaries(calendar)
        report(here, want, "Kiv")
        report(there, want, "the server")
        print(f"{rounds} killed syncs, {len(want)} events on both sides")
    finally:
        kiv.remove()
        server.remove()


def mark_freed(kiv, n):
    """What Kiv's own deletion tells the sync state before it clears the record."""
    path = os.path.join(kiv.data, "kiv.syn")
    if not os.path.exists(path):
        return
    lines = open(path).read().split("\n")
    for i, line in enumerate(lines):
        fields = line.split("\t")
        if fields[0] == "entry" and fields[1] == str(n):
            fields[1] = "0"
            lines[i] = "\t".join(fields)
    with open(path + ".new", "w") as f:
        f.write("\n".join(lines))
    os.replace(path + ".new", path)


def write(kiv, n, data):
    with open(os.path.join(kiv.data, "kiv.d8a"), "r+b") as f:
        f.seek(n * RECORD)
        f.write(data)


def report(got, want, side):
    if got != want:
        from collections import Counter
        g, w = Counter(got), Counter(want)
        raise SystemExit(f"FAIL on {side}: missing {sorted((w - g).elements())[:20]}, "
                         f"extra {sorted((g - w).elements())[:20]}")


if __name__ == "__main__":
    main()
