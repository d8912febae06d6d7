"""quillet-scroll against real IRC servers on loopback, watched by a real client.

    real_servers_test.py --tool PATH --server ngircd|inspircd|none [--runner cmake/wine-run.sh]

"none" runs the cases that need no IRC server (nothing listening, a socket
that accepts and never speaks). Each scroll's rate as the observer saw it is
printed.
"""

import argparse
import os
import pty
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import irc_servers  # noqa: E402
from irc_servers import (Observer, IrcServer, art_200, crlf, decode_1252,  # noqa: E402
                         every_byte_art, read_terminal)

TOOL = None
KIND = None
NBSP = "\u00a0"
# Longer than any scroll here can take; a hang fails the test instead of holding it.
RUN_LIMIT = 600


def scroll(port, nick, channel, art, *extra, timeout=RUN_LIMIT):
    cmd = [*TOOL, "--server", "127.0.0.1:%d" % port, "--nick", nick, "--channel", channel,
           *extra]
    started = time.monotonic()
    done = subprocess.run(cmd, input=art, capture_output=True, timeout=timeout)
    return done.returncode, done.stderr.decode("utf-8", "replace"), started


def one_line(stderr):
    return [line for line in stderr.splitlines() if line.strip()]


class ServerTests(unittest.TestCase):
    server = None
    observer = None

    @classmethod
    def setUpClass(cls):
        cls.server = IrcServer(KIND).start()
        cls.observer = Observer(cls.server.port)

    @classmethod
    def tearDownClass(cls):
        cls.observer.close()
        cls.server.stop()

    def channel(self, name, modes=None, key=None):
        channel = "#" + name
        self.observer.join(channel, modes, key)
        return channel

    def received(self, nick, channel, count):
        """The messages from `nick`, once `count` have come (they may still be
        on their way to the observer when the scroller has quit)."""
        irc_servers.wait_until(lambda: len(self.observer.lines_from(nick, channel)) >= count, 30,
                               "%d lines from %s" % (count, nick))
        return self.observer.lines_from(nick, channel)

    def report_rate(self, what, lines, started):
        times = [t for t, *_ in lines]
        rate = (len(times) - 1) / (times[-1] - times[0]) if len(times) > 1 else 0
        print("%s %s: %d lines, first after %.2f s, %.2f lines/s" %
              (KIND, what, len(times), times[0] - started, rate), flush=True)

    def test_200_line_art_arrives_whole_and_exact_in_utf8(self):
        channel = self.channel("art")
        art = art_200()
        status, stderr, started = scroll(self.server.port, "scroller", channel, crlf(art))
        self.assertEqual(status, 0, stderr)
        lines = self.received("scroller", channel, 2 + len(art) + 2)
        got = [m[3].decode("utf-8") for m in lines]
        self.assertEqual(len(got), 2 + len(art) + 2)
        expected = [decode_1252(line) if line else NBSP for line in art]
        self.assertEqual(got[2:-2], expected)
        for banner in got[:2] + got[-2:]:
            self.assertIn("\x0311", banner)  # the coloured initials
            self.assertIn("\x0f", banner)
            self.assertNotIn("<font", banner)
        self.assertTrue(got[0].startswith("(\u00af`\u2022\u00b7 "))
        # It left on its own words: no flood disconnect.
        irc_servers.wait_until(lambda: any(n == "scroller" for n, _ in self.observer.quits), 20,
                               "the scroller's QUIT")
        reason = [r for n, r in self.observer.quits if n == "scroller"][0]
        self.assertIn("scroll done", reason)
        self.report_rate("200-line art", lines, started)

    def test_cp1252_mode_sends_the_arts_own_bytes(self):
        channel = self.channel("bytes", "+k", "sesame")
        art = every_byte_art()
        status, stderr, _ = scroll(self.server.port, "byter", channel, crlf(art),
                                   "--encoding", "cp1252", "--key", "sesame", "--no-banners",
                                   "--send-controls")
        self.assertEqual(status, 0, stderr)
        self.assertEqual([m[3] for m in self.received("byter", channel, len(art))], art)

    def test_lines_too_long_are_reported_before_anything_is_sent(self):
        channel = self.channel("long")
        art = [b"short", b"x" * 480, b"\xaf" * 300]  # 300 bytes, 600 in UTF-8
        status, stderr, _ = scroll(self.server.port, "longer", channel, crlf(art))
        self.assertEqual(status, 1, stderr)
        self.assertIn("2 line(s) are longer", stderr)
        self.assertIn("art line 2:", stderr)
        self.assertIn("art line 3:", stderr)
        self.assertIn("nothing sent", stderr)
        time.sleep(1)
        self.assertEqual(self.observer.lines_from("longer", channel), [])

        status, stderr, _ = scroll(self.server.port, "longer", channel, crlf(art),
                                   "--send-anyway", "--no-banners")
        self.assertEqual(status, 0, stderr)
        got = [m[3] for m in self.received("longer", channel, 3)]
        self.assertEqual(len(got), 3)
        self.assertEqual(got[0], b"short")
        self.assertTrue(b"x" * 400 in got[1] and len(got[1]) < 480)
        self.assertEqual(got[2].decode("utf-8"), "\u00af" * (len(got[2]) // 2))

    def test_refusals_end_with_their_reason(self):
        cases = [
            ("invite", "+i", None, [], "cannot join #invite: the channel is invite-only"),
            ("keyed", "+k", "sesame", [], "cannot join #keyed: the channel needs a key"),
            ("keyed2", "+k", "sesame", ["--key", "wrong"], "cannot join #keyed2: the channel needs a key"),
            ("quiet", "+m", None, [], "cannot send to #quiet"),
        ]
        for name, modes, key, extra, message in cases:
            with self.subTest(name):
                channel = self.channel(name, modes, key)
                status, stderr, _ = scroll(self.server.port, name, channel, b"a\r\nb\r\n",
                                           *extra)
                self.assertEqual(status, 1, stderr)
                self.assertEqual(len(one_line(stderr)), 1, stderr)
                self.assertIn(message, stderr)
                self.assertEqual(self.observer.lines_from(name, channel), [])

    def test_a_taken_nick_gets_a_suffix(self):
        channel = self.channel("taken")
        status, stderr, _ = scroll(self.server.port, self.observer.nick, channel,
                                   b"  hello\r\n", "--no-banners")
        self.assertEqual(status, 0, stderr)
        self.assertIn("is in use; scrolling as watcher2", stderr)
        self.assertEqual([m[3] for m in self.received("watcher2", channel, 1)], [b"  hello"])


    def test_progress_shows_on_a_terminal_only(self):
        channel = self.channel("progress")
        art = crlf([b"line %d" % i for i in range(6)])
        master, slave = pty.openpty()
        proc = subprocess.Popen([*TOOL, "--server", "127.0.0.1:%d" % self.server.port, "--nick",
                                 "shower", "--channel", channel, "--no-banners"],
                                stdin=subprocess.PIPE, stderr=slave)
        os.close(slave)
        proc.communicate(art, timeout=RUN_LIMIT)
        shown = read_terminal(master, proc, RUN_LIMIT)
        self.assertEqual(proc.returncode, 0, shown)
        self.assertIn(b"\rquillet-scroll: line 6 of 6", shown)
        self.assertTrue(shown.rstrip().endswith(b"line 6 of 6"), shown)

        status, stderr, _ = scroll(self.server.port, "shower", channel, art, "--no-banners")
        self.assertEqual(status, 0, stderr)
        self.assertNotIn("line 6 of 6", stderr)

    def test_ctrl_c_stops_after_the_line_being_sent(self):
        channel = self.channel("stop")
        art = [b"line %d" % i for i in range(60)]
        proc = subprocess.Popen([*TOOL, "--server", "127.0.0.1:%d" % self.server.port, "--nick",
                                 "stopper", "--channel", channel, "--no-banners",
                                 "--min-delay", "100"],
                                stdin=subprocess.PIPE, stderr=subprocess.PIPE)
        proc.stdin.write(crlf(art))
        proc.stdin.close()
        self.received("stopper", channel, 3)
        proc.send_signal(signal.SIGINT)
        stderr = proc.stderr.read().decode("utf-8", "replace")
        self.assertEqual(proc.wait(RUN_LIMIT), 1, stderr)
        found = re.search(r"stopped by the user after (\d+) of 60 lines", stderr)
        self.assertTrue(found, stderr)
        accepted = int(found.group(1))
        self.assertLess(accepted, 60)
        # Every line it counts arrived, in order, and nothing after them.
        self.assertEqual([m[3] for m in self.received("stopper", channel, accepted)], art[:accepted])
        irc_servers.wait_until(lambda: any(n == "stopper" for n, _ in self.observer.quits), 20,
                               "the QUIT")
        self.assertEqual(len(self.observer.lines_from("stopper", channel)), accepted)


class KilledServerTest(unittest.TestCase):
    def test_server_killed_mid_scroll(self):
        server = IrcServer(KIND).start()
        observer = Observer(server.port)
        try:
            observer.join("#art")
            proc = subprocess.Popen([*TOOL, "--server", "127.0.0.1:%d" % server.port, "--nick",
                                     "scroller", "--channel", "#art"],
                                    stdin=subprocess.PIPE, stderr=subprocess.PIPE)
            proc.stdin.write(crlf(art_200()))
            proc.stdin.close()
            irc_servers.wait_until(lambda: len(observer.lines_from("scroller", "#art")) >= 3, 60,
                                   "the first lines")
            server.kill()
            stderr = proc.stderr.read().decode("utf-8", "replace")
            self.assertEqual(proc.wait(RUN_LIMIT), 1, stderr)
            self.assertEqual(len(one_line(stderr)), 1, stderr)
            self.assertIn("the server closed the connection", stderr)
            self.assertRegex(stderr, r"after \d+ of 204 lines")
        finally:
            observer.close()
            server.stop()


class NoServerTests(unittest.TestCase):
    def test_nothing_listening(self):
        port = irc_servers.free_port()
        status, stderr, _ = scroll(port, "scroller", "#art", b"art\r\n")
        self.assertEqual(status, 1, stderr)
        self.assertEqual(len(one_line(stderr)), 1, stderr)
        self.assertIn("cannot connect to 127.0.0.1 port %d" % port, stderr)

    def test_a_server_that_never_speaks(self):
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        held = []
        threading.Thread(target=lambda: held.append(listener.accept()), daemon=True).start()
        try:
            status, stderr, _ = scroll(listener.getsockname()[1], "scroller", "#art", b"art\r\n",
                                       "--timeout", "3", timeout=60)
            self.assertEqual(status, 1, stderr)
            self.assertEqual(len(one_line(stderr)), 1, stderr)
            self.assertIn("the server stopped answering", stderr)
        finally:
            listener.close()
            for conn, _ in held:
                conn.close()

    def listen(self, family=socket.AF_INET, address="127.0.0.1", talk=None):
        """A listener that accepts connections (and runs talk(conn) on each,
        on a thread); returns its port and the list of accepted ones."""
        listener = socket.socket(family)
        listener.bind((address, 0))
        listener.listen(4)
        accepted = []

        def serve():
            while True:
                try:
                    conn, _ = listener.accept()
                except OSError:
                    return
                accepted.append(conn)
                if talk:
                    threading.Thread(target=talk, args=(conn,), daemon=True).start()

        threading.Thread(target=serve, daemon=True).start()

        def close():
            listener.close()
            for conn in accepted:
                conn.close()
        self.addCleanup(close)
        return listener.getsockname()[1], accepted

    def run_tool(self, *args, art=b"art\r\n", env=None):
        done = subprocess.run([*TOOL, "--nick", "scroller", "--channel", "#art", *args],
                              input=art, capture_output=True, timeout=60, env=env)
        return done.returncode, done.stderr.decode("utf-8", "replace")

    def test_ipv6_addresses_with_and_without_a_port(self):
        try:
            port, accepted = self.listen(socket.AF_INET6, "::1")
        except OSError as e:
            self.skipTest("no IPv6 loopback: %s" % e)
        status, stderr = self.run_tool("--server", "[::1]:%d" % port, "--timeout", "2")
        self.assertEqual(status, 1, stderr)
        self.assertIn("the server stopped answering", stderr)
        self.assertEqual(len(accepted), 1, stderr)
        # Without a port, the default one; bracketed or bare.
        for server in ("::1", "[::1]"):
            status, stderr = self.run_tool("--server", server, "--timeout", "2")
            self.assertEqual(status, 1, stderr)
            self.assertNotIn("cannot find", stderr)
            self.assertRegex(stderr, r"stopped answering|cannot connect to ::1 port 6667")
        for bad in ("[::1", "[::1]6667", "[::1]:", "[]:6667", "host:"):
            status, stderr = self.run_tool("--server", bad)
            self.assertEqual(status, 2, (bad, stderr))

    def test_names_that_resolve_to_ipv6_first(self):
        # nss_wrapper gives the tool (and Wine under it) a hosts file of the
        # test's own: one name with only ::1, one with ::1 before 127.0.0.1.
        folder = tempfile.mkdtemp(prefix="qv-hosts-")
        self.addCleanup(shutil.rmtree, folder)
        hosts = os.path.join(folder, "hosts")
        with open(hosts, "w") as f:
            f.write("::1 six.test\n::1 dual.test\n127.0.0.1 dual.test\n")
        env = dict(os.environ, LD_PRELOAD="libnss_wrapper.so", NSS_WRAPPER_HOSTS=hosts,
                   NSS_WRAPPER_PASSWD="/etc/passwd", NSS_WRAPPER_GROUP="/etc/group")
        for family, address, name in ((socket.AF_INET6, "::1", "six.test"),
                                      (socket.AF_INET6, "::1", "dual.test"),
                                      # ::1 refuses; the next address is tried.
                                      (socket.AF_INET, "127.0.0.1", "dual.test")):
            try:
                port, accepted = self.listen(family, address)
            except OSError as e:
                self.skipTest("no IPv6 loopback: %s" % e)
            status, stderr = self.run_tool("--server", "%s:%d" % (name, port), "--timeout", "2",
                                           env=env)
            self.assertEqual(status, 1, (name, address, stderr))
            self.assertIn("the server stopped answering", stderr)
            self.assertEqual(len(accepted), 1, (name, address, stderr))

    def test_a_server_that_pings_and_never_welcomes_times_out(self):
        def ping_forever(conn):
            try:
                while True:
                    conn.sendall(b"PING :still-here\r\n:irc.test NOTICE * :*** wait\r\n")
                    time.sleep(0.3)
            except OSError:
                pass
        port, _ = self.listen(talk=ping_forever)
        started = time.monotonic()
        status, stderr = self.run_tool("--server", "127.0.0.1:%d" % port, "--timeout", "3")
        self.assertEqual(status, 1, stderr)
        self.assertIn("the server stopped answering (no welcome", stderr)
        self.assertLess(time.monotonic() - started, 30)

    def test_control_bytes_in_the_art_are_refused_before_anything_is_sent(self):
        port, accepted = self.listen()
        art = b"fine\r\n\x01VERSION\x01\r\nbold \x02ok\x02 \x1b[2J"
        status, stderr = self.run_tool("--server", "127.0.0.1:%d" % port, art=art)
        self.assertEqual(status, 1, stderr)
        self.assertIn("line 2, column 1: 01 (^A)", stderr)
        self.assertIn("line 2, column 9: 01 (^A)", stderr)
        self.assertIn("line 3, column 11: 1B (^[)", stderr)
        self.assertNotIn("column 6: 02", stderr)
        self.assertIn("nothing sent", stderr)
        time.sleep(0.5)
        self.assertEqual(accepted, [])

    def test_usage_errors(self):
        cases = [
            [],
            ["--server", "127.0.0.1", "--nick", "a"],
            ["--server", "127.0.0.1", "--nick", "a", "--channel", "art"],
            ["--server", "127.0.0.1:99999", "--nick", "a", "--channel", "#art"],
            ["--server", "127.0.0.1", "--nick", "a b", "--channel", "#art"],
            ["--server", "127.0.0.1", "--nick", "a", "--channel", "#art", "--encoding", "latin-9"],
            ["--server", "127.0.0.1", "--nick", "a", "--channel", "#art", "--frobnicate"],
            ["--server", "127.0.0.1", "--nick", "a", "--channel", "#art", "/no/such/file"],
            ["--server", "127.0.0.1", "--nick", "a", "--channel", "#art", "--tls-fingerprint",
             "12:34"],
            ["--server", "127.0.0.1", "--nick", "a", "--channel", "#art", "--sasl-external"],
            ["--server", "127.0.0.1", "--nick", "a", "--channel", "#art", "--tls-cert", "c.pem",
             "--sasl-external", "--sasl", "a"],
            ["--server", "127.0.0.1", "--nick", "a", "--channel", "#art", "--sasl", "a b"],
        ]
        for args in cases:
            with self.subTest(args):
                done = subprocess.run([*TOOL, *args], input=b"", capture_output=True, timeout=30)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertTrue(done.stderr)


def main():
    global TOOL, KIND
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--runner", help="runs the tool (the Wine runner for the Windows build)")
    parser.add_argument("--server", required=True, choices=irc_servers.KINDS + ("none",))
    args, rest = parser.parse_known_args()
    TOOL = ["bash", args.runner, args.tool] if args.runner else [args.tool]
    KIND = args.server
    suite = unittest.TestSuite()
    loader = unittest.defaultTestLoader
    if KIND == "none":
        suite.addTests(loader.loadTestsFromTestCase(NoServerTests))
    else:
        suite.addTests(loader.loadTestsFromTestCase(ServerTests))
        suite.addTests(loader.loadTestsFromTestCase(KilledServerTest))
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
