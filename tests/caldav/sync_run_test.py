"""kiv sync as a whole process against a Radicale of the test's own, with python3-caldav as a
second device on the same calendar.

    sync_run_test.py KIV [unittest arguments]
"""

import os
import struct
import subprocess
import sys
import time
import unittest
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from forwarding_proxy import ForwardingProxy  # noqa: E402
from radicale_server import (RECORD, KivHome, Radicale, device, free_port, header_record,  # noqa: E402
                             make_calendar, record)

KIV = None
USER = "alice@example.org"
PASSWORD = "Pw-" + uuid.uuid4().hex
COUNTS = "Sync: {} sent, {} received, {} changed there, {} changed here, {} deleted there, {} deleted here, {} conflicts"


def counts(*n):
    return COUNTS.format(*n)


NOTHING = counts(0, 0, 0, 0, 0, 0, 0)


def vevent(uid, summary, start, extra=""):
    value = f"DTSTART;VALUE=DATE:{start}" if len(start) == 8 else f"DTSTART:{start}"
    return ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Second device//EN\r\nBEGIN:VEVENT\r\n"
            f"UID:{uid}\r\nDTSTAMP:20261201T000000Z\r\n{value}\r\nSUMMARY:{summary}\r\n{extra}"
            "END:VEVENT\r\nEND:VCALENDAR\r\n")


def summaries(calendar):
    import icalendar
    out = []
    for e in calendar.events():
        for c in icalendar.Calendar.from_ical(e.data).walk("VEVENT"):
            if "RECURRENCE-ID" not in c:
                out.append(str(c.get("SUMMARY")))
    return sorted(out)


def server_event(calendar, summary):
    import icalendar
    for e in calendar.events():
        for c in icalendar.Calendar.from_ical(e.data).walk("VEVENT"):
            if str(c.get("SUMMARY")) == summary:
                return e, c
    raise AssertionError(f"no event {summary!r} on the server: {summaries(calendar)}")


def edit_server_summary(calendar, summary, new):
    e, _ = server_event(calendar, summary)
    e.data = e.data.replace(f"SUMMARY:{summary}", f"SUMMARY:{new}")
    e.save()


class SyncCase(unittest.TestCase):
    server = None

    @classmethod
    def setUpClass(cls):
        cls.server = Radicale({USER: PASSWORD, "bob": "bob-" + PASSWORD})
        cls.server.start()

    @classmethod
    def tearDownClass(cls):
        cls.server.remove()

    def setUp(self):
        # Every case its own calendar, named with a blank as a user would.
        self.cal_id = "cal " + uuid.uuid4().hex[:8]
        self.calendar = make_calendar(self.server, USER, self.cal_id)
        self.kiv = KivHome(KIV, PASSWORD)
        self.addCleanup(self.kiv.remove)
        self.url = f"{self.server.root}{USER}/{self.cal_id}/"

    def set_up_sync(self, url=None):
        code, _, err = self.kiv.setup(url or self.url, USER)
        self.assertEqual(code, 0, err)
        return err

    def sync(self, *args, expect=0):
        code, out, err = self.kiv.run("sync", *args)
        self.assertEqual(code, expect, err)
        self.assertNotIn(PASSWORD, out + err)
        return err

    def notices(self):
        return sorted(e["notice"] for e in self.kiv.events())

    def write_record(self, n, notice, month=0, day=0, year=0, early=0, inuse=1):
        path = os.path.join(self.kiv.data, "kiv.d8a")
        with open(path, "r+b") as f:
            f.seek(n * RECORD)
            f.write(record(notice, month, day, year, early, inuse=inuse, number=n))

    def record_of(self, notice):
        for e in self.kiv.events():
            if e["notice"] == notice:
                return e
        raise AssertionError(f"no event {notice!r} in Kiv: {self.notices()}")


class FirstSync(SyncCase):
    def test_into_an_empty_calendar_then_nothing_to_do(self):
        self.kiv.add("Anna's birthday", month=3, day=14)
        self.kiv.add("Dentist", month=5, day=2, year=2027, early=3)
        self.kiv.add("Rent", day=1)
        err = self.set_up_sync()
        self.assertIn(f"set up with the calendar {self.server.root}{USER}/{self.cal_id.replace(' ', '%20')}/", err)
        self.assertIn(counts(3, 0, 0, 0, 0, 0, 0), self.sync())
        self.assertEqual(summaries(self.calendar), ["Anna's birthday", "Dentist", "Rent"])
        _, dentist = server_event(self.calendar, "Dentist")
        self.assertEqual(str(dentist.walk("VALARM")[0]["TRIGGER"].to_ical(), "ascii"), "-P2D")
        self.assertIn(NOTHING, self.sync())
        self.assertEqual(len(self.calendar.events()), 3)

    def test_both_sides_full_pair_their_equal_events(self):
        self.kiv.add("Dentist", month=5, day=2, year=2027)
        self.kiv.add("Anna's birthday", month=3, day=14)
        self.kiv.add("Only in Kiv", month=7, day=1, year=2027)
        self.calendar.save_event(vevent("p1", "Dentist", "20270502"))
        self.calendar.save_event(vevent("p2", "Anna's birthday", "20000314", "RRULE:FREQ=YEARLY\r\n"))
        self.calendar.save_event(vevent("p3", "Only on the phone", "20270801"))
        self.set_up_sync()
        # Paired by dates and text, the phone's two events get the category Kiv's have.
        self.assertIn(counts(1, 1, 2, 0, 0, 0, 0), self.sync())
        _, dentist = server_event(self.calendar, "Dentist")
        self.assertEqual((str(dentist["UID"]), dentist["CATEGORIES"].to_ical()), ("p1", b"General/Misc."))
        expected = ["Anna's birthday", "Dentist", "Only in Kiv", "Only on the phone"]
        self.assertEqual(self.notices(), expected)
        self.assertEqual(summaries(self.calendar), expected)
        self.assertIn(NOTHING, self.sync())

    def test_dry_run_writes_nothing_on_either_side(self):
        self.kiv.add("Dentist", month=5, day=2, year=2027)
        self.calendar.save_event(vevent("p3", "Only on the phone", "20270801T120000Z"))
        self.set_up_sync()
        before = open(os.path.join(self.kiv.data, "kiv.d8a"), "rb").read()
        err = self.sync("--dry-run")
        self.assertIn(counts(1, 1, 0, 0, 0, 0, 0) + " (dry run: nothing was written)", err)
        self.assertIn('"Only on the phone": changed: its time of day was dropped: kept as 2027-08-01, from 12:00 local '
                      'time', err)
        self.assertEqual(open(os.path.join(self.kiv.data, "kiv.d8a"), "rb").read(), before)
        self.assertFalse(os.path.exists(os.path.join(self.kiv.data, "kiv.syn")))
        self.assertEqual(summaries(self.calendar), ["Only on the phone"])


class Changes(SyncCase):
    def test_added_edited_and_deleted_on_each_side_in_turn(self):
        self.set_up_sync()
        self.kiv.add("Kiv's event", month=5, day=2, year=2027)
        self.assertIn(counts(1, 0, 0, 0, 0, 0, 0), self.sync())
        self.calendar.save_event(vevent("phone-1", "Phone's event", "20270601"))
        self.assertIn(counts(0, 1, 0, 0, 0, 0, 0), self.sync())
        self.assertEqual(self.notices(), ["Kiv's event", "Phone's event"])

        kivs = self.record_of("Kiv's event")["n"]
        self.write_record(kivs, "Kiv's event, moved", 5, 3, 2027)
        edit_server_summary(self.calendar, "Phone's event", "Phone's event, renamed")
        self.assertIn(counts(0, 0, 1, 1, 0, 0, 0), self.sync())
        self.assertEqual(self.notices(), ["Kiv's event, moved", "Phone's event, renamed"])
        _, moved = server_event(self.calendar, "Kiv's event, moved")
        self.assertEqual(moved["DTSTART"].to_ical(), b"20270503")
        _, phone = server_event(self.calendar, "Phone's event, renamed")
        self.assertEqual(str(phone["UID"]), "phone-1")

        self.write_record(kivs, "", inuse=0)
        self.assertIn(counts(0, 0, 0, 0, 1, 0, 0), self.sync())
        self.assertEqual(summaries(self.calendar), ["Phone's event, renamed"])
        server_event(self.calendar, "Phone's event, renamed")[0].delete()
        self.assertIn(counts(0, 0, 0, 0, 0, 1, 0), self.sync())
        self.assertEqual(self.notices(), [])
        self.assertIn(NOTHING, self.sync())

    def test_a_new_event_in_a_freed_record_is_no_edit_of_the_deleted_one(self):
        self.set_up_sync()
        self.calendar.save_event(vevent("phone-9", "Phone's event", "20270601"))
        self.sync()
        n = self.record_of("Phone's event")["n"]
        code, _, err = self.kiv.run("delete", str(n), "--yes")
        self.assertEqual(code, 0, err)
        self.kiv.add("Unrelated", month=7, day=7, year=2027)
        self.assertEqual(self.record_of("Unrelated")["n"], n)
        self.assertIn(counts(1, 0, 0, 0, 1, 0, 0), self.sync())
        _, unrelated = server_event(self.calendar, "Unrelated")
        self.assertNotEqual(str(unrelated["UID"]), "phone-9")
        self.assertEqual(summaries(self.calendar), ["Unrelated"])

    def test_compression_between_two_syncs_keeps_every_pair(self):
        for name, day in (("First", 1), ("Second", 2), ("Third", 3)):
            self.kiv.add(name, month=5, day=day, year=2027)
        self.set_up_sync()
        self.sync()
        self.write_record(1, "", inuse=0)  # First deleted in Kiv
        script = os.path.join(self.kiv.folder, "compress.kiv")
        with open(script, "w") as f:
            f.write("answer ok\nanswer ok\ncommand 33\nanswer ok\nanswer ok\nclose\n")
        env = self.kiv.env()
        env.update(KIV_SCRIPT=script, KIV_TRANSCRIPT=os.path.join(self.kiv.folder, "transcript"))
        done = subprocess.run(self.kiv.argv(), env=env, capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, open(env["KIV_TRANSCRIPT"]).read())
        self.assertEqual([e["n"] for e in self.kiv.events()], [1, 2])
        # The window program's start sent First's deletion before the compression. Third is
        # now record 2; it is edited there, and only its object changes.
        self.assertEqual(summaries(self.calendar), ["Second", "Third"])
        self.write_record(2, "Third, renamed", 5, 3, 2027)
        self.assertIn(counts(0, 0, 1, 0, 0, 0, 0), self.sync())
        self.assertEqual(summaries(self.calendar), ["Second", "Third, renamed"])
        self.assertIn(NOTHING, self.sync())


class Conflicts(SyncCase):
    def synced(self, *names):
        self.set_up_sync()
        for day, name in enumerate(names, 1):
            self.kiv.add(name, month=5, day=day, year=2027)
        self.sync()

    def test_both_sides_changed_the_server_wins_and_kivs_goes_to_the_old_event_file(self):
        self.synced("Meeting")
        n = self.record_of("Meeting")["n"]
        self.write_record(n, "Meeting, Kiv's", 5, 1, 2027)
        edit_server_summary(self.calendar, "Meeting", "Meeting, phone's")
        err = self.sync()
        self.assertIn('"Meeting, Kiv\'s": conflict: changed in Kiv and on the server', err)
        self.assertIn(counts(0, 0, 0, 0, 0, 0, 1), err)
        self.assertEqual(self.notices(), ["Meeting, phone's"])
        self.assertEqual([e["notice"] for e in self.kiv.saved()], ["Meeting, Kiv's"])
        self.assertEqual(summaries(self.calendar), ["Meeting, phone's"])
        self.assertIn(NOTHING, self.sync())

    def test_a_deletion_against_a_change_keeps_the_changed_event(self):
        self.synced("Deleted in Kiv", "Deleted on the phone")
        self.write_record(self.record_of("Deleted in Kiv")["n"], "", inuse=0)
        edit_server_summary(self.calendar, "Deleted in Kiv", "Changed on the phone")
        self.write_record(self.record_of("Deleted on the phone")["n"], "Changed in Kiv", 5, 2, 2027)
        server_event(self.calendar, "Deleted on the phone")[0].delete()
        err = self.sync()
        self.assertIn(counts(0, 0, 0, 0, 0, 0, 2), err)
        self.assertIn("deleted in Kiv and changed on the server", err)
        self.assertIn("changed in Kiv and deleted on the server", err)
        self.assertEqual(self.notices(), ["Changed in Kiv", "Changed on the phone"])
        self.assertEqual(summaries(self.calendar), ["Changed in Kiv", "Changed on the phone"])
        self.assertIn(NOTHING, self.sync())

    def test_a_412_between_listing_and_write_is_decided_again(self):
        proxy = ForwardingProxy(self.server.port)
        self.addCleanup(proxy.close)
        self.set_up_sync(f"{proxy.root}{USER}/{self.cal_id}/")
        self.kiv.add("Meeting", month=5, day=1, year=2027)
        self.sync()
        self.write_record(self.record_of("Meeting")["n"], "Meeting, Kiv's", 5, 1, 2027)
        proxy.before = ("PUT", lambda path: edit_server_summary(self.calendar, "Meeting", "Meeting, phone's"))
        err = self.sync()
        self.assertIsNone(proxy.before)
        self.assertIn("conflict: changed in Kiv and on the server", err)
        self.assertEqual(summaries(self.calendar), ["Meeting, phone's"])
        self.assertEqual(self.notices(), ["Meeting, phone's"])
        self.assertEqual([e["notice"] for e in self.kiv.saved()], ["Meeting, Kiv's"])


class DeviceEvents(SyncCase):
    def test_an_event_of_another_calendar_edited_in_kiv_keeps_what_kiv_did_not_change(self):
        self.set_up_sync()
        self.calendar.save_event(vevent(
            "phone-7", "Team call", "20270110T093000Z",
            "DTEND:20270110T103000Z\r\nRRULE:FREQ=WEEKLY;BYDAY=SU\r\nDESCRIPTION:Bring the notes\r\n"
            "LOCATION:Room 4\r\nX-PHONE-COLOUR:blue\r\n"))
        err = self.sync()
        self.assertIn('kiv sync: "Team call": changed: its time of day was dropped: kept as 2027-01-10, from 09:30 local '
                      'time', err)
        self.assertIn(counts(0, 1, 0, 0, 0, 0, 0), err)
        n = self.record_of("Team call")["n"]
        self.write_record(n, "Team call with Anna", 1, 10, 2027)
        self.assertIn(counts(0, 0, 1, 0, 0, 0, 0), self.sync())
        _, c = server_event(self.calendar, "Team call with Anna")
        self.assertEqual(str(c["UID"]), "phone-7")
        self.assertEqual(str(c["DESCRIPTION"]), "Bring the notes")
        self.assertEqual(str(c["LOCATION"]), "Room 4")
        self.assertEqual(str(c["X-PHONE-COLOUR"]), "blue")
        self.assertEqual(c["DTSTART"].to_ical(), b"20270110T093000Z")
        self.assertEqual(c["RRULE"].to_ical(), b"FREQ=WEEKLY;BYDAY=SU")
        self.write_record(n, "Team call with Anna", 1, 12, 2027)
        self.sync()
        _, c = server_event(self.calendar, "Team call with Anna")
        self.assertEqual(c["DTSTART"].to_ical(), b"20270112T093000Z")
        self.assertEqual(c["DTEND"].to_ical(), b"20270112T103000Z")
        self.assertEqual(str(c["DESCRIPTION"]), "Bring the notes")
        self.assertIn(NOTHING, self.sync())


    def test_an_event_kiv_cannot_hold_is_said_once_and_left_alone(self):
        self.set_up_sync()
        self.calendar.save_event(vevent("lunar-1", "\u6625\u8282", "20270206"))
        err = self.sync()
        self.assertIn('kiv sync: "\u6625\u8282": skipped: its text has no character Kiv can keep', err)
        self.assertIn(NOTHING, err)
        self.assertNotIn("skipped", self.sync())
        self.assertEqual(self.notices(), [])
        self.assertEqual(len(self.calendar.events()), 1)


class LostState(SyncCase):
    def test_a_missing_or_damaged_state_matches_again_and_deletes_nothing(self):
        self.set_up_sync()
        for day, name in enumerate(("One", "Two", "Three"), 1):
            self.kiv.add(name, month=5, day=day, year=2027)
        self.sync()
        state = os.path.join(self.kiv.data, "kiv.syn")
        whole = open(state, "rb").read()
        for damage in (None, whole[: len(whole) // 2], b"garbage\n", whole.replace(b"entry\t1", b"entry\tx")):
            with self.subTest(damage=damage and damage[:20]):
                if damage is None:
                    os.remove(state)
                else:
                    open(state, "wb").write(damage)
                err = self.sync()
                if damage is not None:
                    self.assertIn("the sync state kiv.syn is damaged", err)
                self.assertIn(NOTHING, err)
                self.assertEqual(self.notices(), ["One", "Three", "Two"])
                self.assertEqual(summaries(self.calendar), ["One", "Three", "Two"])


class Failures(SyncCase):
    def test_failures_in_words(self):
        self.set_up_sync()
        self.kiv.add("Kept", month=5, day=2, year=2027)
        with open(self.kiv.password_file, "w") as f:
            f.write("wrong-" + PASSWORD + "\n")
        err = self.sync(expect=1)
        self.assertIn("kiv sync: the server refused the user name or password", err)
        self.assertNotIn("wrong-", err)
        with open(self.kiv.password_file, "w") as f:
            f.write(PASSWORD + "\n")
        ini = open(self.kiv.ini).read()
        with open(self.kiv.ini, "w") as f:
            f.write(ini.replace(self.cal_id.replace(" ", "%20"), "no-such-calendar"))
        err = self.sync(expect=1)
        self.assertIn(f"kiv sync: the calendar was not found at {self.server.root}{USER}/no-such-calendar/", err)
        with open(self.kiv.ini, "w") as f:
            f.write(ini.replace(str(self.server.port), str(free_port())))
        err = self.sync(expect=1)
        self.assertIn("kiv sync: the server is not reachable: ", err)
        # The server itself stopped, then back: the next sync does what was left.
        with open(self.kiv.ini, "w") as f:
            f.write(ini)
        self.server.stop()
        try:
            err = self.sync(expect=1)
            self.assertIn("kiv sync: the server is not reachable: ", err)
        finally:
            self.server.start()
        self.assertEqual(self.notices(), ["Kept"])
        self.assertIn(counts(1, 0, 0, 0, 0, 0, 0), self.sync())

    def test_the_password_is_never_written_or_shown(self):
        proxy = ForwardingProxy(self.server.port)
        self.addCleanup(proxy.close)
        self.set_up_sync(f"{proxy.root}{USER}/{self.cal_id}/")
        self.kiv.add("Secretive", month=5, day=2, year=2027)
        seen = []

        def scan_processes():
            for pid in os.listdir("/proc"):
                if pid.isdigit():
                    try:
                        seen.append(open(f"/proc/{pid}/cmdline", "rb").read())
                    except OSError:
                        pass

        proxy.hold = ("REPORT", 1.0, scan_processes)
        process = self.kiv.start("sync")
        out, err = process.communicate(timeout=60)
        self.assertEqual(process.returncode, 0, err)
        self.assertTrue(any(b"sync" in cmd and KIV.encode() in cmd for cmd in seen), "the sync was not seen running")
        for cmd in seen:
            self.assertNotIn(PASSWORD.encode(), cmd)
        for name in ("kiv.syn", "kiv.d8a"):
            self.assertNotIn(PASSWORD.encode(), open(os.path.join(self.kiv.data, name), "rb").read())
        self.assertNotIn(PASSWORD, open(self.kiv.ini).read())
        self.assertNotIn(PASSWORD, out + err)


class Https(SyncCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Radicale({USER: PASSWORD, "bob": "bob-" + PASSWORD}, tls=True)
        cls.server.start()

    def test_the_certificate_is_always_checked(self):
        code, _, err = self.kiv.setup(self.url, USER)
        self.assertEqual(code, 1, err)
        self.assertIn("the server is not reachable: ", err)
        self.assertIn("certificate", err)
        # The CA file named from the folder the command is given in.
        folder, name = os.path.split(self.server.certificate)
        done = subprocess.run(self.kiv.argv("sync", "--setup", self.url, "--user", USER, "--password-command",
                                            "cat " + self.kiv.password_file, "--ca-file", name),
                              env=self.kiv.env(), cwd=folder, capture_output=True, text=True, timeout=60)
        code, err = done.returncode, done.stderr
        self.assertEqual(code, 0, err)
        self.assertIn("CAFile=" + self.server.certificate, open(self.kiv.ini).read())
        self.assertNotIn("warning", err)
        self.kiv.add("Over TLS", month=5, day=2, year=2027)
        self.assertIn(counts(1, 0, 0, 0, 0, 0, 0), self.sync())
        self.assertEqual(summaries(self.calendar), ["Over TLS"])


class SecretService(SyncCase):
    """The password asked on a terminal by --setup and kept in a keyring daemon of the test's
    own, on a private session bus that starts nothing by itself."""

    def start_bus(self):
        config = os.path.join(self.kiv.folder, "bus.conf")
        with open(config, "w") as f:
            f.write(f"<busconfig><type>session</type><listen>unix:tmpdir={self.kiv.folder}</listen>"
                    '<policy context="default"><allow send_destination="*" eavesdrop="true"/>'
                    '<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>')
        bus = subprocess.Popen(["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(lambda: (bus.terminate(), bus.wait()))
        self.env = self.kiv.env()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()

    def start_keyring(self):
        keyring = subprocess.Popen(["gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"],
                                   stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   env=self.env)
        keyring.stdin.write(b"keyring-password")
        keyring.stdin.close()
        self.addCleanup(lambda: (keyring.terminate(), keyring.wait()))
        for _ in range(100):
            owner = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                                    "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"],
                                   env=self.env, capture_output=True, text=True)
            if "boolean true" in owner.stdout:
                return
            time.sleep(0.05)
        self.fail("the keyring daemon did not start")

    def setup_on_a_terminal(self, password):
        import pty
        pid, fd = pty.fork()
        if pid == 0:
            os.execve(KIV, self.kiv.argv("sync", "--setup", self.url, "--user", USER), self.env)
        out = b""
        while True:
            try:
                chunk = os.read(fd, 1024)
            except OSError:
                break
            if not chunk:
                break
            out += chunk
            if out.endswith(b": ") and b"Password for" in out and password:
                os.write(fd, password.encode() + b"\n")
                password = None
        _, status = os.waitpid(pid, 0)
        return os.waitstatus_to_exitcode(status), out.decode()

    def run_kiv(self, *args):
        p = subprocess.run(self.kiv.argv(*args), env=self.env, capture_output=True, text=True, timeout=60)
        return p.returncode, p.stderr

    def test_the_password_asked_once_is_kept_in_the_secret_service(self):
        self.start_bus()
        self.start_keyring()
        code, out = self.setup_on_a_terminal(PASSWORD)
        self.assertEqual(code, 0, out)
        self.assertIn(f"Password for {USER} at {self.server.root[:-1]}: ", out)
        self.assertNotIn(PASSWORD, out)
        self.kiv.add("Kept in the keyring", month=5, day=2, year=2027)
        code, err = self.run_kiv("sync")
        self.assertEqual(code, 0, err)
        self.assertIn(counts(1, 0, 0, 0, 0, 0, 0), err)
        for path in (self.kiv.ini, os.path.join(self.kiv.data, "kiv.syn")):
            self.assertNotIn(PASSWORD, open(path).read())
        self.assertIn("PasswordCommand=\n", open(self.kiv.ini).read())

    def test_without_a_secret_service_the_sync_says_so(self):
        self.start_bus()
        self.start_keyring()
        code, out = self.setup_on_a_terminal(PASSWORD)
        self.assertEqual(code, 0, out)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(self.kiv.folder, "no-bus")
        code, err = self.run_kiv("sync")
        self.assertEqual(code, 1, err)
        self.assertIn("kiv sync: the password could not be read from the Secret Service: ", err)


class BeforeTheDay(SyncCase):
    """The window program's start syncs before today's check reads the event file."""

    SCRIPT = ("dialog DLG_SHOWDATE\nexpect 204 \"Phone's today\"\nclick 221\n"
              'message "Date Kiv" "No Tickler Events Located" icon information buttons ok\nanswer ok\nclose\n')

    def start_window_program(self):
        script = os.path.join(self.kiv.folder, "start.kiv")
        with open(script, "w") as f:
            f.write(self.SCRIPT)
        env = self.kiv.env()
        env.update(KIV_SCRIPT=script, KIV_TRANSCRIPT=os.path.join(self.kiv.folder, "transcript"))
        done = subprocess.run(self.kiv.argv(), env=env, capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, open(env["KIV_TRANSCRIPT"]).read())
        self.assertNotIn(PASSWORD, done.stdout + done.stderr)
        return done.stderr

    def test_the_start_takes_the_servers_events_before_todays_check(self):
        self.set_up_sync()
        self.calendar.save_event(vevent("phone-today", "Phone's today", "20270101"))
        self.assertEqual(self.start_window_program(), "")
        self.assertEqual(self.notices(), ["Phone's today"])

    def test_offline_the_start_says_so_in_one_line_and_checks_the_day(self):
        self.set_up_sync()
        self.calendar.save_event(vevent("phone-today", "Phone's today", "20270101"))
        self.sync()
        self.server.stop()
        try:
            err = self.start_window_program()
        finally:
            self.server.start()
        self.assertEqual(len(err.splitlines()), 1, err)
        self.assertTrue(err.startswith("kiv sync: the server is not reachable: "), err)


class SetUp(SyncCase):
    def test_a_server_or_principal_url_finds_the_one_calendar(self):
        make_calendar(self.server, "bob", "only")
        bob = KivHome(KIV, "bob-" + PASSWORD)
        self.addCleanup(bob.remove)
        for url in (self.server.root, self.server.root + "bob/"):
            code, _, err = bob.setup(url, "bob")
            self.assertEqual(code, 0, err)
            self.assertIn(f"set up with the calendar {self.server.root}bob/only/", err)

    def test_several_calendars_are_listed_and_another_kind_is_refused(self):
        # alice has a calendar for every case of this class by now.
        code, _, err = self.kiv.setup(self.server.root, USER)
        self.assertEqual(code, 2, err)
        self.assertIn("the user has several calendars", err)
        self.assertIn(self.url.replace(" ", "%20"), err)
        make_calendar(self.server, USER, "tasks", components=("VTODO",))
        code, _, err = self.kiv.setup(f"{self.server.root}{USER}/tasks/", USER)
        self.assertEqual(code, 1, err)
        self.assertIn("is a calendar that holds no events", err)
        client = device(self.server, USER)
        client.request(f"{self.server.root}{USER}/contacts/", "MKCOL",
                       '<?xml version="1.0"?><mkcol xmlns="DAV:" xmlns:CR="urn:ietf:params:xml:ns:carddav"><set><prop>'
                       "<resourcetype><collection/><CR:addressbook/></resourcetype></prop></set></mkcol>")
        code, _, err = self.kiv.setup(f"{self.server.root}{USER}/contacts/", USER)
        self.assertEqual(code, 1, err)
        self.assertIn("is an address book, not a calendar", err)
        self.assertFalse(os.path.exists(self.kiv.ini))

    def test_wrong_arguments_exit_2(self):
        for args in (["--setup", "ftp://x/"], ["--setup", self.url], ["--user", "x"], ["extra"]):
            code, _, err = self.kiv.run("sync", *args)
            self.assertEqual(code, 2, (args, err))


if __name__ == "__main__":
    KIV = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2, warnings="ignore")
