#!/usr/bin/env python3
"""Runs the viewer under strace with homes that once led its files elsewhere (200 characters
long, a backslash, a dot) and checks that every file it creates, writes, renames or removes
lies inside its home.

    writes_inside_home.py VIEWER
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

CALLS = "open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat," \
        "link,linkat,symlink,symlinkat,truncate,chmod,fchmodat"
WRITING = re.compile(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC")
RESULT = re.compile(r"\) += (-?\d+)(?:<(.*)>)?$")
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')


def unescape(text):
    return text.encode("latin-1").decode("unicode_escape").encode("latin-1").decode("utf-8")


def inside(path, home):
    return path == home or path.startswith(home + "/")


def check(viewer, home, work):
    """The paths written outside `home` in one run, and whether anything was written in it."""
    trace = os.path.join(work, "trace")
    text = os.path.join(work, "f.txt")
    with open(text, "w") as f:
        f.write("hello\nworld\n")
    env = dict(os.environ, ZQ_HOME=home)
    # The leak checker cannot run under a tracer; the suites check leaks without one.
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    try:
        run = subprocess.run(["strace", "-f", "-qq", "-y", "-s", "4096", "-o", trace,
                              "-e", "trace=" + CALLS, viewer, "--dump", "--mode", "text", text],
                             env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             text=True, timeout=300)
    except subprocess.TimeoutExpired:
        return ["the viewer did not end"], False
    if run.returncode != 0:
        return ["the viewer failed (%d): %s" % (run.returncode, run.stderr.strip())], False
    real = os.path.realpath(home)
    fds = {}  # descriptor number -> the folder or file it was opened on, as strace names it
    outside, wrote = [], False
    with open(trace, errors="replace") as f:
        for line in f:
            line = re.sub(r"^\d+ +", "", line.rstrip("\n"))
            result = RESULT.search(line)
            if not result or int(result.group(1)) < 0:
                continue
            call = line.split("(", 1)[0]
            named = unescape(result.group(2)) if result.group(2) else ""
            if named and call.startswith("open"):
                fds[result.group(1)] = named
            if call.startswith("open") or call == "creat":
                if call != "creat" and not WRITING.search(line):
                    continue
                paths = [named]
            else:
                paths = [unescape(p) for p in STRING.findall(line)]
            for p in paths:
                m = re.match(r"/proc/self/fd/(\d+)(/.*|$)", p)
                if m and m.group(1) in fds:
                    p = fds[m.group(1)] + m.group(2)
                if call.startswith("mkdir") and not inside(p, real) and real.startswith(p + "/"):
                    continue  # a folder on the way to the home, which the home needs
                if inside(p, real):
                    wrote = True
                else:
                    outside.append("%s: %s" % (call, p))
    return outside, wrote


def main():
    viewer = sys.argv[1]
    if not shutil.which("strace"):
        print("strace is missing")
        return 1
    failures = 0
    with tempfile.TemporaryDirectory(prefix="zq-home-") as top:
        long_home = os.path.join(top, "l" * 100)
        long_home = os.path.join(long_home, "with.dot" + "m" * (200 - len(long_home) - 9))
        homes = {
            "200 characters": long_home,
            "a backslash": os.path.join(top, "back\\slash"),
            "a dot": os.path.join(top, "with.dot", "h"),
        }
        for what, home in homes.items():
            work = tempfile.mkdtemp(dir=top)
            outside, wrote = check(viewer, home, work)
            if outside or not wrote:
                failures += 1
                print("FAIL home with %s (%s):" % (what, home))
                for o in outside:
                    print("    written outside: " + o)
                if not wrote:
                    print("    nothing written inside")
            else:
                print("OK   home with %s (%d characters)" % (what, len(home)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
