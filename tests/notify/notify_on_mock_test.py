#!/usr/bin/python3
"""Kiv's day notification through a real D-Bus: a private session bus started here, with
python3-dbusmock's notification daemon on it, and Kiv pointed at that bus by
KIV_NOTIFY_BUS. `kiv notify` and the window program (script backend, fake clock) are run
as processes; the mock records each Notify call.

    notify_on_mock_test.py KIV_PROGRAM

Exits 77 (skipped) only where dbus-daemon cannot start.
"""

import os
import subprocess
import sys
import tempfile
import time
import unittest

import dbus
import dbusmock

KIV = None
SKIPPED = 77

IFACE = 'org.freedesktop.Notifications'
ALL_CAPS = 'actions body body-markup'
TODAY = '2027-03-10 08:00'  # a Wednesday

# The window program's answers to today's check on 2027-03-10: two events, one tickler.
CHECK_STEPS = '''dialog DLG_SHOWDATE
click 221
dialog DLG_SHOWDATE
click 221
dialog DLG_ONETICKLER
expect 911 "Water the plants"
click 2
'''


def event_file_header():
    record = bytearray(61)
    record[0] = ord('7')
    record[47:49] = b'\xff\xff'
    return bytes(record)


def tickler(text, weekday):
    record = bytearray(33)
    record[:len(text)] = text.encode('cp1252')
    record[31] = weekday
    return bytes(record)


class NotifyOnMock(dbusmock.DBusTestCase):
    @classmethod
    def setUpClass(cls):
        cls.start_session_bus()
        cls.address = os.environ['DBUS_SESSION_BUS_ADDRESS']
        cls.dbus_con = cls.get_dbus(system_bus=False)

    def setUp(self):
        self.mock_process = None
        self.work = tempfile.TemporaryDirectory()
        self.folder = os.path.join(self.work.name, 'data')
        self.runtime = os.path.join(self.work.name, 'runtime')
        os.mkdir(self.runtime, 0o700)
        os.mkdir(self.folder)
        with open(os.path.join(self.folder, 'kiv.d8a'), 'wb') as f:
            f.write(event_file_header())
        with open(os.path.join(self.folder, 'kiv.tic'), 'wb') as f:
            f.write(tickler('Water the plants', 3))
        # No "nothing found" messages: the scripts answer only the check's own dialogs.
        with open(os.path.join(self.work.name, 'kiv.ini'), 'w') as f:
            f.write('[kiv]\nNotice=NoNotice\n')
        self.kiv_ok(['add', '--notice', 'Rent & <bills>', '--month', '3', '--day', '10',
                     '--category', 'bill', '--priority', '5'])
        self.kiv_ok(['add', '--notice', "Anna's birthday", '--month', '3', '--day', '13',
                     '--early', '5', '--category', 'birthday', '--priority', '3'])

    def tearDown(self):
        self.stop_mock()
        self.work.cleanup()

    def start_mock(self, caps=ALL_CAPS, show_at_once=False):
        self.mock_process, obj = self.spawn_server_template(
            'notification_daemon', {'capabilities': caps}, stdout=subprocess.DEVNULL)
        self.mock = dbus.Interface(obj, dbusmock.MOCK_IFACE)
        if show_at_once:
            # A user who clicks "Show" the moment the notification appears.
            self.mock.AddMethod(IFACE, 'Notify', 'susssasa{sv}i', 'u',
                                'ret = self.next_id\nself.next_id += 1\n'
                                f'self.EmitSignal("{IFACE}", "ActionInvoked", "us", [ret, "show"])')

    def stop_mock(self):
        if self.mock_process:
            self.mock_process.terminate()
            self.mock_process.wait()
            self.mock_process = None

    def environment(self, clock=TODAY, extra=None):
        env = {k: v for k, v in os.environ.items() if not k.startswith('KIV_')}
        env.update({'HOME': self.work.name, 'XDG_CONFIG_HOME': os.path.join(self.work.name, 'config'),
                    'XDG_DATA_HOME': os.path.join(self.work.name, 'share'), 'XDG_RUNTIME_DIR': self.runtime,
                    'KIV_INI': os.path.join(self.work.name, 'kiv.ini'), 'KIV_CLOCK': clock,
                    'KIV_NOTIFY_BUS': self.address})
        env.update(extra or {})
        return env

    def kiv(self, args, **kw):
        return subprocess.run([KIV, '--data-dir=' + self.folder] + args, env=self.environment(**kw),
                              capture_output=True, text=True, timeout=60)

    def kiv_ok(self, args, **kw):
        done = self.kiv(args, **kw)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done

    def window_program(self, script, clock):
        """Runs the window program on the script; its transcript."""
        path = os.path.join(self.work.name, 'script.kiv')
        transcript = os.path.join(self.work.name, 'transcript.txt')
        with open(path, 'w') as f:
            f.write(script)
        done = self.kiv([], clock=clock, extra={'KIV_UI': 'script', 'KIV_SCRIPT': path,
                                                'KIV_TRANSCRIPT': transcript})
        with open(transcript) as f:
            lines = f.read().splitlines()
        self.assertEqual(done.returncode, 0, '\n'.join(lines[-5:]) + done.stderr)
        return lines

    def notify_calls(self):
        """Each Notify call's arguments, in order."""
        return [args for _, args in self.mock.GetMethodCalls('Notify')]

    def announced_day(self):
        path = os.path.join(self.folder, 'kiv.ntf')
        if not os.path.exists(path):
            return None
        with open(path) as f:
            return f.read().strip()

    # ---- kiv notify

    def test_notify_sends_the_days_events_and_ticklers_once(self):
        self.start_mock()
        self.kiv_ok(['notify', '--wait', '0'])
        calls = self.notify_calls()
        self.assertEqual(len(calls), 1)
        app, replaces, icon, summary, body, actions, hints, timeout = calls[0]
        self.assertEqual(app, 'Kiv')
        self.assertEqual(replaces, 0)
        self.assertEqual(icon, 'io.github.kiv.Kiv-bill')  # the category of the priority-5 event
        self.assertEqual(summary, 'Kiv: 2 events today and 1 tickler')
        self.assertEqual(body.split('\n'), ['today: Rent &amp; &lt;bills&gt;',
                                            "in 3 days: Anna's birthday",
                                            'Water the plants'])
        self.assertEqual(list(actions), ['show', 'Show', 'dismiss', 'Dismiss'])
        self.assertEqual(hints['urgency'], dbus.Byte(2))
        self.assertEqual(hints['desktop-entry'], 'io.github.kiv.Kiv')
        self.assertEqual(timeout, -1)
        self.assertEqual(self.announced_day(), '2027-03-10')

        again = self.kiv_ok(['notify', '--wait', '0'])
        self.assertIn('announced already', again.stdout)
        self.assertEqual(len(self.notify_calls()), 1)

    def test_two_notify_at_once_send_one(self):
        self.start_mock()
        env = self.environment()
        runs = [subprocess.Popen([KIV, '--data-dir=' + self.folder, 'notify', '--wait', '0'], env=env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE) for _ in range(4)]
        for run in runs:
            self.assertEqual(run.wait(timeout=60), 0, run.stderr.read())
        self.assertEqual(len(self.notify_calls()), 1)

    def test_a_service_without_actions_or_markup_gets_plain_text(self):
        self.start_mock(caps='body')
        self.kiv_ok(['notify'])  # no actions: nothing to wait for
        _, _, _, _, body, actions, _, _ = self.notify_calls()[0]
        self.assertEqual(body.split('\n')[0], 'today: Rent & <bills>')
        self.assertEqual(list(actions), [])

    def test_urgency_and_icon_follow_the_highest_priority_shown(self):
        self.start_mock()
        # On 2027-03-12 only the birthday (priority 3) is pending; no tickler on a Friday.
        self.kiv_ok(['notify', '--wait', '0'], clock='2027-03-12 08:00')
        _, _, icon, summary, body, _, hints, _ = self.notify_calls()[0]
        self.assertEqual(summary, 'Kiv: 1 event today')
        self.assertEqual(body, "in 1 day: Anna's birthday")
        self.assertEqual(icon, 'io.github.kiv.Kiv-birthday')
        self.assertEqual(hints['urgency'], dbus.Byte(1))

    def test_a_day_with_nothing_to_say_sends_nothing(self):
        self.start_mock()
        done = self.kiv_ok(['notify'], clock='2027-03-01 08:00')  # a Monday, nothing near
        self.assertIn('Nothing is due', done.stdout)
        self.assertEqual(self.notify_calls(), [])

    def test_no_service_is_said_and_leaves_the_day_for_the_next_try(self):
        done = self.kiv(['notify'])  # the bus runs, nothing owns the name
        self.assertEqual(done.returncode, 1)
        self.assertIn('kiv notify: no notification service', done.stderr)
        done = self.kiv(['notify'], extra={'KIV_NOTIFY_BUS': 'unix:path=' + os.path.join(self.runtime, 'none')})
        self.assertEqual(done.returncode, 1)
        self.assertIn('kiv notify:', done.stderr)
        self.assertIsNone(self.announced_day())
        self.start_mock()
        self.kiv_ok(['notify', '--wait', '0'])
        self.assertEqual(len(self.notify_calls()), 1)

    def test_a_refusing_service_leaves_the_day_unannounced(self):
        self.start_mock()
        self.mock.AddMethod(IFACE, 'Notify', 'susssasa{sv}i', 'u',
                            'raise dbus.exceptions.DBusException("no", name="org.freedesktop.DBus.Error.Failed")')
        done = self.kiv(['notify'])
        self.assertEqual(done.returncode, 1)
        self.assertIn('refused', done.stderr)
        self.assertIsNone(self.announced_day())

    def test_show_on_the_notification_opens_todays_check(self):
        self.start_mock()
        script = os.path.join(self.work.name, 'check.kiv')
        transcript = os.path.join(self.work.name, 'check.txt')
        with open(script, 'w') as f:
            f.write(CHECK_STEPS + 'close\n')
        env = self.environment(extra={'KIV_UI': 'script', 'KIV_SCRIPT': script, 'KIV_TRANSCRIPT': transcript})
        run = subprocess.Popen([KIV, '--data-dir=' + self.folder, 'notify', '--wait', '30'], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        for _ in range(200):
            if self.notify_calls():
                break
            time.sleep(0.05)
        self.assertEqual(len(self.notify_calls()), 1)
        self.mock.EmitSignal(IFACE, 'ActionInvoked', 'us', [dbus.UInt32(1), 'show'])
        out, err = run.communicate(timeout=60)
        self.assertEqual(run.returncode, 0, err)
        with open(transcript) as f:
            lines = f.read().splitlines()
        self.assertIn('dialog DLG_ONETICKLER "Tickler"', lines)
        self.assertEqual(lines[-1], 'exit 0')
        # The window program started for the check does not announce the day again.
        self.assertEqual(len(self.notify_calls()), 1)

    def test_show_hands_the_check_to_the_running_window_program(self):
        self.start_mock()
        script = os.path.join(self.work.name, 'window.kiv')
        transcript = os.path.join(self.work.name, 'window.txt')
        # The window program runs since the evening before (its clock says so) and takes
        # the daily check's request.
        with open(script, 'w') as f:
            f.write('dialog DLG_SHOWDATE\nclick 221\nhandover 30s\ndialog DLG_SHOWDATE\nclick 221\nclose\n')
        window = subprocess.Popen([KIV, '--data-dir=' + self.folder],
                                  env=self.environment(clock='2027-03-09 23:59', extra={
                                      'KIV_UI': 'script', 'KIV_SCRIPT': script, 'KIV_TRANSCRIPT': transcript}),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        for _ in range(200):
            if self.notify_calls():
                break
            time.sleep(0.05)
        self.assertEqual(len(self.notify_calls()), 1)  # its own start-up announced the 9th
        notify = subprocess.Popen([KIV, '--data-dir=' + self.folder, 'notify', '--wait', '30'],
                                  env=self.environment(), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        for _ in range(200):
            if len(self.notify_calls()) == 2:
                break
            time.sleep(0.05)
        self.mock.EmitSignal(IFACE, 'ActionInvoked', 'us', [dbus.UInt32(2), 'show'])
        _, err = notify.communicate(timeout=60)
        self.assertEqual(notify.returncode, 0, err)
        _, err = window.communicate(timeout=60)
        with open(transcript) as f:
            lines = f.read().splitlines()
        self.assertEqual(window.returncode, 0, '\n'.join(lines[-3:]) + err)
        self.assertEqual(lines.count('dialog DLG_SHOWDATE "Event" system-modal'), 2)

    # ---- the window program

    def test_the_window_program_announces_each_new_day_once(self):
        self.start_mock()
        # 2027-03-09: the birthday is pending at start-up; midnight passes; then a resume
        # three days later (the clock jumps, no tick meanwhile), then a tick.
        lines = self.window_program('dialog DLG_SHOWDATE\nclick 221\n'
                                    'wait 2m\n'
                                    'timechange "2027-03-13 09:00"\nwait 15s\nclose\n', clock='2027-03-09 23:59')
        summaries = [call[3] for call in self.notify_calls()]
        self.assertEqual(summaries, ['Kiv: 1 event today',                  # start-up, 03-09
                                     'Kiv: 2 events today and 1 tickler',   # midnight, 03-10
                                     'Kiv: 1 event today'])                 # the resume, 03-13 only
        self.assertEqual(self.notify_calls()[2][4], "today: Anna's birthday")
        self.assertEqual(self.announced_day(), '2027-03-13')
        self.assertEqual(lines.count('dialog DLG_SHOWDATE "Event" system-modal'), 1)  # nothing opens by itself
        # A later start on the same day, and `kiv notify`, say nothing more.
        self.window_program('dialog DLG_SHOWDATE\nclick 221\nclose\n', clock='2027-03-13 10:00')
        self.kiv_ok(['notify'], clock='2027-03-13 11:00')
        self.assertEqual(len(self.notify_calls()), 3)

    def test_show_at_a_day_turn_runs_the_check_in_the_window(self):
        self.start_mock(show_at_once=True)
        # Nothing to say on 2027-03-08; at midnight the birthday comes within its notice,
        # the user clicks Show, and the window's check shows it.
        lines = self.window_program('wait 2m\nwait 1s\n'
                                    'dialog DLG_SHOWDATE\nexpect 204 "Anna\'s birthday"\nclick 221\nclose\n',
                                    clock='2027-03-08 23:59')
        self.assertEqual([call[3] for call in self.notify_calls()], ['Kiv: 1 event today'])
        self.assertEqual(lines[-1], 'exit 0')

    def test_show_while_a_dialog_is_open_waits_for_it_to_close(self):
        self.start_mock(show_at_once=True)
        # The user reads the About box over midnight: the check comes only after it closed.
        lines = self.window_program('command 5\ndialog DLG_ABOUT\nwait 2m\n'
                                    'dialog DLG_ABOUT\nclick 1\nwait 1s\n'
                                    'dialog DLG_SHOWDATE\nexpect 204 "Anna\'s birthday"\nclick 221\nclose\n',
                                    clock='2027-03-08 23:59')
        self.assertEqual(len(self.notify_calls()), 1)
        about_closed = lines.index('dialog DLG_ABOUT closed 1')
        self.assertGreater(lines.index('dialog DLG_SHOWDATE "Event" system-modal'), about_closed)

    def test_a_start_that_checks_and_quits_offers_no_actions(self):
        self.start_mock()
        with open(os.path.join(self.work.name, 'kiv.ini'), 'a') as f:
            f.write('Display=CheckThenQuit\n')
        self.window_program(CHECK_STEPS, clock=TODAY)
        calls = self.notify_calls()
        self.assertEqual(len(calls), 1)
        self.assertEqual(list(calls[0][5]), [])  # no one is there to answer "Show"

    def test_a_service_that_comes_later_gets_the_next_day(self):
        # No service at start-up: the 9th stays unannounced. The service comes while the
        # window program runs (a later start hands over meanwhile), and midnight brings the 10th.
        script = os.path.join(self.work.name, 'window.kiv')
        transcript = os.path.join(self.work.name, 'window.txt')
        with open(script, 'w') as f:
            f.write('dialog DLG_SHOWDATE\nclick 221\nhandover 30s\nwait 2m\nclose\n')
        window = subprocess.Popen([KIV, '--data-dir=' + self.folder],
                                  env=self.environment(clock='2027-03-09 23:59', extra={
                                      'KIV_UI': 'script', 'KIV_SCRIPT': script, 'KIV_TRANSCRIPT': transcript}),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        for _ in range(200):
            if os.path.exists(transcript) and 'dialog DLG_SHOWDATE closed 0' in open(transcript).read():
                break
            time.sleep(0.05)
        self.assertIsNone(self.announced_day())
        self.start_mock()
        later = self.kiv([], extra={'KIV_UI': 'script', 'KIV_SCRIPT': script})
        self.assertEqual(later.returncode, 0, later.stderr)
        _, err = window.communicate(timeout=60)
        self.assertEqual(window.returncode, 0, err)
        self.assertEqual([call[3] for call in self.notify_calls()], ['Kiv: 2 events today and 1 tickler'])
        self.assertEqual(self.announced_day(), '2027-03-10')

    def test_without_a_service_the_window_program_goes_on(self):
        lines = self.window_program('dialog DLG_SHOWDATE\nclick 221\nwait 2m\nclose\n', clock='2027-03-09 23:59')
        self.assertEqual(lines[-1], 'exit 0')
        self.assertIsNone(self.announced_day())


if __name__ == '__main__':
    KIV = os.path.abspath(sys.argv.pop(1))
    try:
        subprocess.run(['dbus-daemon', '--version'], check=True, capture_output=True)
    except (OSError, subprocess.CalledProcessError):
        print('dbus-daemon cannot start: skipped')
        sys.exit(SKIPPED)
    unittest.main(testRunner=unittest.TextTestRunner(stream=sys.stdout, verbosity=2))
