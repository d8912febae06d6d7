#!/usr/bin/python3
"""How fast quillet-scroll gets the 200-line test art into a channel of each
Debian IRC server (default flood settings, loopback), against a naive sender
that writes one line every 0.3 s and never listens for the server's pace.

    /usr/bin/python3 bench/irc_pacing.py build/host/irc_tool/quillet-scroll

Prints, per server and sender: lines delivered, time to the first line as the
observer saw it, lines per second, the longest delay between a line's sending
and its arrival (naive sender), and whether the server disconnected the sender.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "irc"))
from irc_servers import KINDS, IrcServer, Observer, art_200, crlf  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from irc_reference import send_at_rate  # noqa: E402

NAIVE_GAP = 0.3


def rate(times):
    return (len(times) - 1) / (times[-1] - times[0]) if len(times) > 1 else 0.0


def run_tool(tool, server, observer, channel):
    art = crlf(art_200())
    started = time.monotonic()
    done = subprocess.run([tool, "--server", "127.0.0.1:%d" % server.port, "--nick", "paced",
                           "--channel", channel, "--no-banners"], input=art, capture_output=True)
    ended = time.monotonic()
    time.sleep(1)
    times = [t for t, *_ in observer.lines_from("paced", channel)]
    return {
        "delivered": len(times),
        "first": times[0] - started if times else None,
        "rate": rate(times),
        "total": ended - started,
        "outcome": "exit %d %s" % (done.returncode, done.stderr.decode().strip()),
    }


def run_naive(server, observer, channel):
    # The reference sender at a fixed gap, whatever the server's own rate.
    return send_at_rate(server.port, observer, channel, "naive", art_200(), 1 / NAIVE_GAP)


def main():
    tool = sys.argv[1]
    kinds = sys.argv[2:] or list(KINDS)
    for kind in kinds:
        server = IrcServer(kind).start()
        observer = Observer(server.port)
        try:
            observer.join("#paced")
            observer.join("#naive")
            paced = run_tool(tool, server, observer, "#paced")
            print("%-8s quillet-scroll: %d/200 lines, first after %.2f s, %.2f lines/s, "
                  "%.1f s in all, %s" % (kind, paced["delivered"], paced["first"], paced["rate"],
                                         paced["total"], paced["outcome"]), flush=True)
            naive = run_naive(server, observer, "#naive")
            print("%-8s naive 0.3 s:    %d/200 lines delivered (%d sent), first after %s, "
                  "%.2f lines/s, longest delay %s, %s" %
                  (kind, naive["delivered"], naive["sent"],
                   "%.2f s" % naive["first"],
                   naive["rate"],
                   "%.1f s" % naive["max_lag"],
                   naive["outcome"]), flush=True)
        finally:
            observer.close()
            server.stop()


if __name__ == "__main__":
    main()
