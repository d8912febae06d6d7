"""quillet-scroll logging in with SASL on real servers on loopback.

    sasl_test.py --tool PATH [--runner cmake/wine-run.sh]

InspIRCd with TLS (a certificate for localhost from a test authority made
for the run) and the IRCv3 modules, linked to Anope for the accounts, which
the test registers with NickServ: one with a password, one with a client
certificate. ngIRCd stands for a server without SASL. A real client watches
the channels; another asks for account tags, so that the account a line was
sent under shows. The tool is the native build, or the Windows build under
Wine (--runner).
"""

import argparse
import fcntl
import os
import select
import subprocess
import sys
import termios
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import irc_servers  # noqa: E402
from irc_servers import Certs, IrcServer, Observer, RawClient  # noqa: E402

TOOL = None
WINE_RUN = None
RUN_LIMIT = 300
PASSWORD = "s3same-open"
# A password that Windows-1252 cannot hold: it must reach the server as UTF-8.
WIDE_PASSWORD = "s\u0101same-\u65e5\u672c"


def tool_path(path):
    return "Z:" + path.replace("/", "\\") if WINE_RUN else path


def scroll(server, nick, channel, art, *extra, password=None):
    cmd = ([TOOL] if not WINE_RUN else ["bash", WINE_RUN, TOOL]) + [
        "--server", server, "--nick", nick, "--channel", channel, "--no-banners", *extra]
    env = dict(os.environ)
    env.pop("QV_SASL_PASSWORD", None)
    if password is not None:
        env["QV_SASL_PASSWORD"] = password
    # A session of its own: no terminal to ask on.
    done = subprocess.run(cmd, input=art, capture_output=True, timeout=RUN_LIMIT, env=env,
                          start_new_session=True)
    stderr = done.stderr.decode("utf-8", "replace")
    stderr = "\n".join(line for line in stderr.splitlines()
                       if line.strip() and not line.startswith(("wine", "winenv", "0")))
    return done.returncode, stderr


class TagWatcher(RawClient):
    """A client in `channel` with account tags on: the account behind each
    PRIVMSG from `nick`."""

    def __init__(self, port, nick, channel):
        super().__init__(port, nick)
        self.channel = channel
        self.send("CAP REQ :account-tag")
        self.wait_for(lambda line: " CAP " in line and "account-tag" in line)
        self.send("JOIN " + channel)
        self.wait_for(lambda line: " 366 " in line)

    def accounts(self, nick, count):
        """(account or None, text) for the first `count` messages from `nick`."""
        got = []
        while len(got) < count:
            line = self.wait_for(lambda l: (" PRIVMSG %s " % self.channel) in l)[-1]
            tags, _, rest = line.partition(" ") if line.startswith("@") else ("", "", line)
            if not rest.startswith(":" + nick + "!"):
                continue
            account = None
            for tag in tags[1:].split(";"):
                if tag.startswith("account="):
                    account = tag[8:]
            got.append((account, rest.split(" :", 1)[1]))
        return got


class SaslTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.certs = Certs()
        cls.client_cert = cls.certs.client_cert("artist-client")
        cls.stranger_cert = cls.certs.client_cert("stranger-client")
        cls.server = IrcServer("inspircd", tls=cls.certs.good, services=True).start()
        cls.plain_server = IrcServer("ngircd").start()
        cls.server.register("artacct", PASSWORD)
        cls.server.register("certacct", "cert-only-9", cls.client_cert)
        cls.server.register("wideacct", WIDE_PASSWORD)
        cls.observer = Observer(cls.server.port)
        cls.ca = tool_path(cls.certs.ca)
        cls.tls_server = "localhost:%d" % cls.server.tls_port

    @classmethod
    def tearDownClass(cls):
        cls.observer.close()
        cls.server.stop()
        cls.plain_server.stop()
        cls.certs.remove()

    def cert_file(self, name):
        # One PEM with certificate and key for OpenSSL, PKCS#12 for Schannel.
        return tool_path(os.path.join(self.certs.dir,
                                      name + (".p12" if WINE_RUN else "-both.pem")))

    def joined(self, nick, channel):
        return (nick, channel.lower()) in self.observer.joins

    def check_logged_in_scroll(self, nick, channel, account, *extra, password=None):
        self.observer.join(channel)
        art = [b"  /\\_/\\  line %d" % i for i in range(12)]
        with TagWatcher(self.server.port, "tags" + nick[:5], channel) as watcher:
            status, stderr = scroll(*extra[:1], nick, channel, irc_servers.crlf(art),
                                    *extra[1:], password=password)
            self.assertEqual(status, 0, stderr)
            got = watcher.accounts(nick, len(art))
        self.assertEqual([text.encode() for _, text in got], art)
        self.assertEqual({a for a, _ in got}, {account})
        irc_servers.wait_until(lambda: len(self.observer.lines_from(nick, channel)) == len(art),
                               30, "the observer's lines")

    def test_plain_login_over_tls_delivers_the_art_under_the_account(self):
        self.check_logged_in_scroll("plainer", "#plain", "artacct", self.tls_server, "--tls-ca",
                                    self.ca, "--sasl", "artacct", password=PASSWORD)

    def test_a_password_beyond_windows_1252_from_the_environment(self):
        self.check_logged_in_scroll("wider", "#wide", "wideacct", self.tls_server, "--tls-ca",
                                    self.ca, "--sasl", "wideacct", password=WIDE_PASSWORD)

    def test_plain_login_in_the_clear(self):
        if WINE_RUN:
            self.skipTest("the native build covers the clear-text login")
        self.check_logged_in_scroll("clearer", "#clear", "artacct",
                                    "127.0.0.1:%d" % self.server.port, "--sasl", "artacct",
                                    password=PASSWORD)

    def test_external_login_by_client_certificate(self):
        self.check_logged_in_scroll("certer", "#cert", "certacct", self.tls_server, "--tls-ca",
                                    self.ca, "--tls-cert", self.cert_file("artist-client"),
                                    "--sasl-external")

    def test_refused_logins_say_why_and_send_nothing_to_the_channel(self):
        cases = [
            ("wrongpw", ["--sasl", "artacct"], "not-the-password",
             "the server refused the login for account artacct: the account name or the "
             "password is wrong"),
            ("noacct", ["--sasl", "nobodyhere"], PASSWORD,
             "the server refused the login for account nobodyhere"),
            ("stranger", ["--tls-cert", self.cert_file("stranger-client"), "--sasl-external"],
             None, "the client certificate is not registered"),
        ]
        self.observer.join("#refused")
        for nick, extra, password, message in cases:
            with self.subTest(nick):
                status, stderr = scroll(self.tls_server, nick, "#refused", b"secret art\r\n",
                                        "--tls-ca", self.ca, *extra, "--timeout", "30",
                                        password=password)
                self.assertEqual(status, 1, stderr)
                self.assertEqual(len(stderr.splitlines()), 1, stderr)
                self.assertIn(message, stderr)
                self.assertNotIn(PASSWORD, stderr)
                self.assertNotIn("not-the-password", stderr)
        time.sleep(1)
        for nick, *_ in cases:
            self.assertFalse(self.joined(nick, "#refused"), nick)
            self.assertEqual(self.observer.lines_from(nick, "#refused"), [])

    def test_a_server_without_sasl_is_refused_clearly(self):
        status, stderr = scroll("127.0.0.1:%d" % self.plain_server.port, "nosasl", "#nosasl",
                                b"art\r\n", "--sasl", "artacct", password=PASSWORD)
        self.assertEqual(status, 1, stderr)
        self.assertIn("the server offers no SASL login", stderr)

    def test_without_a_password_or_terminal_the_usage_says_how(self):
        status, stderr = scroll(self.tls_server, "nopw", "#nopw", b"art\r\n", "--sasl",
                                "artacct")
        self.assertEqual(status, 2, stderr)
        self.assertIn("QV_SASL_PASSWORD", stderr)
        self.assertFalse(self.joined("nopw", "#nopw"))

    def test_the_password_is_asked_for_on_the_terminal_without_echo(self):
        if WINE_RUN:
            self.skipTest("a pseudo-terminal is a native matter")
        self.observer.join("#asked")
        master, slave = os.openpty()

        def own_terminal():
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)

        env = dict(os.environ)
        env.pop("QV_SASL_PASSWORD", None)
        proc = subprocess.Popen(
            [TOOL, "--server", "127.0.0.1:%d" % self.server.port, "--nick", "asker", "--channel",
             "#asked", "--no-banners", "--sasl", "artacct"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
            preexec_fn=own_terminal, pass_fds=(slave,))
        os.close(slave)
        shown = b""
        deadline = time.monotonic() + 30
        while b"Password for artacct: " not in shown and time.monotonic() < deadline:
            if select.select([master], [], [], 1)[0]:
                shown += os.read(master, 1024)
        self.assertIn(b"Password for artacct: ", shown)
        os.write(master, PASSWORD.encode() + b"\n")
        _, stderr = proc.communicate(b"asked art\r\n", timeout=RUN_LIMIT)
        while select.select([master], [], [], 0.2)[0]:
            try:
                shown += os.read(master, 1024)
            except OSError:
                break
        os.close(master)
        self.assertEqual(proc.returncode, 0, stderr)
        self.assertNotIn(PASSWORD.encode(), shown)
        irc_servers.wait_until(lambda: self.observer.lines_from("asker", "#asked"), 30, "the line")
        self.assertEqual([m[3] for m in self.observer.lines_from("asker", "#asked")],
                         [b"asked art"])


def main():
    global TOOL, WINE_RUN
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--runner", help="runs the tool (the Wine runner for the Windows build)")
    args = parser.parse_args()
    TOOL, WINE_RUN = args.tool, args.runner
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(SaslTests)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
