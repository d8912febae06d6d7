"""quillet-scroll over TLS against real IRC servers on loopback.

    tls_test.py --tool PATH [--runner cmake/wine-run.sh] --server ngircd|inspircd

The server takes TLS on one port, with a certificate for localhost from a
test authority made for the run, and plain text on another, where a real
client watches the channel. A second server of the same kind has an expired
certificate. The tool is the native build, or the Windows build run under
Wine (--runner). The authority is trusted only through --tls-ca: the
system's trust store does not hold it.
"""

import argparse
import os
import shutil
import socket
import subprocess
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import irc_servers  # noqa: E402
from irc_servers import (Certs, IrcServer, Observer, art_200, crlf, decode_1252,  # noqa: E402
                         read_terminal)

TOOL = None
WINE_RUN = None
KIND = None
NBSP = "\u00a0"
RUN_LIMIT = 600


def tool_path(path):
    """A file name as the tool takes it: Windows programs under Wine see the
    Unix root as drive Z:."""
    return "Z:" + path.replace("/", "\\") if WINE_RUN else path


def scroll(server, nick, channel, art, *extra, timeout=RUN_LIMIT):
    cmd = ([TOOL] if not WINE_RUN else ["bash", WINE_RUN, TOOL]) + [
        "--server", server, "--nick", nick, "--channel", channel, *extra]
    started = time.monotonic()
    done = subprocess.run(cmd, input=art, capture_output=True, timeout=timeout)
    stderr = done.stderr.decode("utf-8", "replace")
    # Wine's own notes are not the tool's.
    stderr = "\n".join(line for line in stderr.splitlines()
                       if line.strip() and not line.startswith(("wine", "winenv", "0")))
    return done.returncode, stderr, started


class Recorder:
    """A relay in front of the server's TLS port that keeps every byte the
    client sends."""

    def __init__(self, port):
        self.sent = b""
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.port = self.listener.getsockname()[1]
        self.upstream = port
        self.thread = threading.Thread(target=self._relay, daemon=True)
        self.thread.start()

    def _relay(self):
        client, _ = self.listener.accept()
        server = socket.create_connection(("127.0.0.1", self.upstream))

        def down():
            try:
                while data := server.recv(65536):
                    client.sendall(data)
            except OSError:
                pass
            try:
                client.shutdown(socket.SHUT_WR)
            except OSError:
                pass

        threading.Thread(target=down, daemon=True).start()
        try:
            while data := client.recv(65536):
                self.sent += data
                server.sendall(data)
        except OSError:
            pass
        server.close()
        client.close()

    def close(self):
        self.thread.join(30)
        self.listener.close()


def tls_records(data):
    """The content types of the TLS records `data` is made of, or None when
    it is not TLS records from end to end."""
    types = []
    while data:
        if len(data) < 5 or data[0] not in (20, 21, 22, 23) or data[1] != 3:
            return None
        length = int.from_bytes(data[3:5], "big")
        if len(data) < 5 + length:
            return None
        types.append(data[0])
        data = data[5 + length:]
    return types


class TlsTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.certs = Certs()
        cls.server = IrcServer(KIND, tls=cls.certs.good).start()
        cls.expired = IrcServer(KIND, tls=cls.certs.expired).start()
        cls.observer = Observer(cls.server.port)
        cls.ca = tool_path(cls.certs.ca)

    @classmethod
    def tearDownClass(cls):
        cls.observer.close()
        cls.server.stop()
        cls.expired.stop()
        cls.certs.remove()

    def channel(self, name):
        channel = "#" + name
        self.observer.join(channel)
        return channel

    def test_art_goes_whole_and_exact_over_verified_tls(self):
        channel = self.channel("tlsart")
        art = art_200()[:40]
        status, stderr, started = scroll("localhost:%d" % self.server.tls_port, "tlser", channel,
                                         crlf(art), "--tls", "--tls-ca", self.ca)
        self.assertEqual(status, 0, stderr)
        irc_servers.wait_until(
            lambda: len(self.observer.lines_from("tlser", channel)) >= 2 + len(art) + 2, 30,
            "the scroll")
        lines = self.observer.lines_from("tlser", channel)
        got = [m[3].decode("utf-8") for m in lines]
        self.assertEqual(got[2:-2], [decode_1252(line) if line else NBSP for line in art])
        self.assertEqual(len(got), 2 + len(art) + 2)
        times = [t for t, *_ in lines]
        print("%s%s over TLS: %d lines, first after %.2f s, %.2f lines/s" %
              (KIND, " (Wine)" if WINE_RUN else "", len(times), times[0] - started,
               (len(times) - 1) / (times[-1] - times[0])), flush=True)

    def test_names_beyond_windows_1252_reach_the_server_and_open_their_files(self):
        # The channel, the folder, the art and the authorities' file all
        # have names that Windows-1252 cannot hold.
        name = "\u0101rt-\u65e5\u672c"
        folder = os.path.join(self.certs.dir, name)
        os.makedirs(folder, exist_ok=True)
        ca = os.path.join(folder, name + ".pem")
        shutil.copy(self.certs.ca, ca)
        art = art_200()[:6]
        art_file = os.path.join(folder, name + ".txt")
        with open(art_file, "wb") as f:
            f.write(crlf(art))
        channel = self.channel(name)
        status, stderr, _ = scroll("localhost:%d" % self.server.tls_port, "wider", channel, b"",
                                   "--tls-ca", tool_path(ca), "--no-banners", tool_path(art_file))
        self.assertEqual(status, 0, stderr)
        irc_servers.wait_until(
            lambda: len(self.observer.lines_from("wider", channel)) >= len(art), 30, "the scroll")
        self.assertEqual([m[3].decode("utf-8") for m in self.observer.lines_from("wider", channel)],
                         [decode_1252(line) if line else NBSP for line in art])
        # A message naming such a file reaches a pipe as UTF-8.
        missing = tool_path(os.path.join(folder, "gone-" + name + ".txt"))
        status, stderr, _ = scroll("localhost:%d" % self.server.tls_port, "wider", channel, b"",
                                   "--tls-ca", tool_path(ca), missing)
        self.assertEqual(status, 2, stderr)
        self.assertIn("cannot open " + missing, stderr)

    def test_a_name_beyond_windows_1252_reaches_a_terminal_whole(self):
        # Standard error on a terminal: under Wine a console, written to in
        # UTF-16 and shown on the terminal as UTF-8.
        missing = tool_path(os.path.join(self.certs.dir, "gone-\u0101rt-\u65e5\u672c.txt"))
        cmd = ([TOOL] if not WINE_RUN else ["bash", WINE_RUN, TOOL]) + [
            "--server", "localhost", "--nick", "termer", "--channel", "#term", missing]
        master, slave = os.openpty()
        proc = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=slave, start_new_session=True)
        os.close(slave)
        shown = read_terminal(master, proc, RUN_LIMIT)
        self.assertEqual(proc.wait(RUN_LIMIT), 2, shown)
        self.assertIn(("cannot open " + missing).encode("utf-8"), shown)

    def test_certificates_refused_with_their_reason(self):
        wrong = "00" * 32
        cases = [
            ("untrusted", "localhost", self.server.tls_port, ["--tls"],
             "its certificate is not trusted"),
            ("wrongname", "127.0.0.1", self.server.tls_port, ["--tls", "--tls-ca", self.ca],
             "its certificate is for another name, not 127.0.0.1"),
            ("expired", "localhost", self.expired.tls_port, ["--tls", "--tls-ca", self.ca],
             "its certificate has expired"),
            ("pinned", "localhost", self.server.tls_port, ["--tls-fingerprint", wrong],
             "is not the one whose fingerprint was given (it has SHA-256 " +
             self.certs.fingerprint(self.certs.good) + ")"),
        ]
        for nick, host, port, extra, message in cases:
            with self.subTest(nick):
                channel = self.channel(nick)
                status, stderr, _ = scroll("%s:%d" % (host, port), nick, channel, b"a\r\n",
                                           *extra, "--timeout", "20")
                self.assertEqual(status, 1, stderr)
                self.assertEqual(len(stderr.splitlines()), 1, stderr)
                self.assertIn("refused the TLS connection to " + host + ": ", stderr)
                self.assertIn(message, stderr)
        time.sleep(1)
        for nick, *_ in cases:
            self.assertEqual(self.observer.lines_from(nick, "#" + nick), [])

    def test_nothing_goes_in_clear_after_a_refused_handshake(self):
        for nick, extra in (("unclear", ["--tls"]), ("unpinned", ["--tls-fingerprint", "ab" * 32])):
            with self.subTest(nick):
                relay = Recorder(self.server.tls_port)
                status, stderr, _ = scroll("localhost:%d" % relay.port, nick, "#clear", b"a\r\n",
                                           *extra, "--timeout", "20")
                relay.close()
                self.assertEqual(status, 1, stderr)
                self.assertIn("refused the TLS connection", stderr)
                self.assertTrue(relay.sent, "no handshake at all")
                types = tls_records(relay.sent)
                self.assertIsNotNone(types, relay.sent)
                # No application data before the handshake's end (TLS 1.2),
                # and in any case nothing of IRC in the clear.
                for word in (b"NICK", b"USER", b"QUIT", b"PRIVMSG"):
                    self.assertNotIn(word, relay.sent)

    def test_a_pinned_fingerprint_is_trusted_alone(self):
        channel = self.channel("pinned")
        fingerprint = self.certs.fingerprint(self.certs.good)
        # Neither the authority nor the name (127.0.0.1) would pass; the pin does.
        status, stderr, _ = scroll("127.0.0.1:%d" % self.server.tls_port, "pinner", channel,
                                   b"  pinned\r\n", "--tls-fingerprint", fingerprint.lower(),
                                   "--no-banners")
        self.assertEqual(status, 0, stderr)
        irc_servers.wait_until(lambda: self.observer.lines_from("pinner", channel), 30, "the line")
        self.assertEqual([m[3] for m in self.observer.lines_from("pinner", channel)],
                         [b"  pinned"])

    def test_a_plain_text_port_is_not_taken_for_tls(self):
        status, stderr, _ = scroll("localhost:%d" % self.server.port, "plainer", "#plain",
                                   b"a\r\n", "--tls", "--tls-ca", self.ca, "--timeout", "3")
        self.assertEqual(status, 1, stderr)
        self.assertEqual(len(stderr.splitlines()), 1, stderr)
        self.assertIn("TLS", stderr)
        self.assertEqual(self.observer.lines_from("plainer", "#plain"), [])

    def test_a_server_that_stops_mid_record_is_given_up_on_in_time(self):
        # The start of a handshake record, then silence with the socket open.
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        held = []

        def answer():
            client, _ = listener.accept()
            held.append(client)
            client.recv(65536)
            client.sendall(b"\x16\x03\x03\x00\x40\x02\x00\x00")

        threading.Thread(target=answer, daemon=True).start()
        try:
            status, stderr, _ = scroll("localhost:%d" % listener.getsockname()[1], "stalled",
                                       "#stalled", b"a\r\n", "--tls", "--tls-ca", self.ca,
                                       "--timeout", "3", timeout=120)
        finally:
            for client in held:
                client.close()
            listener.close()
        self.assertEqual(status, 1, stderr)
        self.assertIn("no TLS handshake with localhost within the time allowed", stderr)


def main():
    global TOOL, WINE_RUN, KIND
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--runner", help="runs the tool (the Wine runner for the Windows build)")
    parser.add_argument("--server", required=True, choices=irc_servers.KINDS)
    args = parser.parse_args()
    TOOL, WINE_RUN, KIND = args.tool, args.runner, args.server
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(TlsTests)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
