"""How quillet-scroll learns that the server handled its lines, on real servers.

    delivery_test.py --tool PATH --server ngircd|inspircd [--runner cmake/wine-run.sh]

The tool talks to the server through a recording relay on loopback, so the
test sees every command it sent. InspIRCd offers echo-message and
labeled-response: each line goes labelled, its echo confirms it, and no PING
is sent; a refusal mid-scroll names the line refused. ngIRCd offers neither:
PINGs pace the scroll, and no line carries a label.
"""

import argparse
import os
import re
import socket
import subprocess
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import irc_servers  # noqa: E402
from irc_servers import IrcServer, Observer, crlf  # noqa: E402

TOOL = None
KIND = None
RUN_LIMIT = 300


class Relay:
    """Passes bytes between the tool and the server, keeping the tool's lines."""

    def __init__(self, server_port):
        self.server_port = server_port
        self.sent = []  # the client's lines, in order
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(4)
        self.port = self.listener.getsockname()[1]
        self.sockets = []
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            server = socket.create_connection(("127.0.0.1", self.server_port))
            self.sockets += [client, server]
            threading.Thread(target=self._pipe, args=(client, server, True), daemon=True).start()
            threading.Thread(target=self._pipe, args=(server, client, False), daemon=True).start()

    def _pipe(self, source, target, record):
        pending = b""
        while True:
            try:
                data = source.recv(65536)
            except OSError:
                data = b""
            if not data:
                try:
                    target.shutdown(socket.SHUT_WR)
                except OSError:
                    pass
                return
            if record:
                pending += data
                *lines, pending = pending.split(b"\r\n")
                self.sent += lines
            try:
                target.sendall(data)
            except OSError:
                return

    def commands(self, name):
        """The tool's lines whose command (after any tags) is `name`."""
        found = []
        for line in self.sent:
            words = line.split(b" ")
            if words and words[0].startswith(b"@"):
                words = words[1:]
            if words and words[0] == name:
                found.append(line)
        return found

    def close(self):
        self.listener.close()
        for s in self.sockets:
            s.close()


class DeliveryTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = IrcServer(KIND).start()
        cls.observer = Observer(cls.server.port)

    @classmethod
    def tearDownClass(cls):
        cls.observer.close()
        cls.server.stop()

    def relay(self):
        relay = Relay(self.server.port)
        self.addCleanup(relay.close)
        return relay

    def test_lines_are_confirmed_by_echo_where_offered_else_by_ping(self):
        channel = "#echo"
        self.observer.join(channel)
        relay = self.relay()
        art = [b"line %d" % i for i in range(12)]
        done = subprocess.run([*TOOL, "--server", "127.0.0.1:%d" % relay.port, "--nick",
                               "echoer", "--channel", channel, "--no-banners"],
                              input=crlf(art), capture_output=True, timeout=RUN_LIMIT)
        self.assertEqual(done.returncode, 0, done.stderr)
        irc_servers.wait_until(lambda: len(self.observer.lines_from("echoer", channel)) >= 12,
                               30, "the lines")
        self.assertEqual([m[3] for m in self.observer.lines_from("echoer", channel)], art)
        privmsgs = relay.commands(b"PRIVMSG")
        self.assertEqual(len(privmsgs), 12)
        if KIND == "inspircd":
            self.assertTrue(any(b"echo-message" in l for l in relay.commands(b"CAP")),
                            relay.sent[:5])
            self.assertEqual(relay.commands(b"PING"), [])
            self.assertTrue(all(l.startswith(b"@label=") for l in privmsgs), privmsgs[:2])
        else:
            self.assertTrue(relay.commands(b"PING"))
            self.assertFalse(any(l.startswith(b"@") for l in privmsgs), privmsgs[:2])

    def test_a_refusal_mid_scroll_names_the_line(self):
        if KIND != "inspircd":
            self.skipTest("ngIRCd offers no labels")
        channel = "#hushed"
        self.observer.join(channel)
        art = [b"row %d" % i for i in range(40)]
        proc = subprocess.Popen([*TOOL, "--server", "127.0.0.1:%d" % self.server.port,
                                 "--nick", "hushed", "--channel", channel, "--no-banners",
                                 "--min-delay", "300"],
                                stdin=subprocess.PIPE, stderr=subprocess.PIPE)
        proc.stdin.write(crlf(art))
        proc.stdin.close()
        irc_servers.wait_until(lambda: len(self.observer.lines_from("hushed", channel)) >= 3,
                               60, "the first lines")
        with self.observer._lock:
            self.observer._conn.mode(channel, "+m")
        stderr = proc.stderr.read().decode("utf-8", "replace")
        self.assertEqual(proc.wait(RUN_LIMIT), 1, stderr)
        found = re.search(r"refusing art line (\d+) \(\"row (\d+)\"\)", stderr)
        self.assertTrue(found, stderr)
        refused = int(found.group(1))
        self.assertEqual(found.group(2).encode(), b"%d" % (refused - 1))
        self.assertIn("cannot send to #hushed", stderr)
        # Every line before the refused one arrived; it and those after did not.
        time.sleep(0.5)
        got = [m[3] for m in self.observer.lines_from("hushed", channel)]
        self.assertEqual(got, art[:refused - 1])


def main():
    global TOOL, KIND
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--runner", help="runs the tool (the Wine runner for the Windows build)")
    parser.add_argument("--server", required=True, choices=irc_servers.KINDS)
    args = parser.parse_args()
    TOOL = ["bash", args.runner, args.tool] if args.runner else [args.tool]
    KIND = args.server
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(DeliveryTests)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
