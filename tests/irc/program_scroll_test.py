"""The program's "Scroll to IRC..." under Wine against a real ngIRCd on
loopback, watched by a python3-irc observer in the channel, and its login
against InspIRCd linked to Anope (an account registered for the run).

    program_scroll_test.py --runner cmake/wine-run.sh --test app_irc_test.exe

Starts the server (plain text and, with a certificate made for the run, TLS)
and the observer, then the in-process Windows test, which fills in the dialog
with the server's port (QV_IRC_PORT, or QV_IRC_TLS_PORT with TLS ticked and
the certificate's fingerprint) and scrolls; then checks that the art reached
the channels whole.
"""

import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from irc_servers import Certs, IrcServer, Observer, wait_until  # noqa: E402

CHANNEL = "#gallery"
STOP_CHANNEL = "#stopped"
LONG_CHANNEL = "#long"
TLS_CHANNEL = "#secure"
DISCONNECT_CHANNEL = "#stay"
CONTROL_CHANNEL = "#controls"
RENAMED_CHANNEL = "#renamed"
SASL_CHANNEL = "#members"
SASL_ACCOUNT = "painteracct"
SASL_PASSWORD = "brush-and-ink-7"
NICK = "painter"
# The art the Windows test puts in the editor, as the channel must show it.
ART = ["  /\\_/\\", " ( o.o )", "\u00a0", "  > ^ <  \u00af\u00af\u2022"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runner", required=True, help="runs the test (the Wine runner)")
    parser.add_argument("--test", required=True)
    args = parser.parse_args()
    certs = Certs()
    server = IrcServer("ngircd", tls=certs.good).start()
    observer = Observer(server.port)
    sasl_server = IrcServer("inspircd", services=True).start()
    sasl_observer = Observer(sasl_server.port)
    try:
        sasl_server.register(SASL_ACCOUNT, SASL_PASSWORD)
        sasl_observer.join(SASL_CHANNEL)
        observer.join(CHANNEL)
        observer.join(TLS_CHANNEL)
        observer.join(STOP_CHANNEL)
        observer.join(LONG_CHANNEL)
        observer.join(DISCONNECT_CHANNEL)
        observer.join(CONTROL_CHANNEL)
        env = dict(os.environ, QV_IRC_PORT=str(server.port), QV_IRC_CHANNEL=CHANNEL,
                   QV_IRC_STOP_CHANNEL=STOP_CHANNEL, QV_IRC_LONG_CHANNEL=LONG_CHANNEL,
                   QV_IRC_DISCONNECT_CHANNEL=DISCONNECT_CHANNEL,
                   QV_IRC_CONTROL_CHANNEL=CONTROL_CHANNEL, QV_IRC_NICK=NICK,
                   QV_IRC_RENAMED_CHANNEL=RENAMED_CHANNEL, QV_IRC_TAKEN_NICK=observer.nick,
                   QV_IRC_TLS_PORT=str(server.tls_port), QV_IRC_TLS_CHANNEL=TLS_CHANNEL,
                   QV_IRC_TLS_FINGERPRINT=certs.fingerprint(certs.good),
                   QV_IRC_SASL_PORT=str(sasl_server.port), QV_IRC_SASL_CHANNEL=SASL_CHANNEL,
                   QV_IRC_SASL_ACCOUNT=SASL_ACCOUNT, QV_IRC_SASL_PASSWORD=SASL_PASSWORD)
        done = subprocess.run(["bash", args.runner, args.test, "--gtest_color=no"], env=env,
                              timeout=600)
        if done.returncode != 0:
            print("the Windows test failed (status %d)" % done.returncode)
            return 1
        expected = 2 + len(ART) + 2
        try:
            wait_until(lambda: len(observer.lines_from(NICK, CHANNEL)) >= expected, 30,
                       "the scroll in the channel")
        except AssertionError as e:
            print(e, observer.messages)
            return 1
        got = [m[3].decode("utf-8") for m in observer.lines_from(NICK, CHANNEL)]
        if got[2:-2] != ART or "\x0311" not in got[0] or "\x0311" not in got[-1]:
            print("the channel shows something else:", got)
            return 1
        print("the scroll reached the channel:", len(got), "lines")

        # The same art over TLS, through the dialog with TLS ticked.
        wait_until(lambda: len(observer.lines_from(NICK, TLS_CHANNEL)) >= expected, 30,
                   "the scroll over TLS")
        secure = [m[3].decode("utf-8") for m in observer.lines_from(NICK, TLS_CHANNEL)]
        if secure != got:
            print("the scroll over TLS shows something else:", secure)
            return 1
        print("the scroll over TLS reached its channel:", len(secure), "lines")

        # The stopped scroll: its header, the art up to the stop, then the
        # same closing lines as the whole scroll's.
        wait_until(lambda: len(observer.lines_from(NICK, STOP_CHANNEL)) >= 2 + 3 + 2, 30,
                   "the stopped scroll in its channel")
        time.sleep(2)  # nothing more may follow
        stopped = [m[3].decode("utf-8") for m in observer.lines_from(NICK, STOP_CHANNEL)]
        art = stopped[2:-2]
        if (stopped[:2] != got[:2] or stopped[-2:] != got[-2:] or not 3 <= len(art) < 40
                or art != ["art %d" % n for n in range(1, len(art) + 1)]):
            print("the stopped scroll shows something else:", stopped)
            return 1
        print("the stopped scroll ended after art line %d with its closing lines" % len(art))

        # Disconnect chosen mid-scroll is greyed: the whole art and the closing
        # lines arrive.
        wait_until(lambda: len(observer.lines_from(NICK, DISCONNECT_CHANNEL)) >= 2 + 20 + 2, 30,
                   "the scroll with a Disconnect in it")
        stayed = [m[3].decode("utf-8") for m in observer.lines_from(NICK, DISCONNECT_CHANNEL)]
        if (stayed[:2] != got[:2] or stayed[-2:] != got[-2:]
                or stayed[2:-2] != ["line %d" % n for n in range(1, 21)]):
            print("the scroll with a Disconnect in it shows something else:", stayed)
            return 1
        print("Disconnect during the scroll left it whole")

        # The long line: nothing after No, then the scroll once, cut, after Yes.
        wait_until(lambda: len(observer.lines_from(NICK, LONG_CHANNEL)) >= 2 + 3 + 2, 30,
                   "the scroll with a long line")
        time.sleep(2)
        sent = [m[3].decode("utf-8") for m in observer.lines_from(NICK, LONG_CHANNEL)]
        art = sent[2:-2]
        if (len(sent) != 7 or art[0] != "short" or art[2] != "end"
                or not 100 < len(art[1]) < 300 or art[1] != "\u00af" * len(art[1])):
            print("the scroll with a long line shows something else:", sent)
            return 1
        print("the long line went once, cut to %d of 300 characters" % len(art[1]))

        # Control bytes: nothing after No, then the art once, the bytes shown.
        wait_until(lambda: len(observer.lines_from(NICK, CONTROL_CHANNEL)) >= 2 + 2 + 2, 30,
                   "the scroll with control bytes")
        time.sleep(2)
        sent = [m[3].decode("utf-8") for m in observer.lines_from(NICK, CONTROL_CHANNEL)]
        if len(sent) != 6 or sent[2:4] != ["ok", "^AVERSION^A"]:
            print("the scroll with control bytes shows something else:", sent)
            return 1
        print("the control bytes went once, shown as ^A")

        # The login: the scroll once, under the account; the refused login
        # joined nothing and sent nothing.
        wait_until(lambda: len(sasl_observer.lines_from(NICK, SASL_CHANNEL)) >= expected, 30,
                   "the scroll after the login")
        time.sleep(2)
        logged = [m[3].decode("utf-8") for m in sasl_observer.lines_from(NICK, SASL_CHANNEL)]
        joins = [j for j in sasl_observer.joins if j[1] == SASL_CHANNEL and j[0] != "watcher"]
        if logged != got or len(joins) != 1:
            print("the login's channel shows something else:", logged, joins)
            return 1
        print("the scroll with a login reached its channel once; the refused login sent nothing")
        return 0
    finally:
        sasl_observer.close()
        sasl_server.stop()
        observer.close()
        server.stop()
        certs.remove()


if __name__ == "__main__":
    sys.exit(main())
