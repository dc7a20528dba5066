"""A Radicale CalDAV server of the test's own on 127.0.0.1, and Kiv run as a whole process
against it, each in temporary folders."""

import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request

PYTHON = "/usr/bin/python3"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Radicale:
    """Radicale with htpasswd users (plain) and owner-only rights."""

    def __init__(self, users, tls=False):
        self.folder = tempfile.mkdtemp(prefix="kiv-radicale-")
        self.users = users
        self.port = None
        self.process = None
        # A certificate of its own for 127.0.0.1, that no system store knows.
        self.certificate = None
        if tls:
            self.certificate = os.path.join(self.folder, "cert.pem")
            subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                            "-keyout", os.path.join(self.folder, "key.pem"), "-out", self.certificate,
                            "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                           check=True, capture_output=True)

    def start(self):
        self.port = self.port or free_port()
        with open(os.path.join(self.folder, "users"), "w") as f:
            for user, password in self.users.items():
                f.write(f"{user}:{password}\n")
        config = os.path.join(self.folder, "config")
        tls = (f"ssl = True\ncertificate = {self.certificate}\nkey = {self.folder}/key.pem\n"
               if self.certificate else "")
        with open(config, "w") as f:
            f.write(f"""[server]
hosts = 127.0.0.1:{self.port}
{tls}[auth]
type = htpasswd
htpasswd_filename = {self.folder}/users
htpasswd_encryption = plain
delay = 0
[rights]
type = owner_only
[storage]
filesystem_folder = {self.folder}/storage
[web]
type = none
[logging]
level = warning
""")
        self.log = open(os.path.join(self.folder, "log"), "ab")
        self.process = subprocess.Popen([PYTHON, "-m", "radicale", "--config", config],
                                        stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)
        deadline = time.time() + 20
        while time.time() < deadline:
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=0.2):
                    return
            except OSError:
                if self.process.poll() is not None:
                    raise RuntimeError("Radicale did not start: " + open(self.log.name).read())
                time.sleep(0.05)
        raise RuntimeError("Radicale did not answer")

    def stop(self):
        if self.process:
            self.process.terminate()
            self.process.wait(10)
            self.process = None
            self.log.close()

    def remove(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    @property
    def root(self):
        return f"{'https' if self.certificate else 'http'}://127.0.0.1:{self.port}/"


def device(server, user):
    """A second device: python3-caldav on the same server."""
    import caldav
    return caldav.DAVClient(url=server.root, username=user, password=server.users[user],
                            ssl_verify_cert=server.certificate or True)


def make_calendar(server, user, cal_id, components=("VEVENT",)):
    client = device(server, user)
    principal = client.principal()
    return principal.make_calendar(name=cal_id, cal_id=cal_id, supported_calendar_component_set=list(components))


# ---- Kiv's side ---------------------------------------------------------------------------

RECORD = 61


def header_record():
    return record("7", inuse=0, year=-1)


def record(notice, month=0, day=0, year=0, early=0, category=0, priority=0, inuse=1, number=0):
    text = notice.encode("cp1252")[:42]
    return (text + b"\0" * (43 - len(text)) + struct.pack("<hbbhb3siHh", inuse, month, day, year, early, b"\0\0\0",
                                                          number, category, priority))


def read_records(path):
    data = open(path, "rb").read()
    out = []
    for n in range(1, len(data) // RECORD):
        r = data[n * RECORD:(n + 1) * RECORD]
        inuse, month, day, year, early, _, number, category, priority = struct.unpack("<hbbhb3siHh", r[43:])
        if inuse:
            out.append(dict(n=n, notice=r[:43].split(b"\0")[0].decode("cp1252"), month=month, day=day,
                            year=year, early=early, category=category, priority=priority))
    return out


class KivHome:
    """A data folder, a kiv.ini and a home of their own, and the password in a file that the
    password command reads."""

    def __init__(self, kiv, password):
        self.kiv = kiv
        self.folder = tempfile.mkdtemp(prefix="kiv-sync-")
        self.data = os.path.join(self.folder, "data")
        os.makedirs(self.data)
        for sub in ("home", "config", "xdgdata", "cache", "runtime"):
            os.makedirs(os.path.join(self.folder, sub))
        os.chmod(os.path.join(self.folder, "runtime"), 0o700)
        self.password_file = os.path.join(self.folder, "secret")
        with open(self.password_file, "w") as f:
            f.write(password + "\nsecond line\n")
        with open(os.path.join(self.data, "kiv.d8a"), "wb") as f:
            f.write(header_record())
        with open(os.path.join(self.data, "kiv.sav"), "wb") as f:
            f.write(header_record())
        self.ini = os.path.join(self.folder, "kiv.ini")

    def env(self):
        env = {k: v for k, v in os.environ.items() if not k.startswith("KIV_") and k != "DBUS_SESSION_BUS_ADDRESS"}
        f = self.folder
        env.update(HOME=f + "/home", XDG_CONFIG_HOME=f + "/config", XDG_DATA_HOME=f + "/xdgdata",
                   XDG_CACHE_HOME=f + "/cache", XDG_RUNTIME_DIR=f + "/runtime", KIV_INI=self.ini,
                   KIV_CLOCK="2027-01-01 08:00", KIV_UI="script", TZ="UTC")
        return env

    def argv(self, *args):
        return [self.kiv, "--data-dir=" + self.data, *args]

    def run(self, *args, timeout=600):
        p = subprocess.run(self.argv(*args), env=self.env(), capture_output=True, text=True, timeout=timeout,
                           stdin=subprocess.DEVNULL)
        return p.returncode, p.stdout, p.stderr

    def start(self, *args):
        return subprocess.Popen(self.argv(*args), env=self.env(), stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def setup(self, url, user):
        return self.run("sync", "--setup", url, "--user", user, "--password-command", "cat " + self.password_file)

    def add(self, notice, **fields):
        args = ["add", "--notice", notice]
        for k, v in fields.items():
            args += ["--" + k, str(v)]
        code, out, err = self.run(*args)
        assert code == 0, err

    def events(self):
        return read_records(os.path.join(self.data, "kiv.d8a"))

    def saved(self):
        return read_records(os.path.join(self.data, "kiv.sav"))

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)
