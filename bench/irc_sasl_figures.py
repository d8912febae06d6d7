#!/usr/bin/python3
"""Time to the first line with and without a SASL login: quillet-scroll on
InspIRCd linked to Anope (loopback), in plain text and over TLS, for the
native build and optionally the Windows build under Wine. The time runs
from the tool's start to the first line the observer in the channel saw;
each figure is the median of --runs runs.

    /usr/bin/python3 bench/irc_sasl_figures.py build/host/irc_tool/quillet-scroll \\
        [--wine build/windows/irc_tool/quillet-scroll.exe] [--runs 3]

Under Wine the time includes Wine starting the program, so the run without a
login beside it is the one to compare with.
"""

import argparse
import os
import statistics
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "irc"))
from irc_servers import Certs, IrcServer, Observer, art_200, crlf  # noqa: E402
from irc_tls_figures import WINE_RUN, measure  # noqa: E402

ACCOUNT = "figacct"
PASSWORD = "figure-pass-1"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("--wine")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    lines = art_200()[:5]
    art = crlf(lines)
    certs = Certs()
    builds = [("native", [args.tool], certs.ca)]
    if args.wine:
        builds.append(("wine", ["bash", WINE_RUN, args.wine], "Z:" + certs.ca.replace("/", "\\")))
    server = IrcServer("inspircd", tls=certs.good, services=True).start()
    observer = Observer(server.port)
    os.environ["QV_SASL_PASSWORD"] = PASSWORD
    try:
        server.register(ACCOUNT, PASSWORD)
        n = 0
        for build, prefix, ca in builds:
            for mode in ("plain", "tls"):
                for login in ([], ["--sasl", ACCOUNT]):
                    # One channel per case: the observer may join only so many.
                    channel = "#%s-%s-%s" % (build, mode, "sasl" if login else "none")
                    observer.join(channel)
                    firsts = []
                    for _ in range(args.runs):
                        n += 1
                        nick = "fig%d" % n
                        where = (["--server", "127.0.0.1:%d" % server.port] if mode == "plain"
                                 else ["--server", "localhost:%d" % server.tls_port,
                                       "--tls-ca", ca])
                        status, got, first, _ = measure(
                            prefix + where + login + ["--nick", nick, "--channel", channel,
                                                      "--no-banners"],
                            art, observer, nick, channel, len(lines))
                        if status != 0 or got != len(lines):
                            print("run failed: exit %d, %d lines" % (status, got))
                        firsts.append(first)
                    print("inspircd %-6s %-5s %-10s first line after %.2f s (median of %d)"
                          % (build, mode, "sasl" if login else "no login",
                             statistics.median(firsts), len(firsts)), flush=True)
    finally:
        observer.close()
        server.stop()
        certs.remove()


if __name__ == "__main__":
    main()
