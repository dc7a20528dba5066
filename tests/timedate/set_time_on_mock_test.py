#!/usr/bin/python3
"""Kiv sets the date through a real D-Bus: a private bus started here, with a mock of the
system's time service (org.freedesktop.timedate1) on it, and Kiv pointed at that bus by
KIV_TIME_BUS. The set-date dialog is driven by a script on the script backend, on the
real clock (no KIV_CLOCK): the mock records the call and never touches the clock.

    set_time_on_mock_test.py KIV_PROGRAM

Exits 77 (skipped) only where dbus-daemon cannot start.
"""

import datetime
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import dbus
import dbusmock

KIV = None
SKIPPED = 77

MAIN_IFACE = 'org.freedesktop.timedate1'
TARGET = datetime.date(2030, 6, 15)

SET_SCRIPT = '''command 13
dialog DLG_ENTERDATE
type 501 "6"
type 502 "15"
type 503 "2030"
click 1
close
message "Date Kiv" " System Date Was Changed\\r\\nDo You Really Want To Quit"
answer ok
'''

REFUSED_SCRIPT = '''command 13
dialog DLG_ENTERDATE
type 501 "6"
type 502 "15"
type 503 "2030"
click 1
message "System Date NOT Changed" "{text}" icon exclamation
answer ok
expect 503 "2030"
click 2
close
'''


def event_file_header():
    record = bytearray(61)
    record[0] = ord('7')
    record[47:49] = b'\xff\xff'
    return bytes(record)


class SetTimeOnMock(dbusmock.DBusTestCase):
    @classmethod
    def setUpClass(cls):
        cls.start_system_bus()
        cls.address = os.environ['DBUS_SYSTEM_BUS_ADDRESS']
        cls.dbus_con = cls.get_dbus(system_bus=True)

    def setUp(self):
        self.mock_process, self.mock_object = self.spawn_server_template(
            'timedated', {'NTP': False}, stdout=subprocess.DEVNULL)
        self.mock = dbus.Interface(self.mock_object, dbusmock.MOCK_IFACE)

    def tearDown(self):
        self.mock_process.terminate()
        self.mock_process.wait()

    def run_kiv(self, script, bus=None, extra_env=None):
        """Runs Kiv on the script; the transcript's lines."""
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, 'kiv.d8a'), 'wb') as f:
                f.write(event_file_header())
            with open(os.path.join(folder, 'kiv.sav'), 'wb') as f:
                f.write(event_file_header())
            with open(os.path.join(folder, 'kiv.ini'), 'w') as f:
                f.write('[kiv]\nNotice=NoNotice\n')
            with open(os.path.join(folder, 'script.kiv'), 'w') as f:
                f.write(script)
            env = {k: v for k, v in os.environ.items()
                   if k not in ('DBUS_SYSTEM_BUS_ADDRESS', 'KIV_CLOCK', 'KIV_DESKTOP')}
            env.update({
                'KIV_UI': 'script',
                'KIV_SCRIPT': os.path.join(folder, 'script.kiv'),
                'KIV_TRANSCRIPT': os.path.join(folder, 'transcript.txt'),
                'KIV_INI': os.path.join(folder, 'kiv.ini'),
                'KIV_TIME_BUS': self.address if bus is None else bus,
                'HOME': folder,
                'KIV_DATA_DIR': folder,
                'XDG_CONFIG_HOME': folder,
                'TZ': 'UTC',
            })
            env.update(extra_env or {})
            done = subprocess.run([KIV], cwd=folder, env=env, timeout=60,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            with open(os.path.join(folder, 'transcript.txt')) as f:
                lines = f.read().splitlines()
            self.assertEqual(done.returncode, 0, '\n'.join(lines) + done.stdout.decode())
            return lines

    def refuse_with(self, name, message):
        self.mock.AddMethod(MAIN_IFACE, 'SetTime', 'xbb', '',
                            f'raise dbus.exceptions.DBusException({message!r}, name={name!r})')

    def test_set_time_moves_by_whole_days_relative_and_interactive(self):
        before = datetime.datetime.now(datetime.timezone.utc).date()
        lines = self.run_kiv(SET_SCRIPT)
        after = datetime.datetime.now(datetime.timezone.utc).date()
        self.assertIn('setdate 2030-06-15 set', lines)
        calls = self.mock.GetMethodCalls('SetTime')
        self.assertEqual(len(calls), 1)
        usec, relative, interactive = calls[0][1]
        # In UTC the same time of day on another date is a whole number of days away.
        expected = {(TARGET - day).days * 86400 * 1000000 for day in (before, after)}
        self.assertIn(int(usec), expected)
        self.assertTrue(relative)
        self.assertTrue(interactive)

    def test_an_answer_slower_than_the_buses_default_time_out_is_waited_for(self):
        # A password prompt takes longer than sd-bus waits by default (here made 1 s).
        self.mock.AddMethod(MAIN_IFACE, 'SetTime', 'xbb', '', 'import time; time.sleep(2)')
        lines = self.run_kiv(SET_SCRIPT, extra_env={'SYSTEMD_BUS_TIMEOUT': '1'})
        self.assertIn('setdate 2030-06-15 set', lines)

    def test_the_desktop_backend_waits_for_a_slow_answer_too(self):
        # The wait runs the desktop backend's message pump; the answer still arrives.
        self.mock.AddMethod(MAIN_IFACE, 'SetTime', 'xbb', '', 'import time; time.sleep(1)')
        runtime = tempfile.mkdtemp()
        os.chmod(runtime, 0o700)
        lines = self.run_kiv(SET_SCRIPT, extra_env={'KIV_UI': 'qt', 'QT_QPA_PLATFORM': 'offscreen',
                                                    'XDG_RUNTIME_DIR': runtime})
        shutil.rmtree(runtime)
        self.assertIn('setdate 2030-06-15 set', lines)
        self.assertEqual(len(self.mock.GetMethodCalls('SetTime')), 1)

    def test_refusals_are_told_by_their_error_names(self):
        cases = [
            ('org.freedesktop.timedate1.AutomaticTimeSyncEnabled', 'Automatic time synchronization is enabled',
             'The System Clock Is Set Automatically From The Network',
             'automatic "Automatic time synchronization is enabled"'),
            ('org.freedesktop.DBus.Error.AccessDenied', 'Permission denied',
             'You Are Not Allowed To Set The System Date', 'denied "Permission denied"'),
            ('org.freedesktop.DBus.Error.InteractiveAuthorizationRequired', 'Interactive authentication required.',
             'You Are Not Allowed To Set The System Date', 'denied "Interactive authentication required."'),
            ('org.freedesktop.DBus.Error.InvalidArgs', 'Invalid absolute time',
             'The Time Service Did Not Set The Date:\\r\\nInvalid absolute time', 'failed "Invalid absolute time"'),
        ]
        for name, message, text, word in cases:
            with self.subTest(name=name):
                self.refuse_with(name, message)
                lines = self.run_kiv(REFUSED_SCRIPT.format(text=text))
                self.assertIn('setdate 2030-06-15 refused ' + word, lines)

    def test_a_bus_without_the_service_or_no_bus_at_all_is_a_missing_service(self):
        self.tearDown()
        self.setUp = lambda: None
        text = "The System's Time Service Could Not Be Reached"
        for bus in (self.address, 'unix:path=/nonexistent/kiv-test-bus'):
            with self.subTest(bus=bus):
                lines = self.run_kiv(REFUSED_SCRIPT.format(text=text), bus=bus)
                self.assertTrue(any(l.startswith('setdate 2030-06-15 refused missing') for l in lines), lines)
        # tearDown runs again: give it a process that has ended.
        self.mock_process = subprocess.Popen(['true'])


def main():
    global KIV
    if len(sys.argv) != 2:
        print('usage: set_time_on_mock_test.py KIV_PROGRAM', file=sys.stderr)
        return 2
    KIV = os.path.abspath(sys.argv[1])
    try:
        SetTimeOnMock.setUpClass()
    except Exception as error:  # no dbus-daemon, or it cannot start here
        print(f'skipped: dbus-daemon cannot start: {error}')
        return SKIPPED
    SetTimeOnMock.setUpClass = classmethod(lambda cls: None)
    # The class's teardown stops the bus.
    result = unittest.main(argv=[sys.argv[0], '-v'], exit=False).result
    return 0 if result.wasSuccessful() else 1


if __name__ == '__main__':
    sys.exit(main())
