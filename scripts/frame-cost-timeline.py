#!/usr/bin/env python3
"""Second by second from a game's exec, for scripts/frame-cost.sh --timeline.

Usage: frame-cost-timeline.py PID EXEC_NS COUNTER SECONDS LABEL

Each second s from the exec (EXEC_NS, the wall clock in nanoseconds when the program was
started) to SECONDS it prints the process's CPU over that second in % of one core (all threads,
then the main thread, the renderer's workers and the rest, with the busiest of the rest), the
frames shown and the share of the window they put on the screen (bench/preload/FrameCount.c's
counters: the pixels put over the frames times the whole window's). It returns when the
process ends or the seconds are over."""
import os
import struct
import sys
import time


def threads(pid):
    """{tid: (name, cpu ns)} of the process's threads."""
    out = {}
    base = f"/proc/{pid}/task"
    try:
        tids = os.listdir(base)
    except OSError:
        return out
    for tid in tids:
        try:
            with open(f"{base}/{tid}/schedstat") as f:
                ns = int(f.read().split()[0])
            with open(f"{base}/{tid}/comm") as f:
                name = f.read().strip()
        except (OSError, ValueError, IndexError):
            continue
        out[int(tid)] = (name, ns)
    return out


def counters(path):
    try:
        with open(path, "rb") as f:
            data = f.read(24)
        if len(data) == 24:
            return struct.unpack("QQQ", data)
    except OSError:
        pass
    return (0, 0, 0)


def main():
    pid, exec_ns, counter, seconds, label = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], int(sys.argv[4]), sys.argv[5]
    last_threads, last_counts = {}, (0, 0, 0)
    for s in range(0, seconds + 1):
        wait = (exec_ns + s * 1_000_000_000 - time.time_ns()) / 1e9
        if wait > 0:
            time.sleep(wait)
        now_threads, now_counts = threads(pid), counters(counter)
        if not now_threads:
            break
        if s > 0:
            main_ns = worker_ns = other_ns = 0
            busiest, busiest_ns = "-", 0
            for tid, (name, ns) in now_threads.items():
                used = ns - last_threads.get(tid, (name, 0))[1]
                if tid == pid:
                    main_ns += used
                elif name.startswith("llvmpipe"):
                    worker_ns += used
                else:
                    other_ns += used
                    if used > busiest_ns:
                        busiest, busiest_ns = name, used
            frames = now_counts[0] - last_counts[0]
            pixels = now_counts[1] - last_counts[1]
            window = now_counts[2]
            share = 100.0 * pixels / (frames * window) if frames and window else 0.0
            total = main_ns + worker_ns + other_ns
            print(f"{label:<8} {s:>4} {total / 1e7:>8.1f} {main_ns / 1e7:>7.1f} {worker_ns / 1e7:>8.1f} "
                  f"{other_ns / 1e7:>7.1f} {busiest[:15]:>15} {busiest_ns / 1e7:>7.1f} {frames:>7} {share:>9.1f}",
                  flush=True)
        last_threads, last_counts = now_threads, now_counts


if __name__ == "__main__":
    main()
