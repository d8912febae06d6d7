#!/usr/bin/python3
"""quillet-scroll in plain text and over TLS, side by side: lines per second
and time to the first line (from the tool's start, as the observer in the
channel saw it), on each Debian IRC server (loopback, default flood
settings), for the native build and optionally the Windows build under Wine.

    /usr/bin/python3 bench/irc_tls_figures.py build/host/irc_tool/quillet-scroll \\
        [--wine build/windows/irc_tool/quillet-scroll.exe] [--lines 60] [ngircd|inspircd ...]

The TLS runs trust the run's own test authority through --tls-ca. Under
Wine the time to the first line includes Wine starting the program, so the
plain-text run beside it is the one to compare with.
"""

import argparse
import os
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "irc"))
from irc_servers import KINDS, Certs, IrcServer, Observer, art_200, crlf  # noqa: E402

WINE_RUN = os.path.join(here, "..", "cmake", "wine-run.sh")


def measure(cmd, art, observer, nick, channel, count):
    started = time.monotonic()
    done = subprocess.run(cmd, input=art, capture_output=True)
    deadline = time.monotonic() + 30
    while len(observer.lines_from(nick, channel)) < count and time.monotonic() < deadline:
        time.sleep(0.1)
    times = [t for t, *_ in observer.lines_from(nick, channel)]
    rate = (len(times) - 1) / (times[-1] - times[0]) if len(times) > 1 else 0.0
    first = times[0] - started if times else float("nan")
    return done.returncode, len(times), first, rate


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("--wine")
    parser.add_argument("--lines", type=int, default=60)
    parser.add_argument("kinds", nargs="*", default=list(KINDS))
    args = parser.parse_args()
    lines = art_200()[:args.lines]
    art = crlf(lines)
    certs = Certs()
    builds = [("native", [args.tool], certs.ca)]
    if args.wine:
        builds.append(("wine", ["bash", WINE_RUN, args.wine], "Z:" + certs.ca.replace("/", "\\")))
    try:
        for kind in args.kinds:
            server = IrcServer(kind, tls=certs.good).start()
            observer = Observer(server.port)
            try:
                n = 0
                for build, prefix, ca in builds:
                    for mode in ("plain", "tls"):
                        n += 1
                        nick, channel = "fig%d" % n, "#fig%d" % n
                        observer.join(channel)
                        where = (["--server", "127.0.0.1:%d" % server.port] if mode == "plain" else
                                 ["--server", "localhost:%d" % server.tls_port, "--tls-ca", ca])
                        status, got, first, rate = measure(
                            prefix + where + ["--nick", nick, "--channel", channel,
                                              "--no-banners"],
                            art, observer, nick, channel, len(lines))
                        print("%-8s %-6s %-5s %d/%d lines, first after %.2f s, %.2f lines/s, "
                              "exit %d" % (kind, build, mode, got, len(lines), first, rate,
                                           status), flush=True)
            finally:
                observer.close()
                server.stop()
    finally:
        certs.remove()


if __name__ == "__main__":
    main()
