"""Real IRC servers on loopback for the scroll's tests and measurements.

With a certificate and key, a server also takes TLS on a second port
(ngIRCd's own TLS, InspIRCd's ssl_gnutls); make_certs makes a test authority
and the certificates the TLS tests need with the openssl command.

Starts Debian's ngIRCd or InspIRCd in the foreground with a configuration
written to a temporary folder, listening on 127.0.0.1 on a free port, with the
server's own default flood settings: no flood option is set, and nobody is
exempt. Only the per-address connection limit is raised, so that the tests'
several clients from 127.0.0.1 may be connected at once. InspIRCd offers the
IRCv3 capabilities (echo-message, labeled-response, batch); with
`services=True` it is linked over loopback to Debian's Anope, which holds the
accounts for SASL (register() makes one). An observer client
(python3-irc) sits in channels and records every message with its arrival time.
"""

import os
import select
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, "/usr/lib/python3/dist-packages")
import irc.buffer  # noqa: E402
import irc.client  # noqa: E402

NGIRCD = "/usr/sbin/ngircd"
INSPIRCD = "/usr/sbin/inspircd"
KINDS = ("ngircd", "inspircd")

NGIRCD_CONF = """[Global]
Name = ngircd.test
Info = Quillet Vuvod test server
AdminInfo1 = test
AdminEMail = test@localhost
Listen = 127.0.0.1
Ports = {port}
MotdPhrase = test server
PidFile = {run}/ngircd.pid

[Limits]
MaxConnectionsIP = 20

[Options]
DNS = no
Ident = no
PAM = no
"""

NGIRCD_TLS = """
[SSL]
CertFile = {cert}
KeyFile = {key}
Ports = {tls_port}
"""

# resolvehostnames and the DNS server keep every lookup off the network.
INSPIRCD_CONF = """<server name="inspircd.test" description="Quillet Vuvod test server" network="QuilletTest">
<admin name="test" nick="test" email="test@localhost">
<bind address="127.0.0.1" port="{port}" type="clients">
<connect allow="*" resolvehostnames="no" localmax="20" globalmax="20">
<dns server="127.0.0.1" timeout="1">
<files motd="{dir}/motd">
<pid file="{run}/inspircd.pid">
<log method="file" type="* -USERINPUT -USEROUTPUT" level="default" target="{dir}/inspircd.log">
"""

INSPIRCD_TLS = """<module name="ssl_gnutls">
<sslprofile name="test" provider="gnutls" certfile="{cert}" keyfile="{key}" requestclientcert="{client_certs}">
<bind address="127.0.0.1" port="{tls_port}" type="clients" sslprofile="test">
"""

# The capabilities a client of today's networks meets.
INSPIRCD_IRCV3 = """<module name="cap">
<module name="ircv3">
<module name="ircv3_batch">
<module name="ircv3_echomessage">
<module name="ircv3_labeledresponse">
"""

# Accounts and SASL from services linked over loopback; sslinfo hands the
# client certificate's fingerprint on for SASL EXTERNAL; Anope will not link
# without hidechans.
INSPIRCD_SERVICES = """<module name="spanningtree">
<module name="services_account">
<module name="sasl">
<module name="sslinfo">
<module name="ircv3_accounttag">
<module name="hidechans">
<sasl target="services.test">
<bind address="127.0.0.1" port="{link_port}" type="servers">
<link name="services.test" ipaddr="127.0.0.1" port="{link_port}" allowmask="127.0.0.0/8"
      sendpass="{link_password}" recvpass="{link_password}">
<uline server="services.test" silent="yes">
"""

ANOPE = "/usr/sbin/anope"
ANOPE_CONF_DIR = "/etc/anope"
LINK_PASSWORD = "qv-link-secret"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class IrcServer:
    """One server process; start() returns once it accepts connections."""

    def __init__(self, kind, tls=None, services=False, ircv3=True):
        """`tls`: (certificate file, key file) for a TLS port as well.
        `services` (InspIRCd only): accounts and SASL from Debian's Anope,
        linked over loopback and started with the server. `ircv3=False`
        leaves InspIRCd's IRCv3 capabilities out (a server that offers no
        echo-message, where PINGs pace the scroll)."""
        assert kind in KINDS
        assert not services or kind == "inspircd"
        self.kind = kind
        self.tls = tls
        self.services = services
        self.ircv3 = ircv3
        self.anope = None
        self.dir = tempfile.mkdtemp(prefix="qv-" + kind + "-")
        self.proc = None
        self.port = None
        self.tls_port = None

    def start(self):
        self.port = free_port()
        if self.tls:
            self.tls_port = free_port()
        run = os.path.join(self.dir, "run")
        os.makedirs(run)
        os.chmod(self.dir, 0o755)
        os.chmod(run, 0o777)  # ngIRCd drops root for "nobody" before it writes there
        with open(os.path.join(self.dir, "motd"), "w") as f:
            f.write("test server\n")
        conf = os.path.join(self.dir, self.kind + ".conf")
        template = NGIRCD_CONF if self.kind == "ngircd" else INSPIRCD_CONF
        if self.tls:
            template += NGIRCD_TLS if self.kind == "ngircd" else INSPIRCD_TLS
        if self.kind == "inspircd" and self.ircv3:
            template += INSPIRCD_IRCV3
        link_port = free_port() if self.services else None
        if self.services:
            template += INSPIRCD_SERVICES
        with open(conf, "w") as f:
            f.write(template.format(port=self.port, dir=self.dir, run=run, tls_port=self.tls_port,
                                    cert=self.tls[0] if self.tls else "",
                                    key=self.tls[1] if self.tls else "",
                                    client_certs="yes" if self.services else "no",
                                    link_port=link_port, link_password=LINK_PASSWORD))
        if self.kind == "ngircd":
            cmd = [NGIRCD, "--nodaemon", "--config", conf]
        else:
            cmd = [INSPIRCD, "--nofork", "--config", conf]
            if os.geteuid() == 0:
                cmd.append("--runasroot")
        self.log = open(os.path.join(self.dir, "console.log"), "wb")
        self.proc = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=self.log,
                                     stderr=subprocess.STDOUT, start_new_session=True)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise RuntimeError(self.kind + " ended at start:\n" + self.console())
            try:
                for port in (self.port, self.tls_port, link_port):
                    if port:
                        socket.create_connection(("127.0.0.1", port), timeout=1).close()
                if self.services:
                    self.anope = Anope(os.path.join(self.dir, "anope"), link_port).start()
                    self._wait_for_services(deadline)
                return self
            except OSError:
                time.sleep(0.1)
        raise RuntimeError(self.kind + " did not listen:\n" + self.console())

    def console(self):
        try:
            with open(os.path.join(self.dir, "console.log"), "rb") as f:
                return f.read().decode("utf-8", "replace")
        except OSError:
            return ""

    def _wait_for_services(self, deadline):
        # NickServ is there once the link has burst.
        while time.monotonic() < deadline:
            if self.anope.proc.poll() is not None:
                raise RuntimeError("anope ended at start:\n" + self.anope.console())
            with RawClient(self.port, "qvprobe") as c:
                c.send("WHOIS NickServ")
                answer = c.wait_for(lambda line: " 311 " in line or " 401 " in line)[-1]
                if " 311 " in answer:
                    return
            time.sleep(0.3)
        raise RuntimeError("services did not link:\n" + self.anope.console())

    def register(self, account, password, client_cert=None):
        """Registers `account` with NickServ from a client of its own; with
        `client_cert` (certificate file, key file) that client comes over TLS
        with it and adds its fingerprint to the account, for SASL EXTERNAL."""
        steps = ["REGISTER %s %s@example.org" % (password, account)]
        if client_cert:
            steps.append("CERT ADD")
        port = self.tls_port if client_cert else self.port
        with RawClient(port, account, client_cert=client_cert) as c:
            for step in steps:
                c.send("PRIVMSG NickServ :" + step)
                reply = c.wait_for(lambda line: line.startswith(":NickServ!") and
                                   " NOTICE " in line)[-1]
                if not any(w in reply for w in ("registered", "added")):
                    raise RuntimeError("NickServ refused %s: %s" % (step.split()[0], reply))

    def kill(self):
        if self.anope:
            self.anope.stop()
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def stop(self):
        if self.anope:
            self.anope.stop()
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.kill()
        if getattr(self, "log", None):
            self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)


class RawClient:
    """A bare IRC client for set-up steps: registers as `nick`, then sends
    lines and waits for replies (PINGs answered)."""

    def __init__(self, port, nick, client_cert=None):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=20)
        if client_cert:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
            context.check_hostname = False
            context.verify_mode = ssl.CERT_NONE
            context.load_cert_chain(*client_cert)
            self.sock = context.wrap_socket(self.sock)
        self.data = b""
        self.send("NICK " + nick)
        self.send("USER qv 0 * :qv")
        self.wait_for(lambda line: " 001 " in line)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        try:
            self.send("QUIT")
        except OSError:
            pass
        self.sock.close()

    def send(self, line):
        self.sock.sendall(line.encode() + b"\r\n")

    def wait_for(self, predicate, seconds=20):
        """The lines up to the first that `predicate` accepts."""
        seen = []
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while b"\r\n" in self.data:
                raw, self.data = self.data.split(b"\r\n", 1)
                line = raw.decode("utf-8", "replace")
                seen.append(line)
                if line.startswith("PING "):
                    self.send("PONG " + line[5:])
                elif predicate(line):
                    return seen
            chunk = self.sock.recv(4096)
            if not chunk:
                break
            self.data += chunk
        raise AssertionError("no awaited reply; heard: %r" % seen[-10:])


class Anope:
    """Debian's Anope as the network's services: its own configuration,
    copied from the package's and pointed at a folder of its own, linked to
    InspIRCd (protocol inspircd3) on loopback; NickServ registers without
    mail, and SASL (PLAIN, and EXTERNAL by certificate) is on."""

    def __init__(self, folder, link_port):
        self.dir = folder
        self.link_port = link_port
        self.proc = None

    def start(self):
        for sub in ("conf", "db", "logs"):
            os.makedirs(os.path.join(self.dir, sub))
        conf = os.path.join(self.dir, "conf")
        with open(os.path.join(ANOPE_CONF_DIR, "services.conf")) as f:
            services = f.read()
        for old, new in (
                ('value = "services.example.com"', 'value = "services.test"'),
                ('name = "services.example.com"', 'name = "services.test"'),
                ("port = 7000", "port = %d" % self.link_port),
                ('password = "mypassword"', 'password = "%s"' % LINK_PASSWORD),
                ('pid = "/var/run/anope/anope.pid"', 'pid = "%s/anope.pid"' % self.dir),
                ('motd = "/etc/anope/services.motd"', 'motd = "%s/services.motd"' % conf),
                ("usemail = yes", "usemail = no"),
                ("readtimeout = 5s", "readtimeout = 1s"),
                ('casemap = "ascii"', 'casemap = "rfc1459"')):  # InspIRCd's
            assert old in services, old
            services = services.replace(old, new, 1)
        # Only NickServ: no bots or other services in the tests' channels.
        for unused in ("botserv", "chanserv", "global", "hostserv", "memoserv", "operserv"):
            services = services.replace('name = "%s.conf"' % unused, 'name = "empty.conf"')
        with open(os.path.join(conf, "services.conf"), "w") as f:
            f.write(services)
        with open(os.path.join(ANOPE_CONF_DIR, "nickserv.conf")) as f:
            nickserv = f.read()
        with open(os.path.join(conf, "nickserv.conf"), "w") as f:
            f.write(nickserv.replace("regdelay = 30s", "regdelay = 0s"))
        shutil.copy(os.path.join(ANOPE_CONF_DIR, "modules.conf"), conf)
        with open(os.path.join(conf, "services.motd"), "w") as f:
            f.write("test services\n")
        open(os.path.join(conf, "empty.conf"), "w").close()
        # A copy of the program, so that a confinement profile made for the
        # packaged path (AppArmor's allows only /etc/anope and /var/lib/anope)
        # does not keep it from this folder.
        program = os.path.join(self.dir, "anope")
        shutil.copy(ANOPE, program)
        self.log = open(os.path.join(self.dir, "console.log"), "wb")
        self.proc = subprocess.Popen(
            [program, "--nofork", "--confdir=" + conf, "--dbdir=" + os.path.join(self.dir, "db"),
             "--logdir=" + os.path.join(self.dir, "logs"), "--modulesdir=/usr/lib/anope",
             "--localedir=/usr/share/anope/locale"],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
            start_new_session=True)
        return self

    def console(self):
        text = ""
        for name in ("console.log",):
            try:
                with open(os.path.join(self.dir, name), "rb") as f:
                    text += f.read().decode("utf-8", "replace")
            except OSError:
                pass
        return text

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None
        if getattr(self, "log", None):
            self.log.close()
            self.log = None


CA_CONF = """[ca]
default_ca = test
[test]
database = {dir}/index.txt
new_certs_dir = {dir}
serial = {dir}/serial
certificate = {dir}/ca.pem
private_key = {dir}/ca.key
default_md = sha256
policy = anything
unique_subject = no
[anything]
commonName = supplied
"""

SERVER_EXT = """basicConstraints = CA:FALSE
keyUsage = digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost
"""


def full_crt_parameters(key_file):
    """Whether the RSA key's exponent1, exponent2 and coefficient are each
    as long as a prime (no leading zero byte)."""
    text = subprocess.run(["openssl", "rsa", "-in", key_file, "-text", "-noout"],
                          check=True, capture_output=True, text=True).stdout
    values, name = {}, None
    for line in text.splitlines():
        if not line.startswith(" ") and line.endswith(":"):
            name = line[:-1]
            values[name] = ""
        elif name and line.startswith(" "):
            values[name] += line.strip().replace(":", "")
    size = len(bytes.fromhex(values["prime1"]).lstrip(b"\0"))
    return all(len(bytes.fromhex(values[n]).lstrip(b"\0")) == size
               for n in ("exponent1", "exponent2", "coefficient"))


class Certs:
    """A test authority and, signed by it, certificates for the name
    localhost (only: 127.0.0.1 is another name to them): `good` (valid for a
    month) and `expired` (valid in 2020); each a (certificate, key) pair.
    `ca` is the authority's certificate, to be trusted by the test only."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="qv-certs-")
        os.chmod(self.dir, 0o755)  # ngIRCd reads them as "nobody"
        d = self.dir

        def openssl(*args):
            subprocess.run(["openssl", *args], check=True, capture_output=True, cwd=d)

        self.ca = os.path.join(d, "ca.pem")
        openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out",
                "ca.pem", "-days", "30", "-subj", "/CN=Quillet Vuvod test authority",
                "-addext", "basicConstraints=critical,CA:TRUE",
                "-addext", "keyUsage=critical,keyCertSign,cRLSign")
        with open(os.path.join(d, "server.ext"), "w") as f:
            f.write(SERVER_EXT)
        with open(os.path.join(d, "ca.cnf"), "w") as f:
            f.write(CA_CONF.format(dir=d))
        open(os.path.join(d, "index.txt"), "w").close()
        with open(os.path.join(d, "serial"), "w") as f:
            f.write("1000\n")
        pairs = {}
        for name, dates in (("good", ["-days", "30"]),
                            ("expired", ["-startdate", "20200101000000Z",
                                         "-enddate", "20200201000000Z"])):
            openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key", "-out",
                    name + ".csr", "-subj", "/CN=localhost")
            openssl("ca", "-batch", "-notext", "-config", "ca.cnf", "-in", name + ".csr", "-out",
                    name + ".pem", "-extfile", "server.ext", *dates)
            pairs[name] = (os.path.join(d, name + ".pem"), os.path.join(d, name + ".key"))
        for f in os.listdir(d):
            os.chmod(os.path.join(d, f), 0o644)
        self.good = pairs["good"]
        self.expired = pairs["expired"]

    def client_cert(self, name):
        """A self-signed client certificate (services know it by its
        fingerprint alone): (certificate, key), and the same as one PEM
        holding both (`name`-both.pem) and as PKCS#12 without a password
        (`name`.p12)."""
        d = self.dir

        def openssl(*args):
            subprocess.run(["openssl", *args], check=True, capture_output=True, cwd=d)

        # Wine's Schannel cannot sign with a key whose CRT parameters
        # (exponent1, exponent2, coefficient) have a leading zero byte, about
        # one key in eighty ("GnuTLS error: Public key signing has failed");
        # Windows can. The tests are about the tool, so such keys are drawn
        # again.
        while True:
            openssl("genrsa", "-out", name + ".key", "2048")
            if full_crt_parameters(os.path.join(d, name + ".key")):
                break
        openssl("req", "-x509", "-key", name + ".key", "-out", name + ".pem", "-days", "30",
                "-subj", "/CN=" + name, "-addext", "extendedKeyUsage=clientAuth")
        with open(os.path.join(d, name + "-both.pem"), "wb") as both:
            for part in (".pem", ".key"):
                with open(os.path.join(d, name + part), "rb") as f:
                    both.write(f.read())
        openssl("pkcs12", "-export", "-in", name + ".pem", "-inkey", name + ".key", "-out",
                name + ".p12", "-passout", "pass:", "-name", name)
        return os.path.join(d, name + ".pem"), os.path.join(d, name + ".key")

    def fingerprint(self, pair):
        """The certificate's SHA-256 as openssl shows it: AB:CD:..."""
        done = subprocess.run(["openssl", "x509", "-in", pair[0], "-noout", "-fingerprint",
                               "-sha256"], check=True, capture_output=True, text=True)
        return done.stdout.strip().split("=", 1)[1]

    def remove(self):
        shutil.rmtree(self.dir, ignore_errors=True)


class _RawBuffer(irc.buffer.DecodingLineBuffer):
    # Latin-1 maps each byte to one character, so the bytes can be had back.
    encoding = "latin-1"


def _wire(channel):
    """A channel name as the observer keeps it: its UTF-8 bytes as they
    arrive (read as Latin-1), in lower case."""
    return channel.encode("utf-8").decode("latin-1").lower()


class Observer:
    """A real IRC client in the channels, recording every channel message as
    (arrival time, channel, sender nick, message bytes)."""

    def __init__(self, port, nick="watcher"):
        self.nick = nick
        self.messages = []
        self.quits = []
        self.joins = []  # (nick, channel) of everyone who joined a channel we are in
        self.joined = set()
        self._lock = threading.Lock()
        self._reactor = irc.client.IRC()
        self._conn = self._reactor.server()
        self._conn.buffer_class = _RawBuffer
        # The raw lines, not the library's "pubmsg": that one undoes CTCP
        # quoting and would change bytes such as 10 (hex).
        self._reactor.add_global_handler("all_raw_messages", self._on_raw)
        self._reactor.add_global_handler("join", self._on_join)
        self._reactor.add_global_handler("quit", self._on_quit)
        self._welcomed = threading.Event()
        self._reactor.add_global_handler("welcome", lambda c, e: self._welcomed.set())
        self._conn.connect("127.0.0.1", port, nick)
        self._running = True
        self._thread = threading.Thread(target=self._loop, daemon=True)
        self._thread.start()
        if not self._welcomed.wait(20):
            raise RuntimeError("observer not welcomed")

    def _loop(self):
        while self._running:
            with self._lock:
                try:
                    self._reactor.process_once(0.05)
                except Exception:  # the server went away
                    pass
            time.sleep(0.001)

    def _on_raw(self, conn, event):
        line = event.arguments[0]
        if not line.startswith(":") or " PRIVMSG " not in line:
            return
        prefix, rest = line[1:].split(" PRIVMSG ", 1)
        target, text = rest.split(" :", 1) if " :" in rest else rest.split(" ", 1)
        self.messages.append((time.monotonic(), target.lower(), prefix.split("!")[0],
                              text.encode("latin-1")))

    def _on_join(self, conn, event):
        self.joins.append((event.source.nick, event.target.lower()))
        if event.source.nick == self.nick:
            self.joined.add(event.target.lower())

    def _on_quit(self, conn, event):
        self.quits.append((event.source.nick, event.arguments[0] if event.arguments else ""))

    def join(self, channel, modes=None, key=None):
        """Joins (creating the channel, so as its operator) and sets modes."""
        with self._lock:
            self._conn.join(channel)
        wait_until(lambda: _wire(channel) in self.joined, 20, "observer join " + channel)
        if modes:
            with self._lock:
                self._conn.mode(channel, modes + (" " + key if key else ""))
            time.sleep(0.5)

    def lines_from(self, nick, channel):
        return [m for m in self.messages if m[2] == nick and m[1] == _wire(channel)]

    def close(self):
        with self._lock:
            try:
                self._conn.quit("bye")
            except Exception:
                pass
        self._running = False
        self._thread.join(5)


def wait_until(predicate, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def read_terminal(master, proc, seconds):
    """All a program wrote to the pseudo-terminal `master` until its last
    writer has gone, or the program has ended, or `seconds` have passed."""
    shown = b""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if select.select([master], [], [], 1)[0]:
            try:
                data = os.read(master, 4096)
            except OSError:  # the terminal's last writer has gone
                break
            if not data:
                break
            shown += data
        elif proc.poll() is not None:
            break
    os.close(master)
    return shown


# Windows-1252 as Windows decodes it: the five bytes without a character
# become the code points of the same value.
def decode_1252(data):
    return "".join(bytes([b]).decode("cp1252") if b not in (0x81, 0x8D, 0x8F, 0x90, 0x9D)
                   else chr(b) for b in data)


def art_200():
    """A 200-line art in Windows-1252 with CR LF line ends: leading spaces,
    blank lines, 8-bit characters, lines beginning with ':' and '/', lengths
    from none to 150 bytes; no line ends in a space."""
    strokes = [b"\xaf`\xb7.\xb8\xb8.\xb7\xb4\xaf", b"(_.\xb7\xb4", b"\x95\xb4\xaf)",
               b"/\\_/\\", b"|\xa6|", b"\x80\x83\x8a\x9c\x9f", b"<b>x</b>", b"~^~"]
    lines = []
    for i in range(200):
        if i % 17 == 5:
            lines.append(b"")
            continue
        body = b"".join(strokes[(i + k) % len(strokes)] for k in range(1 + i % 15))
        line = b" " * (i % 23) + body + b"%03d" % i
        if i == 7:
            line = b":colon first " + line
        if i == 8:
            line = b"/me is not a command here"
        lines.append(line[:150])
    return lines


def art_long(count=60):
    """Art whose lines are long in UTF-8: Windows-1252 lines of 60 to 120
    characters, most of them above 7F (two or three bytes each in UTF-8), up to
    about 250 bytes a line once encoded; every tenth line is short."""
    strokes = [b"\xdb\xdb\xb2\xb1\xb0", b"\xaf\xaf\xb8\xb8", b"\xe9\xe8\xea",
               b"\x80\x95\x99", b"\xa6\xa6", b"/\\"]
    lines = []
    for i in range(count):
        if i % 10 == 9:
            lines.append(b"short %d" % i)
            continue
        width = 60 + (i * 7) % 61
        body = b""
        k = i
        while len(body) < width:
            body += strokes[k % len(strokes)]
            k += 1
        lines.append(body[:width - 3] + b"%03d" % i)
    return lines


def every_byte_art():
    """Every byte 02-FF except CR and LF, sixteen to a line, between bars."""
    values = [b for b in range(2, 256) if b not in (10, 13)]
    return [b"|" + bytes(values[i:i + 16]) + b"|" for i in range(0, len(values), 16)]


def crlf(lines):
    return b"\r\n".join(lines) + b"\r\n"
