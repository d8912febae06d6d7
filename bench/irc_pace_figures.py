#!/usr/bin/python3
"""quillet-scroll's pace beside the reference sender (bench/irc_reference.py),
per server, plain and TLS, native and the Windows build under Wine: lines a
second as an observer in the channel saw them (over the whole art, and after
its first --skip lines, past any burst the server allows at the start), the
reference's rate, ours as a share of it, and the time to the first line (from
the tool's start).

    /usr/bin/python3 bench/irc_pace_figures.py [--wine build/windows/irc_tool/quillet-scroll.exe] \\
        [--lines 60] [--art 200|long] [--skip 15] build/host/irc_tool/quillet-scroll \\
        [ngircd inspircd inspircd-ping ...]

"inspircd" offers echo-message and labeled-response (echoes pace the
scroll); "inspircd-ping" is the same server without its IRCv3 modules
(PINGs pace it). Under Wine the time to the first line includes Wine
starting the program.
"""

import argparse
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "irc"))
sys.path.insert(0, here)
from irc_servers import Certs, IrcServer, Observer, art_200, art_long, crlf  # noqa: E402
from irc_reference import RATES, send_at_rate  # noqa: E402
from irc_tls_figures import WINE_RUN, measure  # noqa: E402

SERVERS = {"ngircd": ("ngircd", True), "inspircd": ("inspircd", True),
           "inspircd-ping": ("inspircd", False)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("--wine")
    parser.add_argument("--lines", type=int, default=60)
    parser.add_argument("--art", choices=("200", "long"), default="200",
                        help="long: lines of up to ~250 bytes in UTF-8 (art_long)")
    parser.add_argument("--skip", type=int, default=15)
    parser.add_argument("servers", nargs="*", default=list(SERVERS))
    args = parser.parse_args()
    lines = (art_200() if args.art == "200" else art_long(args.lines))[:args.lines]
    certs = Certs()
    builds = [("native", [args.tool], certs.ca)]
    if args.wine:
        builds.append(("wine", ["bash", WINE_RUN, args.wine], "Z:" + certs.ca.replace("/", "\\")))
    def after_skip(nick, channel):
        times = [t for t, *_ in observer.lines_from(nick, channel)][args.skip:]
        return (len(times) - 1) / (times[-1] - times[0]) if len(times) > 1 else 0.0

    print("| server | TLS | build | lines/s | reference lines/s | share | "
          "after %d lines: ours, reference, share | first line |" % args.skip)
    print("|---|---|---|---|---|---|---|---|")
    try:
        n = 0
        for name in args.servers:
            kind, ircv3 = SERVERS[name]
            server = IrcServer(kind, tls=certs.good, ircv3=ircv3).start()
            observer = Observer(server.port)
            try:
                for mode in ("plain", "tls"):
                    n += 1
                    channel = "#ref%d" % n
                    observer.join(channel)
                    port = server.port if mode == "plain" else server.tls_port
                    ref = send_at_rate(port, observer, channel, "ref%d" % n, lines,
                                       RATES[kind][0], certs.ca if mode == "tls" else None)
                    ref_steady = after_skip("ref%d" % n, channel)
                    for build, prefix, ca in builds:
                        n += 1
                        nick, channel = "fig%d" % n, "#fig%d" % n
                        observer.join(channel)
                        where = (["--server", "127.0.0.1:%d" % server.port] if mode == "plain" else
                                 ["--server", "localhost:%d" % server.tls_port, "--tls-ca", ca])
                        status, got, first, rate = measure(
                            prefix + where + ["--nick", nick, "--channel", channel,
                                              "--no-banners"],
                            crlf(lines), observer, nick, channel, len(lines))
                        note = "" if status == 0 and got == len(lines) else (
                            " (exit %d, %d/%d lines)" % (status, got, len(lines)))
                        steady = after_skip(nick, channel)
                        print("| %s | %s | %s | %.2f | %.2f | %.0f %% | %.2f, %.2f, %.0f %% | "
                              "%.2f s |%s" %
                              (name, "yes" if mode == "tls" else "no", build, rate, ref["rate"],
                               100 * rate / ref["rate"] if ref["rate"] else 0, steady,
                               ref_steady, 100 * steady / ref_steady if ref_steady else 0, first,
                               note), flush=True)
            finally:
                observer.close()
                server.stop()
    finally:
        certs.remove()


if __name__ == "__main__":
    main()
