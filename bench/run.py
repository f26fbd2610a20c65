#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Measures helpview side by side with less, cat, grep and a memchr scan in a
pseudo-terminal, and helpview-build beside its Markdown library's own parse,
and checks its goals as ratios taken in the same run.

    python3 bench/run.py [--helpview PATH] [--dynamic PATH] [--reps N] [--cpus N] [--no-write]

Builds build-bench/helpview (Release, static link) and build-bench-dynamic/
helpview (the C library linked dynamically) when no binaries are given,
builds the memchr scan with cc, generates the help files in a temporary
directory, prints the tables and writes them into docs/performance.md
between its bench markers. Needs less, grep, cat, cc, strace and valgrind;
takes a few minutes.
"""
import argparse
import fcntl
import os
import platform
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROWS, COLS = 25, 80
PROMPT = b"Type SCREEN NUMBER or Enter to Cancel:"
PAUSE = b"Enter=Continue M=Menu Esc=End "
LAST = b"LAST SCREEN OF THE FILE"
FLOOR_READY = b"floor: ready"
ENV = {
    "PATH": "/usr/bin:/bin",
    "TERM": "xterm",
    "LANG": "C.UTF-8",
    "LC_ALL": "C.UTF-8",
    "LESSHISTFILE": "-",  # less writes no history file
    "HOME": "/nonexistent",
}


# ---------------------------------------------------------------- help files

def help_file(target_bytes):
    """A help file of about target_bytes: a title, 11 contents entries and as
    many screens of 20 lines as it takes. Every line is numbered, so any line
    can be found on the screen; the last screen has no marker after it."""
    lines = [b"Benchmark Help"]
    lines += [b" %d,Topic number %d" % (n, n) for n in range(1, 12)]
    lines.append(b"##")
    screen, size = 1, sum(len(x) + 2 for x in lines)
    while True:
        if screen > 1:
            lines.append(b"##%d" % screen)
        for i in range(20):
            text = b"screen %5d line %2d: the quick brown fox jumps over the lazy dog" % (screen, i)
            lines.append(text)
            size += len(text) + 2
        size += 5
        if size >= target_bytes or screen == 32767:
            break
        screen += 1
    lines.append(LAST)
    return b"".join(x + b"\r\n" for x in lines), screen


# ---------------------------------------------------------------- the terminal

class Pty:
    """A program on the slave side of a new pseudo-terminal of 80 x 25, as
    the controlling terminal of its own session (less reads keys from
    /dev/tty). Started with posix_spawn, so the harness adds little to the
    times. Everything it writes is collected."""

    def __init__(self, argv):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        slave_name = os.ttyname(slave)
        program = shutil.which(argv[0], path=ENV["PATH"]) or argv[0]
        # The new session leader opens the terminal first, which makes it its
        # controlling terminal.
        actions = [(os.POSIX_SPAWN_CLOSE, 0), (os.POSIX_SPAWN_OPEN, 0, slave_name, os.O_RDWR, 0),
                   (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2)]
        self.started = time.perf_counter()
        self.pid = os.posix_spawn(program, argv, ENV, file_actions=actions, setsid=True)
        os.close(slave)
        self.out = bytearray()
        self.closed = False
        self.status = None

    def exited(self):
        if self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = status
        return self.status is not None

    def pump(self, timeout):
        if self.closed:
            time.sleep(timeout)
            return
        ready, _, _ = select.select([self.master], [], [], timeout)
        if ready:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                data = b""
            if data:
                self.out += data
            else:
                self.closed = True

    def wait_for(self, pattern, count=1, start=0, timeout=120.0):
        """Seconds from the start until pattern has appeared count times."""
        deadline = time.perf_counter() + timeout
        seen, searched = 0, start
        while True:
            # Only the new output is searched, so a long one costs no more.
            while seen < count:
                at = self.out.find(pattern, searched)
                if at < 0:
                    break
                seen, searched = seen + 1, at + len(pattern)
            if seen >= count:
                return time.perf_counter() - self.started
            searched = max(searched, len(self.out) - len(pattern) + 1)
            if time.perf_counter() > deadline or (self.closed and self.exited()):
                raise RuntimeError("%r never came; output ends %r" % (pattern, bytes(self.out[-300:])))
            self.pump(0.5)

    def wait_for_exit(self, timeout=120.0):
        """Seconds from the start until all output is read and the program is gone."""
        deadline = time.perf_counter() + timeout
        while not self.closed:
            if time.perf_counter() > deadline:
                raise RuntimeError("the program did not end")
            self.pump(0.5)
        t = time.perf_counter() - self.started
        while not self.exited():
            if time.perf_counter() > deadline:
                raise RuntimeError("the program did not end")
            time.sleep(0.001)
        return t

    def send(self, data):
        os.write(self.master, data)

    def kill(self):
        """Ends the program at once (cat on a large file) and reaps it."""
        if not self.exited():
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
            self.status = 0
        os.close(self.master)

    def finish(self):
        try:
            self.wait_for_exit(30)
        finally:
            if not self.exited():
                os.kill(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
            os.close(self.master)


def floor_run(argv, done):
    """A floor program's time from the Enter that starts its work to the
    marker it prints when done, once it said it is ready."""
    p = Pty(argv)
    p.wait_for(FLOOR_READY)
    time.sleep(0.05)
    mark = len(p.out)
    t0 = time.perf_counter()
    p.send(b"\r")
    p.wait_for(done, start=mark)
    t = time.perf_counter() - t0
    p.finish()
    return t, 0


def answer(p, keys):
    """Keys for a wait that has surely begun: a key that comes while the
    program is still switching the terminal's mode is not what is measured."""
    time.sleep(0.05)
    p.send(keys)


def vm_hwm(pid):
    """The process's peak resident size so far, in kB, from /proc."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM for %d" % pid)


class Subject:
    """A help file with what shows each program's first screen, worked out
    before any program starts, so no harness work falls inside a timing."""

    def __init__(self, path, data, screens):
        self.path, self.data, self.screens = path, data, screens
        lines = data.split(b"\r\n")
        self.line24 = lines[ROWS - 2]  # the last line of less's or cat's first screen
        self.less_prompt = os.path.basename(path).encode()
        self.size = len(data)


def less_ready(p, s):
    """less has drawn its first screen: the 24th line, then its prompt."""
    p.wait_for(s.line24)
    return p.wait_for(s.less_prompt, start=p.out.find(s.line24))


# ---------------------------------------------------------------- the floor

FLOOR_SOURCE = r"""
/* The least a program can do to show the last screen of a help file: wait
   for Enter, read the file in 64 KiB reads, find every line start with
   memchr, keep the offset of the last line that starts with "##", and write
   what follows that line. Lines must be shorter than the buffer. */
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

enum { chunk = 65536 };
static char buf[chunk];

int main(int argc, char **argv) {
    char c;
    static const char ready[] = "floor: ready\r\n";
    if (argc != 2 || write(1, ready, sizeof ready - 1) < 0) return 2;
    while (read(0, &c, 1) == 1 && c != '\n' && c != '\r') {}
    int fd = open(argv[1], O_RDONLY);
    if (fd < 0) return 2;
    long base = 0, last = -1;
    size_t kept = 0;
    for (;;) {
        ssize_t n = read(fd, buf + kept, chunk - kept);
        if (n <= 0) break;
        char *end = buf + kept + n, *p = buf;
        /* buf[0] starts a line: the file's first, or one kept from before. */
        if (end - p >= 2 && p[0] == '#' && p[1] == '#') last = base;
        for (;;) {
            char *nl = memchr(p, '\n', (size_t)(end - p));
            if (!nl || end - (nl + 1) < 2) { if (nl) p = nl + 1; break; }
            p = nl + 1;
            if (p[0] == '#' && p[1] == '#') last = base + (p - buf);
        }
        kept = (size_t)(end - p);
        memmove(buf, p, kept);
        base += p - buf;
    }
    if (last < 0) return 1;
    long from = last, size = base + (long)kept;
    for (;;) {  /* past the marker line */
        ssize_t n = pread(fd, buf, chunk, from);
        if (n <= 0) return 1;
        char *nl = memchr(buf, '\n', (size_t)n);
        if (nl) { from += nl + 1 - buf; break; }
        from += n;
    }
    while (from < size) {
        ssize_t n = pread(fd, buf, chunk, from);
        if (n <= 0 || write(1, buf, (size_t)n) != n) return 1;
        from += n;
    }
    return 0;
}
"""


FIND_FLOOR_SOURCE = r"""
/* The least a program can do to find a text in a help file: wait for
   Enter, read the file in 64 KiB reads, find every occurrence of the text
   with memmem (each read keeps the last bytes of the one before, so that
   no occurrence is cut), and write the line that holds the last one. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

enum { chunk = 65536 };
static char buf[chunk];

int main(int argc, char **argv) {
    char c;
    static const char ready[] = "floor: ready\r\n", done[] = "\r\nfloor: done\r\n";
    if (argc != 3 || write(1, ready, sizeof ready - 1) < 0) return 2;
    while (read(0, &c, 1) == 1 && c != '\n' && c != '\r') {}
    int fd = open(argv[1], O_RDONLY);
    size_t m = strlen(argv[2]), kept = 0;
    if (fd < 0 || m == 0 || m >= chunk) return 2;
    long base = 0, last = -1;
    for (;;) {
        ssize_t n = read(fd, buf + kept, chunk - kept);
        if (n <= 0) break;
        size_t len = kept + (size_t)n;
        for (char *p = buf, *q; (q = memmem(p, (size_t)(buf + len - p), argv[2], m)); p = q + 1)
            last = base + (q - buf);
        kept = len < m - 1 ? len : m - 1;
        memmove(buf, buf + len - kept, kept);
        base += (long)(len - kept);
    }
    if (last < 0) return 1;
    ssize_t n = pread(fd, buf, 256, last);
    char *end = n > 0 ? memchr(buf, '\r', (size_t)n) : NULL;
    if (!end || write(1, buf, (size_t)(end - buf)) < 0 || write(1, done, sizeof done - 1) < 0) return 1;
    return 0;
}
"""


def build_find_floor(workdir):
    source = os.path.join(workdir, "find_floor.c")
    binary = os.path.join(workdir, "find_floor")
    with open(source, "w") as f:
        f.write(FIND_FLOOR_SOURCE)
    subprocess.run(["cc", "-O2", "-o", binary, source], check=True)
    return binary


# Runs a program as its own child and prints that child's peak resident size:
# a child spawned from the harness itself would report the harness's size
# whenever that is larger, since the peak carries over the exec.
MEASURE_SOURCE = r"""
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc < 2) return 2;
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status;
    struct rusage usage;
    if (pid < 0 || wait4(pid, &status, 0, &usage) < 0) return 126;
    printf("%ld\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
"""
MEASURE = None  # the launcher above, built into the bench's work directory


def build_measure(workdir):
    global MEASURE
    source = os.path.join(workdir, "measure.c")
    MEASURE = os.path.join(workdir, "measure")
    with open(source, "w") as f:
        f.write(MEASURE_SOURCE)
    subprocess.run(["cc", "-O2", "-o", MEASURE, source], check=True)


def build_floor(workdir):
    source = os.path.join(workdir, "floor.c")
    binary = os.path.join(workdir, "floor")
    with open(source, "w") as f:
        f.write(FLOOR_SOURCE)
    subprocess.run(["cc", "-O2", "-o", binary, source], check=True)
    return binary


# ---------------------------------------------------------------- measurements

def to_the_prompt(hv, s):
    """Seconds from the spawn to the prompt (less: its first screen; cat:
    the 24th line, when it has written the first screen's worth)."""

    def helpview():
        p = Pty([hv, s.path])
        t = p.wait_for(PROMPT)
        answer(p, b"\r")
        p.finish()
        return t

    def less():
        p = Pty(["less", s.path])
        t = less_ready(p, s)
        answer(p, b"q")
        p.finish()
        return t

    def cat():
        p = Pty(["cat", s.path])
        t = p.wait_for(s.line24)
        p.kill()
        return t

    return {"helpview": helpview, "less": less, "cat 24 lines": cat}


def memory_at_the_prompt(hv, s):
    """VmHWM in kB while each waits at its prompt (less: its first screen)."""

    def helpview():
        p = Pty([hv, s.path])
        p.wait_for(PROMPT)
        kb = vm_hwm(p.pid)
        answer(p, b"\r")
        p.finish()
        return kb

    def less():
        p = Pty(["less", s.path])
        less_ready(p, s)
        kb = vm_hwm(p.pid)
        answer(p, b"q")
        p.finish()
        return kb

    return {"helpview": helpview, "less": less}


def last_screen(hv, floor, s):
    """The last screen of a large file. helpview and the memchr floor: from
    the Enter that asks for it to its last line on the screen, with the peak
    resident size of the run. grep -c '^##': spawn to exit. less -n +G:
    spawn to its prompt under the last line."""

    def helpview():
        p = Pty([hv, s.path])
        p.wait_for(PROMPT)
        time.sleep(0.05)
        mark = len(p.out)
        t0 = time.perf_counter()
        p.send(b"%d\r" % s.screens)
        p.wait_for(LAST, start=mark)
        t = time.perf_counter() - t0
        kb = vm_hwm(p.pid)
        answer(p, b"\r")
        p.finish()
        return t, kb

    def memchr_floor():
        return floor_run([floor, s.path], LAST)

    def grep():
        p = Pty(["grep", "-c", "^##", s.path])
        t = p.wait_for_exit()
        p.finish()
        return t, 0

    def less():
        p = Pty(["less", "-n", "+G", s.path])
        p.wait_for(LAST)
        t = p.wait_for(b"(END)", start=p.out.find(LAST))
        answer(p, b"q")
        p.finish()
        return t, 0

    return {"helpview": helpview, "memchr floor": memchr_floor, "grep -c": grep, "less -n +G": less}


LARGE_BYTES = 1_000_000_000  # the large help file: quick to write, and paging must not grow with it
MARKERLESS_BYTES = 200_000_000
FIND_TEXT = b"LAST SCREEN"  # on the last screen only; a capital makes case count
FLOOR_DONE = b"floor: done"
ADVERSARIAL_TEXT = b"a" * 63 + b"b"  # lower case: matched with case folded


def adversarial_file(target_bytes, utf8):
    """A help file of lines of 126 a's in code page 437 or, with the mark,
    UTF-8, of which only the last ends in ADVERSARIAL_TEXT: nearly a match at
    every place of every line."""
    head = (b"\xef\xbb\xbf" if utf8 else b"") + b"Adversarial\r\n##\r\n"
    line = b"a" * 126 + b"\r\n"
    count = max(1, (target_bytes - len(head)) // len(line))
    return head + line * count + b"##2\r\n" + b"a" * 62 + ADVERSARIAL_TEXT + b"\r\n"


def finding(hv, find_floor, s, text=FIND_TEXT):
    """Finding a text that only the last screen holds, from the Enter that
    starts the find: the list of every screen that holds it (to the list's
    prompt), the find from screen 1 (to its status on the last screen, the
    walk n takes from the first screen to the last), each with the peak
    resident size of the run; and the memmem floor to the line it found."""

    def find_all():
        p = Pty([hv, s.path])
        p.wait_for(PROMPT)
        answer(p, b"/" + text)
        time.sleep(0.05)
        mark = len(p.out)
        t0 = time.perf_counter()
        p.send(b"\r")
        p.wait_for(PROMPT, start=mark)
        t = time.perf_counter() - t0
        kb = vm_hwm(p.pid)
        listed = p.out.find(PROMPT, mark) + len(PROMPT)
        answer(p, b"\r")  # back to the contents list
        p.wait_for(PROMPT, start=listed)
        answer(p, b"\r")
        p.finish()
        return t, kb

    def find_from_first():
        p = Pty([hv, s.path])
        p.wait_for(PROMPT)
        answer(p, b"1\r")
        p.wait_for(PAUSE)
        answer(p, b"/" + text)
        time.sleep(0.05)
        mark = len(p.out)
        t0 = time.perf_counter()
        p.send(b"\r")
        p.wait_for(b'" 1/1', start=mark)
        t = time.perf_counter() - t0
        kb = vm_hwm(p.pid)
        answer(p, b"\r")
        p.finish()
        return t, kb

    def memmem_floor():
        return floor_run([find_floor, s.path, text.decode()], FLOOR_DONE)

    return {"find all": find_all, "find from screen 1": find_from_first, "memmem floor": memmem_floor}


PAGE_TEXT = b"quick brown"  # on every line of every screen of the large file


def large_help_file(path, target_bytes):
    """Writes a help file of about target_bytes with the most screens the
    format holds, each of 20 long lines that all hold PAGE_TEXT, in blocks so
    that it is never whole in memory. Returns its screens and line length."""
    head = [b"Benchmark Help"] + [b" %d,Topic number %d" % (n, n) for n in range(1, 12)] + [b"##"]
    screens = 32767
    fixed = sum(len(x) + 2 for x in head) + sum(len(b"##%d\r\n" % n) for n in range(2, screens + 1))
    line = len(b"screen %5d line %2d: the %s fox \r\n" % (1, 1, PAGE_TEXT))
    pad = b"." * max(0, (target_bytes - fixed) // (screens * 20) - line)
    with open(path, "wb") as f:
        f.write(b"".join(x + b"\r\n" for x in head))
        for screen in range(1, screens + 1):
            block = [] if screen == 1 else [b"##%d\r\n" % screen]
            block += [b"screen %5d line %2d: the %s fox %s\r\n" % (screen, i, PAGE_TEXT, pad) for i in range(20)]
            f.write(b"".join(block))
        f.write(LAST + b"\r\n")
    return screens, line + len(pad)


def paging_with_a_find(hv, path, screens):
    """From the Enter at screen 2's pause to screen 3's pause prompt, with no
    find and with a find of PAGE_TEXT active (to its k/N status, whose N is
    every screen of the file)."""
    status = b"/%d" % screens

    def enter(find):
        def run():
            p = Pty([hv, path])
            p.wait_for(PROMPT)
            answer(p, b"2\r")
            p.wait_for(PAUSE)
            if find:
                answer(p, b"/" + PAGE_TEXT + b"\r")
                p.wait_for(status)
            time.sleep(0.05)
            mark = len(p.out)
            t0 = time.perf_counter()
            p.send(b"\r")
            p.wait_for(status if find else PAUSE, start=mark)
            t = time.perf_counter() - t0
            answer(p, b"\x1b")
            p.finish()
            return t
        return run

    return {"no find": enter(False), "find active": enter(True)}


def markerless_file(path, kind, size):
    """A help file of size bytes with no marker: LF bytes (one line, as CR LF
    ends lines) or empty CR LF lines (an entry line every two bytes)."""
    unit = b"\n" if kind == "LF bytes" else b"\r\n"
    block = unit * (1 << 20)
    with open(path, "wb") as f:
        for _ in range(size // len(block)):
            f.write(block)
        f.write(unit * ((size % len(block)) // len(unit)))


def markerless_menu(hv, floor, path):
    """helpview from the spawn to the contents menu's number prompt, with
    the bytes it wrote to the terminal by then; the memchr floor from its
    Enter to its exit (it visits every line start and finds no marker);
    cat > /dev/null from the spawn to its exit."""

    def helpview():
        p = Pty([hv, path])
        t = p.wait_for(PROMPT)
        written = len(p.out)
        answer(p, b"\r")
        p.finish()
        return t, written

    def memchr_floor():
        p = Pty([floor, path])
        p.wait_for(FLOOR_READY)
        time.sleep(0.05)
        t0 = time.perf_counter()
        p.send(b"\r")
        p.wait_for_exit()
        t = time.perf_counter() - t0
        p.finish()
        return t, 0

    return {"helpview": helpview, "memchr floor": memchr_floor,
            "cat": lambda: run_measured(["cat", path])[0]}


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def idle_ticks(pid):
    """Clock ticks the process uses in one second of waiting, once settled."""
    time.sleep(0.1)
    before = cpu_ticks(pid)
    time.sleep(1.0)
    return cpu_ticks(pid) - before


def idle_cpu(hv, s):
    """Clock ticks of CPU used during one idle second at each wait."""
    result = {}
    p = Pty([hv, s.path])
    p.wait_for(PROMPT)
    result["prompt"] = idle_ticks(p.pid)
    answer(p, b"1\r")
    p.wait_for(PAUSE)
    result["pause"] = idle_ticks(p.pid)
    answer(p, b"\x1b")
    p.finish()

    p = Pty(["less", s.path])
    less_ready(p, s)
    result["less"] = idle_ticks(p.pid)
    answer(p, b"q")
    p.finish()
    return result


def callgrind(argv, drive, workdir):
    """Instructions of the whole process, as callgrind counts them."""
    log = os.path.join(workdir, "callgrind.log")
    p = Pty(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
             "--log-file=" + log] + argv)
    drive(p)
    p.finish()
    with open(log) as f:
        m = re.search(r"Collected : (\d+)", f.read())
    if not m:
        raise RuntimeError("callgrind gave no count")
    return int(m.group(1))


def instructions(hv, s, workdir):
    """From exec to the prompt and a cancel (less: its first screen and q)."""
    return {
        "helpview": lambda: callgrind([hv, s.path], lambda p: (p.wait_for(PROMPT), answer(p, b"\r")),
                                      workdir),
        "less": lambda: callgrind(["less", s.path], lambda p: (less_ready(p, s), answer(p, b"q")),
                                  workdir),
    }


def link_modes(binaries, s, workdir, reps):
    """Start-up of each build: instructions, time and peak memory to the
    prompt, the builds and less taking turns as everywhere else."""
    times, memory = {}, {}
    for label, hv in binaries.items():
        times[label] = to_the_prompt(hv, s)["helpview"]
        memory[label] = memory_at_the_prompt(hv, s)["helpview"]
    any_build = next(iter(binaries.values()))
    times["less"] = to_the_prompt(any_build, s)["less"]
    memory["less"] = memory_at_the_prompt(any_build, s)["less"]
    t, m = medians(times, reps), medians(memory, reps)
    rows = {}
    for label, hv in binaries.items():
        i = callgrind([hv, s.path], lambda p: (p.wait_for(PROMPT), answer(p, b"\r")), workdir)
        rows[label] = (i, t[label], m[label], t.ratio(label, "less"), m.ratio(label, "less"))
    return rows


FSTAT_CALLS = ("fstat", "fstat64", "newfstatat", "statx")
SYSCALL = re.compile(r"^(\w+)\((\d+)(.*)\)\s+=\s+(-?\d+)")


def file_calls(log, name):
    """The system calls made on the help file's descriptor, from its open to
    its close, as (call, last argument, result) in order."""
    calls, fd = [], None
    with open(log) as f:
        for line in f:
            if fd is None:
                if line.startswith("openat(") and '"%s"' % name in line and "= -1" not in line:
                    fd = int(line.rsplit("=", 1)[1])
                continue
            m = SYSCALL.match(line)
            if not m or int(m.group(2)) != fd:
                continue
            calls.append((m.group(1), m.group(3).rsplit(",", 1)[-1].strip(), int(m.group(4))))
            if m.group(1) == "close":
                fd = None
    return calls


def system_calls(hv, small, large):
    """The calls on the help file's descriptor (strace), in two walks: the
    small file's screen 1 and three Enters, and the search for the last
    screen of a large file. The open's own checks (fstat, fcntl) come
    before the first read and are counted apart."""
    log = os.path.join(os.path.dirname(small.path), "strace.log")

    def walk(s, keys_after_prompt):
        p = Pty(["strace", "-qq", "-s", "0", "-o", log, hv, s.path])
        p.wait_for(PROMPT)
        time.sleep(0.05)
        keys_after_prompt(p)
        p.finish()
        return file_calls(log, s.path)

    def paging(p):
        p.send(b"1\r")
        for n in range(1, 5):
            p.wait_for(PAUSE, count=n)
            answer(p, b"\r" if n < 4 else b"\x1b")

    def search(p):
        p.send(b"%d\r" % large.screens)
        p.wait_for(LAST)
        answer(p, b"\r")

    # One fstat of the open file before each screen drawn and each search,
    # to read a file that changed afresh: four screens; a search and its screen.
    rows = []
    for what, s, keys, checks in (("small file: screen 1, three Enters, Esc", small, paging, 4),
                                  ("%s: search for the last screen" % label_of(large), large, search, 2)):
        calls = walk(s, keys)
        reads = [r for c, _, r in calls if c == "read"]
        first_read = next((i for i, (c, _, _) in enumerate(calls) if c == "read"), len(calls))
        opening = [c for c, _, _ in calls[:first_read]]
        rest = [c for c, _, _ in calls[first_read:]]
        bytes_read = sum(r for r in reads if r > 0)
        rows.append({
            "walk": what,
            "file size": s.size,
            "reads": len(reads),
            "reads per MB read": len(reads) / max(bytes_read, 1) * 1e6,
            "largest read": max(reads) if reads else 0,
            "moves (lseek)": rest.count("lseek"),
            "checks at the open": ", ".join(sorted(set(opening))) or "none",
            "checks for a change (fstat)": len([c for c in rest if c in FSTAT_CALLS]),
            "checks allowed": checks,
            "other calls": len([c for c in rest if c not in ("read", "close") + FSTAT_CALLS]),
        })
    return rows


# ---------------------------------------------------------------- the builder

def markdown_document(target_bytes):
    """A Markdown manual of about target_bytes: topics of paragraphs (a few
    accented words among them), lists, code, a table and a quote, as real
    documents mix them."""
    words = ("the quick brown fox jumps over the lazy dog while the kettle boils "
             "water for a caf\u00e9 au lait and na\u00efve readers read the help").split()
    parts, size, n = ["# Benchmark manual\n\n"], 0, 0
    while size < target_bytes:
        n += 1
        topic = ["## Topic %d\n\n" % n]
        for p in range(6):
            topic.append(" ".join(words[(n * 7 + p * 3 + i) % len(words)] for i in range(60)) + ".\n\n")
        topic.append("- an item with *emphasis* and `code`\n- an item with a [link](https://example.org/%d)\n"
                     "  1. nested\n\n```\nint main() {\treturn %d; }\n```\n\n"
                     "| name | value |\n|---|--:|\n| x%d | %d |\n\n> a quote\n\n" % (n, n, n, n))
        text = "".join(topic)
        size += len(text.encode())
        parts.append(text)
    return "".join(parts).encode()


def run_measured(argv):
    """Seconds from the spawn to the exit, and the peak resident size in kB."""
    started = time.perf_counter()
    p = subprocess.run([MEASURE] + argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=ENV)
    taken = time.perf_counter() - started
    if p.returncode != 0:
        sys.exit("%s failed with status %d" % (" ".join(argv), p.returncode))
    return taken, int(p.stdout)


def build_builder(build):
    """helpview-build and the parser's floor, from the same tree as the viewer."""
    subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF",
                    "-DHELPVIEW_BENCH=ON"], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "-j", str(min(8, os.cpu_count() or 2)), "--target",
                    "helpview-build", "markdown_parse_floor"], check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build, "src", "builder", "helpview-build"), os.path.join(build, "bench", "markdown_parse_floor")


def builder_runs(builder, floor, path):
    return {"helpview-build": lambda: run_measured([builder, "-o", "/dev/null", path]),
            "parse only": lambda: run_measured([floor, path])}


def label_of(s):
    return "%d MB" % round(s.size / 1e6)


def by_name(hv, builder, pages, readme_md, readme_hlp):
    """Documents by name: helpview from the spawn to the contents menu's
    prompt beside man (to its pager's prompt under the first screen); a
    Markdown file beside the help file built from it and the build alone."""

    def viewer(args):
        def run():
            p = Pty([hv] + args)
            t = p.wait_for(PROMPT)
            answer(p, b"\r")
            p.finish()
            return t
        return run

    def man(page):
        def run():
            p = Pty(["man", page])
            t = p.wait_for(b"Manual page")
            answer(p, b"q")
            p.finish()
            return t
        return run

    runs = {}
    for page in pages:
        runs[("helpview", page)] = viewer([page])
        runs[("man", page)] = man(page)
    runs[("helpview", "md")] = viewer([readme_md])
    runs[("helpview", "hlp")] = viewer([readme_hlp])
    runs[("build", "md")] = lambda: run_measured([builder, "-o", "/dev/null", readme_md])[0]
    return runs


def memory_by_name(hv, page, built):
    """VmHWM in kB at the contents menu of a page by name, and of the help
    file built from it."""

    def at_menu(args):
        def run():
            p = Pty([hv] + args)
            p.wait_for(PROMPT)
            kb = vm_hwm(p.pid)
            answer(p, b"\r")
            p.finish()
            return kb
        return run

    return {"by name": at_menu([page]), "help file": at_menu([built])}


# ---------------------------------------------------------------- running

def median_of(values):
    if isinstance(values[0], tuple):
        return tuple(statistics.median(x[i] for x in values) for i in range(len(values[0])))
    return statistics.median(values)


class Taken(dict):
    """The median of each program's measure, with the runs kept for ratios."""

    def __init__(self, values):
        super().__init__({name: median_of(v) for name, v in values.items()})
        self.values = values

    def ratio(self, a, b, i=None):
        """The median of a's runs over b's, taken run by run: two runs made
        one after the other meet the machine in the same state (which CPU,
        what else runs), where two medians may each fall on another."""
        pick = (lambda x: x) if i is None else (lambda x: x[i])
        return statistics.median(pick(x) / pick(y) for x, y in zip(self.values[a], self.values[b]))


def medians(runs, reps):
    """Each program's measure over reps runs. The programs take turns, so
    that a change in the machine's load falls on all of them alike, after
    one run of each that is not counted."""
    values = {name: [] for name in runs}
    for fn in runs.values():
        fn()  # a first run, not counted, brings each program into the caches
    for _ in range(reps):
        for name, fn in runs.items():
            values[name].append(fn())
    return Taken(values)


def build_helpview(build, *options):
    # A tree without the link option says so on stderr; the binary shows it.
    subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                    "-DBUILD_TESTING=OFF"] + list(options), check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "-j", str(min(8, os.cpu_count() or 2)), "--target", "helpview"],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build, "helpview")


def is_dynamic(binary):
    """True when the ELF file asks for a program interpreter (ld.so)."""
    with open(binary, "rb") as f:
        head = f.read(64)
        if head[:4] != b"\x7fELF" or head[4] != 2:
            return False
        phoff, = struct.unpack_from("<Q", head, 32)
        phentsize, phnum = struct.unpack_from("<HH", head, 54)
        f.seek(phoff)
        table = f.read(phentsize * phnum)
    return any(struct.unpack_from("<I", table, i * phentsize)[0] == 3 for i in range(phnum))  # PT_INTERP


def ms(seconds):
    return "%.2f ms" % (seconds * 1000)


def kb(n):
    return "%d kB" % n


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--helpview", help="the binary to measure (default: build build-bench/helpview)")
    ap.add_argument("--dynamic", help="the dynamically linked build for the link table "
                    "(default: build build-bench-dynamic/helpview with HELPVIEW_STATIC_LINK=OFF)")
    ap.add_argument("--reps", type=int, default=15, help="repetitions of each timing (default 15)")
    ap.add_argument("--cpus", type=int, help="run everything on this many CPUs (default: all)")
    ap.add_argument("--no-write", action="store_true", help="do not update docs/performance.md")
    args = ap.parse_args()

    for tool in ("less", "cat", "grep", "cc", "strace", "valgrind"):
        if not shutil.which(tool):
            sys.exit("bench/run.py needs %s" % tool)
    if args.cpus:
        allowed = sorted(os.sched_getaffinity(0))
        os.sched_setaffinity(0, allowed[:args.cpus])  # the programs inherit it
    cpus = len(os.sched_getaffinity(0))

    hv = os.path.abspath(args.helpview) if args.helpview else \
        build_helpview(os.path.join(ROOT, "build-bench"), "-DHELPVIEW_STATIC_LINK=ON")
    if args.dynamic:
        dynamic = os.path.abspath(args.dynamic)
    elif args.helpview:
        dynamic = None
    else:
        dynamic = build_helpview(os.path.join(ROOT, "build-bench-dynamic"), "-DHELPVIEW_STATIC_LINK=OFF")
    reps = max(3, args.reps)
    started = time.time()

    out = []
    say = lambda s="": (print(s), out.append(s))
    with tempfile.TemporaryDirectory(prefix="helpview-bench-") as work:
        build_measure(work)
        floor = build_floor(work)
        find_floor = build_find_floor(work)
        files = {}
        for label, size in (("small", 10_000), ("10 MB", 10_000_000), ("20 MB", 20_000_000)):
            data, screens = help_file(size)
            path = os.path.join(work, label.replace(" ", "") + ".hlp")
            with open(path, "wb") as f:
                f.write(data)
            files[label] = Subject(path, data, screens)
        small = files["small"]

        say("`%s` on %s, %d of %d CPUs, Linux %s; less %s; medians of %d repetitions (instructions: 3)."
            % (command_line(), cpu_model(), cpus, os.cpu_count() or 0, platform.release(),
               less_version(), reps))
        say()
        goals = []

        say("Start-up: from the spawn to the prompt (less: its first screen; cat: its 24th line).")
        say()
        say("| File | helpview | less | cat 24 lines | helpview / less | helpview / cat |")
        say("|---|---|---|---|---|---|")
        for label, s in files.items():
            t = medians(to_the_prompt(hv, s), reps)
            to_less, to_cat = t.ratio("helpview", "less"), t.ratio("helpview", "cat 24 lines")
            say("| %s | %s | %s | %s | %.2f | %.2f |"
                % (label, ms(t["helpview"]), ms(t["less"]), ms(t["cat 24 lines"]), to_less, to_cat))
            if label == "small":
                goals.append(("time to the prompt / less's first screen", to_less, "<=", 0.6))
                goals.append(("time to the prompt / cat's first 24 lines", to_cat, "<", 1.0))
        say()

        say("| Peak resident size (VmHWM) at the prompt | helpview | less | helpview / less |")
        say("|---|---|---|---|")
        for label in ("small", "20 MB"):
            m = medians(memory_at_the_prompt(hv, files[label]), reps)
            say("| %s | %s | %s | %.2f |" % (label, kb(m["helpview"]), kb(m["less"]), m.ratio("helpview", "less")))
            if label == "small":
                goals.append(("peak memory at the prompt / less's", m.ratio("helpview", "less"), "<=", 0.4))
        say()

        i = medians(instructions(hv, small, work), 3)
        say("| Instructions (callgrind), exec to the prompt and cancel (less: first screen and q) "
            "| helpview | less | helpview / less |")
        say("|---|---|---|---|")
        say("| small | %s | %s | %.3f |" % (f"{i['helpview']:,}", f"{i['less']:,}", i["helpview"] / i["less"]))
        goals.append(("instructions to the prompt / less's first screen", i["helpview"] / i["less"], "<=", 0.08))
        say()

        say("The last screen: helpview and the memchr floor from the Enter to the last line on the "
            "screen; `grep -c '^##'` from the spawn to its exit; `less -n +G` from the spawn to its "
            "prompt under the last line.")
        say()
        say("| File | helpview | memchr floor | grep -c | less -n +G | helpview / floor "
            "| helpview / grep | helpview / less | helpview VmHWM |")
        say("|---|---|---|---|---|---|---|---|---|")
        # Both files in one round of turns, so that their runs pair up too.
        runs = {(label, name): fn for label in ("10 MB", "20 MB")
                for name, fn in last_screen(hv, floor, files[label]).items()}
        runs[("small", "helpview")] = last_screen(hv, floor, small)["helpview"]
        r = medians(runs, reps)
        for label in ("10 MB", "20 MB"):
            h = r[(label, "helpview")][0]
            over = {name: r.ratio((label, "helpview"), (label, name), 0)
                    for name in ("memchr floor", "grep -c", "less -n +G")}
            say("| %s (screen %d) | %s | %s | %s | %s | %.2f | %.2f | %.2f | %s |"
                % (label, files[label].screens, ms(h), ms(r[(label, "memchr floor")][0]),
                   ms(r[(label, "grep -c")][0]), ms(r[(label, "less -n +G")][0]), over["memchr floor"],
                   over["grep -c"], over["less -n +G"], kb(r[(label, "helpview")][1])))
            if label == "20 MB":
                goals.append(("last screen of 20 MB / memchr floor", over["memchr floor"], "<=", 3.0))
        growth = [r.ratio(("20 MB", "helpview"), ("10 MB", "helpview"), k) for k in (0, 1)]
        floor_growth = r.ratio(("20 MB", "memchr floor"), ("10 MB", "memchr floor"), 0)
        # Part of each time does not grow with the file: the pty's round trip
        # and drawing the screen. The same walk on the small file, taken in
        # the same turns, measures it, so the growth of what the size adds
        # is not diluted by it.
        base = r[("small", "helpview")][0]
        added = statistics.median(
            (t20[0] - b[0]) / (t10[0] - b[0])
            for t20, t10, b in zip(r.values[("20 MB", "helpview")], r.values[("10 MB", "helpview")],
                                   r.values[("small", "helpview")]))
        say()
        say("From 10 MB to 20 MB (file size x%.2f): helpview's time x%.2f (the floor's x%.2f), its "
            "memory x%.2f. Less the %s the same walk takes on the small file, which does not grow "
            "with the size, helpview's time grows x%.2f."
            % (files["20 MB"].size / files["10 MB"].size, growth[0], floor_growth, growth[1],
               ms(base), added))
        goals.append(("last screen time 20 MB / 10 MB, less the small file's", added, "in", (1.8, 2.2)))
        goals.append(("last screen memory 20 MB / 10 MB", growth[1], "<=", 1.05))
        say()

        say("Finding %s, which only the last screen holds: the list of every screen that holds it "
            "(`/%s` at the number prompt, from the Enter to the list's prompt), the find from screen 1 "
            "(`/` at its pause, to the status on the last screen: the walk `n` takes from the first "
            "screen to the last), and a memmem scan of the same file from the Enter to the line it "
            "found (the floor)." % (FIND_TEXT.decode(), FIND_TEXT.decode()))
        say()
        say("| File | find all | find from screen 1 | memmem floor | find all / floor "
            "| find from screen 1 / floor | VmHWM find all | VmHWM find from screen 1 |")
        say("|---|---|---|---|---|---|---|---|")
        runs = {(label, name): fn for label in ("small", "10 MB", "20 MB")
                for name, fn in finding(hv, find_floor, files[label]).items()}
        r = medians(runs, reps)
        for label in ("small", "10 MB", "20 MB"):
            over = {name: r.ratio((label, name), (label, "memmem floor"), 0)
                    for name in ("find all", "find from screen 1")}
            say("| %s | %s | %s | %s | %.2f | %.2f | %s | %s |"
                % (label, ms(r[(label, "find all")][0]), ms(r[(label, "find from screen 1")][0]),
                   ms(r[(label, "memmem floor")][0]), over["find all"], over["find from screen 1"],
                   kb(r[(label, "find all")][1]), kb(r[(label, "find from screen 1")][1])))
            if label == "20 MB":
                goals.append(("find all over 20 MB / memmem floor", over["find all"], "<=", 3.0))
                goals.append(("find from the first screen to the last of 20 MB / memmem floor",
                              over["find from screen 1"], "<=", 3.0))
                goals.append(("find all's memory 20 MB / 10 MB",
                              r.ratio(("20 MB", "find all"), ("10 MB", "find all"), 1), "<=", 1.05))
        say()

        say("Finding %s... in 20 MB of lines of 126 a's, in code page 437 and in its UTF-8 twin, "
            "which only the last line holds: nearly a match at every place of every line. The list "
            "of every screen that holds it, beside the memmem floor on the same file and the list "
            "over the ordinary 20 MB file above." % ADVERSARIAL_TEXT[:8].decode())
        say()
        say("| File | find all | memmem floor | find all / floor | find all / the ordinary file's |")
        say("|---|---|---|---|---|")
        adversarial = {}
        for label, utf8 in (("code page 437", False), ("UTF-8", True)):
            data = adversarial_file(20_000_000, utf8)
            path = os.path.join(work, "adversarial-%s.hlp" % ("utf8" if utf8 else "cp437"))
            with open(path, "wb") as f:
                f.write(data)
            adversarial[label] = Subject(path, data, 2)
        runs = {(label, name): fn for label in adversarial
                for name, fn in finding(hv, find_floor, adversarial[label], ADVERSARIAL_TEXT).items()
                if name != "find from screen 1"}
        runs[("ordinary", "find all")] = finding(hv, find_floor, files["20 MB"])["find all"]
        r = medians(runs, reps)
        for label in adversarial:
            over_floor = r.ratio((label, "find all"), (label, "memmem floor"), 0)
            over_ordinary = r.ratio((label, "find all"), ("ordinary", "find all"), 0)
            say("| %s | %s | %s | %.2f | %.2f |"
                % (label, ms(r[(label, "find all")][0]), ms(r[(label, "memmem floor")][0]), over_floor,
                   over_ordinary))
            goals.append(("find all over 20 MB of a's in %s / over the ordinary 20 MB" % label,
                          over_ordinary, "<=", 3.0))
        say()

        large_path = os.path.join(work, "large.hlp")
        large_screens, large_line = large_help_file(large_path, LARGE_BYTES)
        large_size = os.path.getsize(large_path)
        say("Paging with a find active: from the Enter at screen 2's pause to screen 3's pause prompt "
            "(with the find, to its status `\"%s\" k/%d`), on a help file of %.2f GB: %d screens of "
            "20 lines of %d bytes, each line holding the text."
            % (PAGE_TEXT.decode(), large_screens, large_size / 1e9, large_screens,
               large_line))
        say()
        say("| File | Enter, no find | Enter, find active | find / no find |")
        say("|---|---|---|---|")
        r = medians(paging_with_a_find(hv, large_path, large_screens), reps)
        over = r.ratio("find active", "no find")
        say("| %.2f GB | %s | %s | %.2f |" % (large_size / 1e9, ms(r["no find"]), ms(r["find active"]), over))
        goals.append(("Enter with a find / Enter without", over, "<=", 2.0))
        os.unlink(large_path)
        say()

        say("The contents menu of a %d MB file with no marker: helpview from the spawn to the number "
            "prompt, and the bytes it wrote to the terminal by then; the memchr floor from the Enter to "
            "its exit (every line start visited, no marker found); `cat > /dev/null` from the spawn "
            "to its exit; medians of %d, as the floor takes a second a run."
            % (MARKERLESS_BYTES // 1_000_000, min(reps, 5)))
        say()
        say("| File | helpview | memchr floor | cat | helpview / floor | helpview / cat | bytes written |")
        say("|---|---|---|---|---|---|---|")
        runs = {}
        for kind in ("LF bytes", "empty CR LF lines"):
            path = os.path.join(work, "markerless-%s.hlp" % kind.split()[0].lower())
            markerless_file(path, kind, MARKERLESS_BYTES)
            runs.update({(kind, name): fn for name, fn in markerless_menu(hv, floor, path).items()})
        r = medians(runs, min(reps, 5))
        screen_bytes = ROWS * COLS
        for kind in ("LF bytes", "empty CR LF lines"):
            over = r.ratio((kind, "helpview"), (kind, "memchr floor"), 0)
            over_cat = statistics.median(h[0] / c for h, c in zip(r.values[(kind, "helpview")],
                                                                   r.values[(kind, "cat")]))
            written = max(w for _, w in r.values[(kind, "helpview")])
            say("| %d MB of %s | %s | %s | %s | %.2f | %.2f | %d |"
                % (MARKERLESS_BYTES // 1_000_000, kind, ms(r[(kind, "helpview")][0]),
                   ms(r[(kind, "memchr floor")][0]), ms(r[(kind, "cat")]), over, over_cat, written))
            goals.append(("menu of %s with no marker / memchr floor" % kind, over, "<=", 3.0))
            goals.append(("bytes written to the menu's prompt, %s, in screens of %d x %d"
                          % (kind, COLS, ROWS), written / screen_bytes, "<=", 4.0))
        say()

        ticks = idle_cpu(hv, small)
        say("CPU in one idle second (clock ticks): helpview at the prompt %d, at the pause %d; less %d."
            % (ticks["prompt"], ticks["pause"], ticks["less"]))
        goals.append(("CPU ticks while waiting", ticks["prompt"] + ticks["pause"], "<=", 0))
        say()

        rows = system_calls(hv, small, files["20 MB"])
        say("System calls on the help file's descriptor (strace):")
        say()
        keys = list(rows[0].keys())
        say("| " + " | ".join(keys) + " |")
        say("|" + "---|" * len(keys))
        for row in rows:
            say("| " + " | ".join(("%.1f" % v) if isinstance(v, float) else str(v) for v in row.values()) + " |")
        search = rows[1]
        goals.append(("reads per MB in the search", search["reads per MB read"], "<=", 20.0))
        goals.append(("moves and other calls on the help file",
                      sum(r["moves (lseek)"] + r["other calls"] for r in rows), "<=", 0))
        goals.append(("checks for a change beyond one per screen and search",
                      sum(max(0, r["checks for a change (fstat)"] - r["checks allowed"]) for r in rows), "<=", 0))
        say()

        binaries = {"static (default)": hv}
        if dynamic and is_dynamic(dynamic):
            binaries["C library dynamic"] = dynamic
        elif dynamic:
            binaries["C library dynamic"] = None
        say("Link modes, small file, to the prompt:")
        say()
        say("| Build | instructions | time | peak resident size | time / less | memory / less |")
        say("|---|---|---|---|---|---|")
        present = {k: v for k, v in binaries.items() if v}
        for label, (ins, t, m, tl, ml) in link_modes(present, small, work, reps).items():
            say("| %s | %s | %s | %s | %.2f | %.2f |" % (label, f"{ins:,}", ms(t), kb(m), tl, ml))
        for label, b in binaries.items():
            if not b:
                say("| %s | not measured: HELPVIEW_STATIC_LINK=OFF gave a static binary in this tree | | | | |"
                    % label)
        say()

        builder, markdown_floor = build_builder(os.path.join(ROOT, "build-bench"))
        markdown = markdown_document(10_000_000)
        markdown_path = os.path.join(work, "manual.md")
        with open(markdown_path, "wb") as f:
            f.write(markdown)
        b = medians(builder_runs(builder, markdown_floor, markdown_path), reps)
        over_parse = b.ratio("helpview-build", "parse only", 0)
        memory_over_parse = b.ratio("helpview-build", "parse only", 1)
        memory_over_input = b["helpview-build"][1] * 1024 / len(markdown)
        say("Markdown to a help file: `helpview-build -o /dev/null` on a %.1f MB manual, from the spawn "
            "to the exit, beside the Markdown library's own parse of it with no output (the floor, "
            "bench/markdown_parse_floor.cpp)." % (len(markdown) / 1e6))
        say()
        say("| | helpview-build | parse only | helpview-build / parse |")
        say("|---|---|---|---|")
        say("| time | %s | %s | %.2f |" % (ms(b["helpview-build"][0]), ms(b["parse only"][0]), over_parse))
        say("| peak resident size | %s | %s | %.2f |"
            % (kb(b["helpview-build"][1]), kb(b["parse only"][1]), memory_over_parse))
        say()
        say("The builder's peak is %.1f times the input's size; the parse alone holds %.1f."
            % (memory_over_input, b["parse only"][1] * 1024 / len(markdown)))
        goals.append(("building 10 MB of Markdown / the parse alone", over_parse, "<=", 3.0))
        goals.append(("builder's peak memory / the parse's", memory_over_parse, "<=", 2.0))
        say()

        if shutil.which("man", path=ENV["PATH"]):
            pages = ("bash", "ls")
            readme_md = os.path.join(ROOT, "README.md")
            readme_hlp = os.path.join(work, "README.hlp")
            built = os.path.join(work, "bash.hlp")
            subprocess.run([builder, "-o", readme_hlp, readme_md], check=True, env=ENV,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run([builder, "--man", "-o", built, "bash"], check=True, env=ENV,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            n = medians(by_name(hv, builder, pages, readme_md, readme_hlp), reps)
            say("Documents by name: helpview from the spawn to the contents menu's prompt, man to its "
                "pager's prompt under the first screen; README.md beside the help file built from it, "
                "and the build alone.")
            say()
            say("| Document | helpview | man | helpview / man |")
            say("|---|---|---|---|")
            for page in pages:
                over = n.ratio(("helpview", page), ("man", page))
                say("| %s | %s | %s | %.2f |" % (page, ms(n[("helpview", page)]), ms(n[("man", page)]), over))
                goals.append(("time to the contents of %s by name / man's first screen" % page, over, "<=", 1.5))
            md_over = statistics.median(
                md / (hlp + b) for md, hlp, b in zip(n.values[("helpview", "md")], n.values[("helpview", "hlp")],
                                                      n.values[("build", "md")]))
            say()
            say("README.md: %s; README.hlp %s plus the build %s: x%.2f."
                % (ms(n[("helpview", "md")]), ms(n[("helpview", "hlp")]), ms(n[("build", "md")]), md_over))
            goals.append(("README.md / README.hlp plus its build", md_over, "<=", 1.5))
            m = medians(memory_by_name(hv, "bash", built), reps)
            say()
            say("Peak resident size at the contents of bash by name %s, of the help file built from it %s: x%.2f."
                % (kb(m["by name"]), kb(m["help file"]), m.ratio("by name", "help file")))
            goals.append(("memory at the contents of bash by name / its help file",
                          m.ratio("by name", "help file"), "<=", 2.0))
            say()

        say("Goals, from this run:")
        say()
        for what, value, op, limit in goals:
            if op == "in":
                met, shown = limit[0] <= value <= limit[1], "%.2f to %.2f" % limit
            elif op == "<":
                met, shown = value < limit, "under %g" % limit
            else:
                met, shown = value <= limit, "at most %g" % limit
            say("- %s: %s (%s): %s" % (what, ("%.3f" % value) if isinstance(value, float) else value,
                                       shown, "met" if met else "NOT MET"))
        say()
        say("Run took %.0f s." % (time.time() - started))

    if not args.no_write:
        write_doc(out)


def command_line():
    return " ".join(["python3", "bench/run.py"] + sys.argv[1:])


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.machine()


def less_version():
    first = subprocess.run(["less", "--version"], capture_output=True, text=True).stdout.split("\n")[0]
    return first.split()[1] if len(first.split()) > 1 else "?"


BEGIN, END = "<!-- bench:begin -->", "<!-- bench:end -->"


def write_doc(lines):
    path = os.path.join(ROOT, "docs", "performance.md")
    with open(path) as f:
        doc = f.read()
    if BEGIN not in doc or END not in doc:
        sys.exit("docs/performance.md has no bench markers")
    head, rest = doc.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    body = "\n".join(lines)
    with open(path, "w") as f:
        f.write(head + BEGIN + "\n" + body + "\n" + END + tail)
    print("\nwritten to docs/performance.md")


if __name__ == "__main__":
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    main()
