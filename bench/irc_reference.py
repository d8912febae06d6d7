#!/usr/bin/python3
"""The yardstick for the scroll's pace: a plain sender that knows each Debian
IRC server's flood control and writes the art at exactly the rate the server
sustains, on loopback with the servers' default settings.

    /usr/bin/python3 bench/irc_reference.py [--lines 60] [--art 200|long] [--tls] [ngircd|inspircd ...]
    /usr/bin/python3 bench/irc_reference.py --sweep 4,5,6,8 ngircd

How the servers meter a client (their sources, and measured here):

InspIRCd 3.15 ("fakelag", on by default): every command adds its penalty to
the client's account, 1000 for PRIVMSG, PING and most others (JOIN 2000, a
PONG that answers the server's PING and the first NICK and USER nothing).
Commands are read only while the account is below the connect class's
threshold (10, so 10000); once a second the account drops by `commandrate`
(1000). So after a burst of up to ten commands the server takes exactly one
command a second: 1.0 PRIVMSG a second is the sustainable rate, and a PING
costs as much as a line. Lines beyond go into the read queue (RecvQ, 4096
bytes by default; past it the client is disconnected).

ngIRCd 26: a client's commands are read in turns of at most three; when more
remain after a turn, or more than 256 bytes arrived within one second, the
connection is held until the next whole second. So a client is held to about
three commands a second once its lines queue up, and lines that arrive a
fifth of a second apart pass nearly as they come; nothing is disconnected,
the lines wait.

For each server the sender reports its lines per second as an observer in
the channel saw them, lines lost, whether the server disconnected it, the
time to its first line, and the longest delay from a line's sending to its
arrival, which grows when the rate is more than the server sustains.
"""

import argparse
import os
import socket
import ssl
import sys
import threading
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "irc"))
from irc_servers import KINDS, Certs, IrcServer, Observer, art_200, art_long, decode_1252  # noqa: E402

# Lines a second each server sustains with its default settings. ngIRCd has
# two: the fixed sender of a line every 0.2 s, and the rate measured with
# --sweep as the fastest at which no delay builds up.
RATES = {
    "inspircd": [1.0],
    "ngircd": [5.0],
}


def message(line):
    return decode_1252(line).encode("utf-8") if line else "\u00a0".encode("utf-8")


def send_at_rate(port, observer, channel, nick, lines, rate, tls_ca=None):
    """Registers, joins and writes `lines` a 1/rate apart; returns figures."""
    started = time.monotonic()
    raw = socket.create_connection(("127.0.0.1" if tls_ca is None else "localhost", port))
    if tls_ca is not None:
        context = ssl.create_default_context(cafile=tls_ca)
        raw = context.wrap_socket(raw, server_hostname="localhost")
    s = raw
    lock = threading.Lock()
    heard = []
    closed = threading.Event()

    def send(data):
        with lock:
            s.sendall(data)

    def reader():
        pending = b""
        while True:
            try:
                data = s.recv(65536)
            except OSError:
                data = b""
            if not data:
                closed.set()
                return
            pending += data
            *complete, pending = pending.split(b"\r\n")
            for line in complete:
                heard.append(line)
                if line.startswith(b"PING"):
                    send(b"PONG" + line[4:] + b"\r\n")

    threading.Thread(target=reader, daemon=True).start()
    send(b"NICK " + nick.encode() + b"\r\nUSER ref 0 * :reference\r\n")
    while not any(b" 001 " in l for l in heard):
        if closed.wait(0.02):
            raise RuntimeError("not welcomed: %r" % heard[-3:])
    send(b"JOIN " + channel.encode() + b"\r\n")
    while not any(b" JOIN " in l and l.startswith(b":" + nick.encode() + b"!") for l in heard):
        if closed.wait(0.02):
            raise RuntimeError("join refused: %r" % heard[-3:])
    sent_at = []
    begin = time.monotonic()
    for i, line in enumerate(lines):
        due = begin + i / rate
        while time.monotonic() < due:
            time.sleep(min(0.01, max(0.0, due - time.monotonic())))
        if closed.is_set():
            break
        try:
            send(b"PRIVMSG " + channel.encode() + b" :" + message(line) + b"\r\n")
        except OSError:
            break
        sent_at.append(time.monotonic())
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline and not closed.is_set():
        if len(observer.lines_from(nick, channel)) >= len(sent_at):
            break
        time.sleep(0.1)
    times = [t for t, *_ in observer.lines_from(nick, channel)]
    error = [l for l in heard if l.startswith(b"ERROR")]
    dropped = closed.is_set()  # before our own QUIT closes it
    try:
        send(b"QUIT :reference done\r\n")
    except OSError:
        pass
    s.close()
    lags = [times[i] - sent_at[i] for i in range(min(len(times), len(sent_at)))]
    return {
        "delivered": len(times),
        "sent": len(sent_at),
        "first": times[0] - started if times else float("nan"),
        "rate": (len(times) - 1) / (times[-1] - times[0]) if len(times) > 1 else 0.0,
        "max_lag": max(lags) if lags else float("nan"),
        "last_lag": lags[-1] if lags else float("nan"),
        "outcome": (error[0].decode("utf-8", "replace") if error else
                    "disconnected" if dropped else "connected"),
    }


def report(kind, mode, rate, lines, r):
    print("%-8s %-5s reference %.2f/s: %d/%d lines, first after %.2f s, %.2f lines/s, "
          "longest delay %.2f s (last %.2f s), %s" %
          (kind, mode, rate, r["delivered"], len(lines), r["first"], r["rate"], r["max_lag"],
           r["last_lag"], r["outcome"]), flush=True)


def run(kinds, lines, rates_for, tls):
    certs = Certs() if tls else None
    n = 0
    try:
        for kind in kinds:
            server = IrcServer(kind, tls=certs.good if certs else None).start()
            observer = Observer(server.port)
            try:
                for rate in rates_for(kind):
                    for mode in ("plain", "tls") if tls else ("plain",):
                        n += 1
                        nick, channel = "ref%d" % n, "#ref%d" % n
                        observer.join(channel)
                        port = server.port if mode == "plain" else server.tls_port
                        r = send_at_rate(port, observer, channel, nick, lines, rate,
                                         certs.ca if mode == "tls" else None)
                        report(kind, mode, rate, lines, r)
            finally:
                observer.close()
                server.stop()
    finally:
        if certs:
            certs.remove()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lines", type=int, default=60)
    parser.add_argument("--art", choices=("200", "long"), default="200",
                        help="long: lines of up to ~250 bytes in UTF-8 (art_long)")
    parser.add_argument("--tls", action="store_true", help="each rate over TLS as well")
    parser.add_argument("--sweep", help="comma-separated rates to try instead of the known ones")
    parser.add_argument("kinds", nargs="*", default=list(KINDS))
    args = parser.parse_args()
    lines = (art_200() if args.art == "200" else art_long(args.lines))[:args.lines]
    if args.sweep:
        rates = [float(r) for r in args.sweep.split(",")]
        run(args.kinds, lines, lambda kind: rates, args.tls)
    else:
        run(args.kinds, lines, lambda kind: RATES[kind], args.tls)


if __name__ == "__main__":
    main()
