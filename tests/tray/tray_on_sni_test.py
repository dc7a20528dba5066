#!/usr/bin/python3
"""The tray icon as a StatusNotifierItem: a private session bus with a mock
StatusNotifierWatcher (python3-dbusmock), an Xvfb display of the test's own, and the
desktop backend with Display=Minimized. Kiv registers its item with the watcher, the
item's tooltip counts today's events and ticklers, and the host's Activate (a click)
shows the window.

    tray_on_sni_test.py KIV_PROGRAM

Exits 77 (skipped) only where dbus-daemon, Xvfb or xwininfo is not installed.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import dbus
import dbusmock

KIV = None
SKIPPED = 77
WATCHER = 'org.kde.StatusNotifierWatcher'
ITEM = 'org.kde.StatusNotifierItem'


def free_display():
    for n in range(200, 280):
        if not os.path.exists(f'/tmp/.X{n}-lock') and not os.path.exists(f'/tmp/.X11-unix/X{n}'):
            return n
    raise RuntimeError('no free display number')


def wait_for(condition, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    return condition()


class TrayOnSni(dbusmock.DBusTestCase):
    @classmethod
    def setUpClass(cls):
        cls.start_session_bus()
        cls.bus = cls.get_dbus(system_bus=False)
        cls.display = f':{free_display()}'
        cls.xvfb = subprocess.Popen(['Xvfb', cls.display, '-screen', '0', '640x480x24', '-nolisten', 'tcp'],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: subprocess.run(['xwininfo', '-root', '-display', cls.display],
                                        capture_output=True).returncode == 0)

    @classmethod
    def tearDownClass(cls):
        cls.xvfb.terminate()
        cls.xvfb.wait()

    def setUp(self):
        self.work = tempfile.mkdtemp()
        self.mock_process = self.spawn_server(WATCHER, '/StatusNotifierWatcher', WATCHER,
                                              stdout=subprocess.DEVNULL)
        watcher = dbus.Interface(self.bus.get_object(WATCHER, '/StatusNotifierWatcher'), dbusmock.MOCK_IFACE)
        watcher.AddProperty(WATCHER, 'IsStatusNotifierHostRegistered', True)
        watcher.AddProperty(WATCHER, 'ProtocolVersion', dbus.Int32(0))
        watcher.AddMethod(WATCHER, 'RegisterStatusNotifierItem', 's', '', '')
        self.watcher = watcher
        self.kiv = None

    def tearDown(self):
        if self.kiv and self.kiv.poll() is None:
            self.kiv.terminate()
            self.kiv.wait()
        self.mock_process.terminate()
        self.mock_process.wait()
        shutil.rmtree(self.work)

    def start_kiv(self):
        folder = os.path.join(self.work, 'data')
        os.mkdir(folder)
        header = bytearray(61)
        header[0] = ord('7')
        header[47:49] = b'\xff\xff'
        with open(os.path.join(folder, 'kiv.d8a'), 'wb') as f:
            f.write(header)
        # An empty event file: the start-up check has nothing to ask.
        with open(os.path.join(self.work, 'kiv.ini'), 'w') as f:
            f.write('[kiv]\nDisplay=Minimized\nNotice=NoNotice\n')
        runtime = os.path.join(self.work, 'runtime')
        os.mkdir(runtime, 0o700)
        env = {k: v for k, v in os.environ.items() if not k.startswith('KIV_') and k != 'QT_QPA_PLATFORM'}
        env.update({'HOME': self.work, 'XDG_CONFIG_HOME': os.path.join(self.work, 'config'),
                    'XDG_DATA_HOME': os.path.join(self.work, 'share'), 'XDG_RUNTIME_DIR': runtime,
                    'DISPLAY': self.display, 'QT_QPA_PLATFORM': 'xcb', 'KIV_UI': 'qt',
                    'KIV_INI': os.path.join(self.work, 'kiv.ini'), 'KIV_CLOCK': '2027-03-10 08:00'})
        self.kiv = subprocess.Popen([KIV, '--data-dir=' + folder], env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)

    def registered_item(self):
        calls = self.watcher.GetMethodCalls('RegisterStatusNotifierItem')
        return str(calls[0][1][0]) if calls else None

    def window_state(self):
        done = subprocess.run(['xwininfo', '-display', self.display, '-name', 'Date Kiv'],
                              capture_output=True, text=True)
        for line in done.stdout.splitlines():
            if 'Map State:' in line:
                return line.split(':', 1)[1].strip()
        return None

    def item(self):
        """Kiv's item, once it has registered it (Qt registers its bus name)."""
        name = wait_for(self.registered_item)
        self.assertTrue(name, 'Kiv registered no StatusNotifierItem')
        return self.bus.get_object(name, '/StatusNotifierItem'), name

    def test_the_item_counts_today_and_a_click_shows_the_window(self):
        self.start_kiv()
        item, _ = self.item()
        props = dbus.Interface(item, dbus.PROPERTIES_IFACE)
        self.assertEqual(str(wait_for(lambda: props.Get(ITEM, 'ToolTip')[2])), 'Kiv: nothing due today')
        self.assertNotEqual(self.window_state(), 'IsViewable')
        dbus.Interface(item, ITEM).Activate(dbus.Int32(0), dbus.Int32(0))
        self.assertTrue(wait_for(lambda: self.window_state() == 'IsViewable'))

    def test_the_menu_holds_show_check_date_and_quit(self):
        self.start_kiv()
        item, name = self.item()
        menu_path = dbus.Interface(item, dbus.PROPERTIES_IFACE).Get(ITEM, 'Menu')
        menu = dbus.Interface(self.bus.get_object(name, menu_path), 'com.canonical.dbusmenu')
        _, (_, _, children) = menu.GetLayout(0, -1, dbus.Array([], signature='s'))
        entries = {str(child[1].get('label', '')).replace('_', ''): int(child[0]) for child in children}
        self.assertEqual(list(entries), ['Show', 'Check Date', 'Quit'])
        menu.Event(entries['Quit'], 'clicked', dbus.Int32(0, variant_level=1), dbus.UInt32(0))
        _, err = self.kiv.communicate(timeout=20)
        self.assertEqual(self.kiv.returncode, 0, err)

if __name__ == '__main__':
    KIV = os.path.abspath(sys.argv.pop(1))
    for tool in ('dbus-daemon', 'Xvfb', 'xwininfo'):
        if not shutil.which(tool):
            print(f'{tool} is not installed: skipped')
            sys.exit(SKIPPED)
    unittest.main(testRunner=unittest.TextTestRunner(stream=sys.stdout, verbosity=2))
