#!/usr/bin/env python3
"""quillet-bigtext against Debian's figlet, byte for byte: every built-in
font in every layout mode, direction, justification, width and paragraph
mode, text on standard input and in arguments, and figlet's ISO 2022 input.

Glyphs drawn with Latin-1 bytes (bubble, digital and term above 127) are
left out: figlet, built for UTF-8 fonts, prints whatever its buffer held for
them, while quillet-bigtext keeps the bytes (the font tests check that)."""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

FONTS = ["banner", "big", "block", "bubble", "digital", "ivrit", "lean", "mini", "mnemonic",
         "script", "shadow", "slant", "small", "smscript", "smshadow", "smslant", "standard",
         "term"]
LATIN1_GLYPHS = {"bubble", "digital", "term"}

# Each set of options runs on every font: the layouts (each smushing rule on
# its own), the directions, justification, widths (a glyph wider than the
# line, a line cut at the width) and paragraphs.
MODES = [
    [], ["-k"], ["-W"], ["-S"], ["-o"], ["-s", "-m-1"], ["-k", "-m", "-2"],
    ["-m1"], ["-m", "2"], ["-m", "4"], ["-m", "8"], ["-m", "16"], ["-m", "32"], ["-m", "191"],
    ["-R"], ["-R", "-k"], ["-R", "-o"], ["-R", "-S", "-l"], ["-L", "-R", "-X", "-W"],
    ["-c"], ["-r", "-w", "33"], ["-R", "-x", "-w", "61"],
    ["-w", "1"], ["-w", "10"], ["-R", "-w", "25"], ["-w", "300", "-w", "0"],
    ["-p"], ["-p", "-n", "-k"], ["-p", "-c", "-w", "50"],
]
# Text in arguments with these options.
ARGUMENT_MODES = [[], ["-R"], ["-p", "-o"], ["-p", "-w", "40"]]

ASCII_TEXT = (b"Hello, World! {[(<_|/\\>)]} ][ }{ )( >< \\/ /\\ __ ||\n"
              b"The quick brown fox jumps over the lazy dog; 0123456789 $#@&*+-=?\n"
              b"a single\nline end\n\n  blank line\tand tab \x01\x7f ~^`'\"\r\n"
              b"averyveryveryverylongwordthatcannotfitonanyreasonablyshortline x\n")
LATIN1_TEXT = b"Gr\xfc\xdfe \xc4\xd6\xdc\xe4\xf6\xfc \xe9\xe8\xe7 \xa9\xbf\xa1\n"
ARGUMENTS = ["Big", "text", "", "on two lines", "-", "[x]"]

# Figlet's input: SO and SI, single shifts, designations and an ESC at the end.
ISO2022_TEXTS = [b"a\x0eA\x0fb\n", b"x\x8e\xe9y\x8fAz\n", b"\x1b-AAB\x0e\xe9\x0f\n",
                 b"\x1b(Bq\x1b)Bw\x0er\x0f\x1bNs\n", b"\x1b$Bab\n", b"end\x1b"]


def run(command, stdin):
    result = subprocess.run(command, input=stdin, capture_output=True, timeout=60)
    return result.returncode, result.stdout


# Under Wine, fewer: the Windows build reads and writes bytes, not text, and
# takes its text from the wide command line.
WINE_FONTS = ["standard", "big", "ivrit", "term"]
WINE_MODES = [[], ["-R", "-c"], ["-p", "-w", "40"]]


def cases(tool, figlet, fontdir, modes):
    for font in FONTS if modes is MODES else WINE_FONTS:
        for mode in modes:
            text = ASCII_TEXT if font in LATIN1_GLYPHS else ASCII_TEXT + LATIN1_TEXT
            ours = [tool, "-f", font] + mode
            theirs = [figlet, "-d", fontdir, "-f", font] + mode
            yield ours, theirs, text
            if mode in ARGUMENT_MODES:
                yield ours + ARGUMENTS, theirs + ARGUMENTS, b""
        if font not in LATIN1_GLYPHS and modes is MODES:
            yield [tool, "-f", font, "-D"], [figlet, "-d", fontdir, "-f", font, "-D"], ASCII_TEXT
    for text in ISO2022_TEXTS:
        yield [tool], [figlet, "-d", fontdir], text
    if modes is not MODES:
        return
    # A font named by folder and by file rather than built in.
    yield [tool, "-d", fontdir, "-f", "slant"], [figlet, "-d", fontdir, "-f", "slant"], ASCII_TEXT
    yield ([tool, "-f", fontdir + "/small.flf", "-k"], [figlet, "-f", fontdir + "/small", "-k"],
           ASCII_TEXT)


def error_failures(tool):
    """A font that cannot be found or read: one line naming it, status 1."""
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "cut.flf"), "wb") as font:
            font.write(b"flf2a$ 2 1 4 0 1\ncomment\n $@\n $@@\n!@\n")
        checks = [
            ([tool, "-d", folder, "-f", "cut", "x"],
             b"quillet-bigtext: %s/cut.flf:5: the file ends within glyph 33 ('!'): 1 of 2 lines\n"
             % folder.encode()),
            ([tool, "-f", "nosuchfont", "x"], b"quillet-bigtext: nosuchfont: Unable to open font file\n"),
        ]
        for command, message in checks:
            result = subprocess.run(command, capture_output=True, timeout=60)
            if (result.returncode, result.stdout, result.stderr) != (1, b"", message):
                failures.append("%s: status %d, %r" % (" ".join(command[1:]), result.returncode,
                                                       result.stderr))
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--figlet", default="/usr/bin/figlet")
    parser.add_argument("--fontdir", default="/usr/share/figlet")
    parser.add_argument("--runner", help="runs the tool (cmake/wine-run.sh for the Windows build)")
    args = parser.parse_args()
    tool = [args.runner, args.tool] if args.runner else [args.tool]

    def check(case):
        ours, theirs, text = case
        ours = tool + ours[1:]
        expected = run(theirs, text)
        got = run(ours, text)
        return None if got == expected else (ours, text, expected, got)

    modes = WINE_MODES if args.runner else MODES
    all_cases = list(cases(args.tool, args.figlet, args.fontdir, modes))
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        failures = [f for f in pool.map(check, all_cases) if f]
    for ours, text, expected, got in failures[:5]:
        print("MISMATCH:", " ".join(ours[len(tool):]), repr(text[:40]))
        print("  figlet (status %d):\n%s" % (expected[0], expected[1].decode("latin-1")))
        print("  quillet-bigtext (status %d):\n%s" % (got[0], got[1].decode("latin-1")))
    print("%d of %d cases match figlet" % (len(all_cases) - len(failures), len(all_cases)))
    errors = [] if args.runner else error_failures(args.tool)
    for error in errors:
        print("WRONG ERROR:", error)
    return 1 if failures or errors else 0


if __name__ == "__main__":
    sys.exit(main())
