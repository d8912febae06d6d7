"""The program and quillet-scroll send the same PRIVMSG lines, byte for byte,
for the same art, on a real server on loopback.

    same_lines_test.py --tool quillet-scroll --link link_scroll --server ngircd|inspircd

`link_scroll` (tests/net) scrolls through IrcLink as the program does. Both
talk to the server through a recording relay; each run's PRIVMSG lines,
from the channel name on, are compared. The arts: with a final line break
(it ends the last line: no blank line after it), without one, and with
blank lines in the middle and at the end (each sent as a no-break space).
"""

import argparse
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import irc_servers  # noqa: E402
from delivery_test import Relay  # noqa: E402
from irc_servers import IrcServer  # noqa: E402

TOOL = None
LINK = None
KIND = None
RUN_LIMIT = 120
NBSP = "\u00a0".encode("utf-8")

ARTS = {
    "final break": (b"  /\\_/\\\r\n ( o.o )\r\n  > ^ <  \xaf\xaf\x95\r\n",
                    [b"  /\\_/\\", b" ( o.o )", b"  > ^ <  \xc2\xaf\xc2\xaf\xe2\x80\xa2"]),
    "no final break": (b"top\r\nbottom", [b"top", b"bottom"]),
    "blank lines": (b"a\r\n\r\n\r\nb\r\n\r\n", [b"a", NBSP, NBSP, b"b", NBSP]),
}


def privmsgs(relay, channel):
    prefix = b"PRIVMSG " + channel.encode() + b" :"
    return [line[len(prefix):] for line in relay.sent if line.startswith(prefix)]


class SameLines(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = IrcServer(KIND, ircv3=False).start()
        cls.folder = tempfile.mkdtemp()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def scroll(self, command, name, art):
        relay = Relay(self.server.port)
        try:
            done = subprocess.run(command(relay.port), capture_output=True, timeout=RUN_LIMIT)
            self.assertEqual(done.returncode, 0, done.stderr.decode("utf-8", "replace"))
        finally:
            relay.close()
        return relay

    def test_the_program_and_the_tool_send_the_same_lines(self):
        for n, (name, (art, expected)) in enumerate(ARTS.items()):
            with self.subTest(name):
                path = os.path.join(self.folder, "art%d.txt" % n)
                with open(path, "wb") as f:
                    f.write(art)
                channel = "#same%d" % n
                by_tool = self.scroll(
                    lambda port: [*TOOL, "--server", "127.0.0.1:%d" % port, "--nick", "tool%d" % n,
                                  "--channel", channel, "--no-banners", path], name, art)
                by_link = self.scroll(
                    lambda port: [LINK, "127.0.0.1", str(port), "prog%d" % n, channel, path],
                    name, art)
                self.assertEqual(privmsgs(by_tool, channel), expected)
                self.assertEqual(privmsgs(by_link, channel), privmsgs(by_tool, channel))


def main():
    global TOOL, LINK, KIND
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--link", required=True)
    parser.add_argument("--server", required=True, choices=irc_servers.KINDS)
    args = parser.parse_args()
    TOOL, LINK, KIND = [args.tool], args.link, args.server
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(SameLines)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
