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
import socket
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "irc"))
from irc_servers import KINDS, IrcServer, Observer, art_200, crlf, decode_1252  # noqa: E402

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
    started = time.monotonic()
    s = socket.create_connection(("127.0.0.1", server.port))
    s.sendall(b"NICK naive\r\nUSER naive 0 * :naive\r\n")
    received = bytearray()
    closed = threading.Event()

    def reader():
        while True:
            try:
                data = s.recv(65536)
            except OSError:
                data = b""
            if not data:
                closed.set()
                return
            received.extend(data)
            for line in bytes(received).split(b"\r\n"):
                if line.startswith(b"PING"):
                    s.sendall(b"PONG" + line[4:] + b"\r\n")
            del received[:bytes(received).rfind(b"\r\n") + 2 if b"\r\n" in received else 0]
            reader.log.append(data)

    reader.log = []
    threading.Thread(target=reader, daemon=True).start()
    while b" 001 " not in b"".join(reader.log):
        time.sleep(0.05)
    s.sendall(b"JOIN " + channel.encode() + b"\r\n")
    while b" JOIN " not in b"".join(reader.log):
        time.sleep(0.05)
    sent_at = []
    for line in art_200():
        if closed.is_set():
            break
        text = decode_1252(line).encode("utf-8") if line else "\u00a0".encode()
        try:
            s.sendall(b"PRIVMSG " + channel.encode() + b" :" + text + b"\r\n")
        except OSError:
            break
        sent_at.append(time.monotonic())
        time.sleep(NAIVE_GAP)
    closed.wait(5 if not closed.is_set() else 0)
    # Let the server work off what it holds, or end the connection.
    deadline = time.monotonic() + 400
    while time.monotonic() < deadline and not closed.is_set():
        if len(observer.lines_from("naive", channel)) >= len(sent_at):
            break
        time.sleep(0.5)
    times = [t for t, *_ in observer.lines_from("naive", channel)]
    log = b"".join(reader.log)
    error = [l for l in log.split(b"\r\n") if l.startswith(b"ERROR")]
    s.close()
    lags = [times[i] - sent_at[i] for i in range(min(len(times), len(sent_at)))]
    return {
        "delivered": len(times),
        "sent": len(sent_at),
        "first": times[0] - started if times else None,
        "rate": rate(times),
        "max_lag": max(lags) if lags else None,
        "outcome": (error[0].decode() if error else
                    ("connection closed" if closed.is_set() else "still connected")),
    }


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
                   "%.2f s" % naive["first"] if naive["first"] is not None else "-",
                   naive["rate"],
                   "%.1f s" % naive["max_lag"] if naive["max_lag"] is not None else "-",
                   naive["outcome"]), flush=True)
        finally:
            observer.close()
            server.stop()


if __name__ == "__main__":
    main()
