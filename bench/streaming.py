#!/usr/bin/python3
"""How quillet-filter streams: for each chain, its peak memory, the time to
its first output byte and its whole time, on synthetic art read from a file
and written into a pipe that this script empties as fast as it can.

    bench/streaming.py [--size-mb N] [--build DIR] [--tool PATH ...]

DIR is a host build (default build/host) that holds bench/make-synthetic-art
and tool/quillet-filter; each --tool adds another quillet-filter to measure
on the same input (an older build, to compare). The art (1024 MB unless told)
goes to a folder of its own in the temporary folder and is deleted at the end.
Peak memory is the process's maximum resident set, as the kernel counts it
(from /usr/bin/time, package time).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

CHAINS = [["Bubble Top 1"], ["Reverse"], ["Ghost", "Indent"], ["Stretch", "Shadow"]]


def measure(tool, chain, art, work):
    """(seconds to the first output byte, seconds in all, peak KiB, output bytes)"""
    peak_file = os.path.join(work, "peak")
    # /usr/bin/time reports the tool's own peak (a peak taken here would
    # count this script's copy of itself before the tool starts).
    command = ["/usr/bin/time", "-f", "%M", "-o", peak_file, tool, *chain]
    buffer = bytearray(1 << 20)
    with open(art, "rb") as source:
        start = time.monotonic()
        child = subprocess.Popen(command, stdin=source, stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL)
    out = child.stdout.fileno()
    total = os.readv(out, [memoryview(buffer)[:1]])
    first_at = time.monotonic() - start
    while True:
        got = os.readv(out, [buffer])
        if got == 0:
            break
        total += got
    status = child.wait()
    done_at = time.monotonic() - start
    child.stdout.close()
    if status != 0:
        sys.exit(f"streaming: {tool} {chain} exited with {status}")
    with open(peak_file) as peak:
        return first_at, done_at, int(peak.read().split()[-1]), total


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--size-mb", type=int, default=1024)
    parser.add_argument("--build", default=os.path.join(root, "build", "host"))
    parser.add_argument("--tool", action="append", default=[])
    options = parser.parse_args()
    maker = os.path.join(options.build, "bench", "make-synthetic-art")
    tools = [os.path.join(options.build, "tool", "quillet-filter")] + options.tool
    for program in [maker] + tools:
        if not os.access(program, os.X_OK):
            sys.exit(f"streaming: {program} not built")

    work = tempfile.mkdtemp(prefix="qv-streaming-")
    try:
        art = os.path.join(work, "art.txt")
        with open(art, "wb") as target:
            subprocess.run([maker, f"{options.size_mb}M"], stdout=target, check=True)
        size = os.path.getsize(art)
        print(f"input: {size} bytes ({size / 2**20:.0f} MiB) of synthetic art, from a file;"
              " output into a pipe")
        print(f"{'tool':<40} {'chain':<22} {'first byte':>11} {'whole':>8} {'peak':>10}")
        for tool in tools:
            for chain in CHAINS:
                first_at, done_at, peak_kib, _ = measure(tool, chain, art, work)
                print(f"{tool[-40:]:<40} {'; '.join(chain):<22} {first_at * 1000:>8.1f} ms"
                      f" {done_at:>6.2f} s {peak_kib / 1024:>6.1f} MiB")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
