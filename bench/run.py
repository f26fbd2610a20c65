#!/usr/bin/env python3
"""Measures helpview side by side with less and cat in a pseudo-terminal.

    python3 bench/run.py [--helpview PATH] [--reps N] [--no-write]

Builds build-bench/helpview (Release) when no binary is given, generates the
help files in a temporary directory, prints a table and writes it into
docs/performance.md between its bench markers. Needs less, strace, valgrind
and GNU time; takes a few minutes.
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

    def finish(self):
        try:
            self.wait_for_exit(30)
        finally:
            if not self.exited():
                os.kill(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
            os.close(self.master)


def answer(p, keys):
    """Keys for a wait that has surely begun: a key that comes while the
    program is still switching the terminal's mode is not what is measured."""
    time.sleep(0.05)
    p.send(keys)


def less_first_screen(data, name):
    """What shows that less has drawn its first screen: the 24th line of the
    file followed by the prompt, which names the file."""
    line24 = data.split(b"\r\n")[ROWS - 2]
    return line24, os.path.basename(name).encode()


def wait_less_ready(p, data, name):
    line24, prompt = less_first_screen(data, name)
    p.wait_for(line24)
    return p.wait_for(prompt, start=p.out.find(line24))


# ---------------------------------------------------------------- measurements

def time_to_prompt(hv, name, data):
    def helpview():
        p = Pty([hv, name])
        t = p.wait_for(PROMPT)
        answer(p, b"\r")
        p.finish()
        return t

    def less():
        p = Pty(["less", name])
        t = wait_less_ready(p, data, name)
        answer(p, b"q")
        p.finish()
        return t

    def cat():
        p = Pty(["cat", name])
        t = p.wait_for(LAST)
        p.finish()
        return t

    return {"helpview": helpview, "less": less, "cat": cat}


def peak_memory(hv, name, data, workdir):
    """GNU time's maximum resident size, in kB, of one run to the first
    screen (helpview: to the prompt, then cancel)."""
    out = os.path.join(workdir, "time.out")

    def measure(argv, drive):
        p = Pty(["/usr/bin/time", "-f", "%M", "-o", out] + argv)
        drive(p)
        p.finish()
        with open(out) as f:
            return int(f.read().split()[-1])

    def helpview():
        return measure([hv, name], lambda p: (p.wait_for(PROMPT), answer(p, b"\r")))

    def less():
        return measure(["less", name], lambda p: (wait_less_ready(p, data, name), answer(p, b"q")))

    def cat():
        return measure(["cat", name], lambda p: None)

    return {"helpview": helpview, "less": less, "cat": cat}


def last_screen(hv, name, data, screens, workdir):
    """Seconds from the answer to the last screen being shown, and the peak
    resident size of the whole run (kB). less: G from its first screen."""
    out = os.path.join(workdir, "time.out")

    def helpview():
        p = Pty(["/usr/bin/time", "-f", "%M", "-o", out, hv, name])
        p.wait_for(PROMPT)
        time.sleep(0.05)
        t0 = time.perf_counter()
        p.send(b"%d\r" % screens)
        p.wait_for(LAST)
        t = time.perf_counter() - t0
        answer(p, b"\r")
        p.finish()
        with open(out) as f:
            return t, int(f.read().split()[-1])

    def less():
        p = Pty(["/usr/bin/time", "-f", "%M", "-o", out, "less", name])
        wait_less_ready(p, data, name)
        time.sleep(0.05)
        t0 = time.perf_counter()
        mark = len(p.out)
        p.send(b"G")
        p.wait_for(LAST, start=mark)
        t = time.perf_counter() - t0
        answer(p, b"q")
        p.finish()
        with open(out) as f:
            return t, int(f.read().split()[-1])

    return {"helpview": helpview, "less": less}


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


def idle_cpu(hv, name, data):
    """Clock ticks of CPU used during one idle second at each wait."""
    result = {}
    p = Pty([hv, name])
    p.wait_for(PROMPT)
    result["helpview at the prompt"] = idle_ticks(p.pid)
    answer(p, b"1\r")
    p.wait_for(PAUSE)
    result["helpview at the pause"] = idle_ticks(p.pid)
    answer(p, b"\x1b")
    p.finish()

    p = Pty(["less", name])
    wait_less_ready(p, data, name)
    result["less at its first screen"] = idle_ticks(p.pid)
    answer(p, b"q")
    p.finish()
    return result


def instructions(hv, name, data, workdir):
    """Instructions from exec to the prompt and a cancel (less: first screen
    and q), as callgrind counts them."""
    log = os.path.join(workdir, "callgrind.log")

    def measure(argv, drive):
        p = Pty(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                 "--log-file=" + log] + argv)
        drive(p)
        p.finish()
        with open(log) as f:
            m = re.search(r"Collected : (\d+)", f.read())
        if not m:
            raise RuntimeError("callgrind gave no count")
        return int(m.group(1))

    return {
        "helpview": lambda: measure([hv, name], lambda p: (p.wait_for(PROMPT), answer(p, b"\r"))),
        "less": lambda: measure(["less", name],
                                lambda p: (wait_less_ready(p, data, name), answer(p, b"q"))),
    }


SYSCALL = re.compile(r"^(\w+)\((\d+)(.*)\)\s+=\s+(-?\d+)")


def file_calls(log, name):
    """The system calls made on the help file's descriptor, from its open to
    its close, as (call, last argument, result) in order."""
    calls, fd = [], None
    with open(log) as f:
        for line in f:
            if fd is None:
                if line.startswith("openat(") and '"%s"' % name in line:
                    fd = int(line.rsplit("=", 1)[1])
                continue
            m = SYSCALL.match(line)
            if not m or int(m.group(2)) != fd:
                continue
            calls.append((m.group(1), m.group(3).rsplit(",", 1)[-1].strip(), int(m.group(4))))
            if m.group(1) == "close":
                fd = None
    return calls


def system_calls(hv, name, data, screens, workdir):
    """Per line read and per end test, on two walks through the small file:
    screen 1 and three more by Enter, then Esc; and a search for the last
    screen. A line read is a 128-byte read, an end test a one-byte read."""
    log = os.path.join(workdir, "strace.log")
    lines = data.split(b"\r\n")[:-1]
    markers = [i for i, x in enumerate(lines) if x.startswith(b"##")]

    def walk(keys_after_prompt):
        p = Pty(["strace", "-qq", "-s", "0", "-o", log, hv, name])
        p.wait_for(PROMPT)
        time.sleep(0.05)
        keys_after_prompt(p)
        p.finish()
        return file_calls(log, name)

    def key_at_pause(p, n, key):
        p.wait_for(PAUSE, count=n)
        answer(p, key)

    def paging(p):
        p.send(b"1\r")
        for n in range(1, 4):
            key_at_pause(p, n, b"\r")
        key_at_pause(p, 4, b"\x1b")

    def search(p):
        p.send(b"%d\r" % screens)
        p.wait_for(LAST)
        answer(p, b"\r")

    rows = []
    for what, keys, expected_lines in (
            ("screen 1, three Enters, Esc", paging, markers[4] + 1),
            ("search for the last screen", search, len(lines))):
        calls = walk(keys)
        line_reads = end_tests = line_moves = end_moves = other = 0
        worst_line_moves = worst_end_moves = 0
        previous = None
        for call, last, result in calls:
            if call == "read" and last == "128":
                previous, line_reads = "line", line_reads + 1
                run = 0
            elif call == "read" and last == "1":
                previous, end_tests = "end", end_tests + 1
                run = 0
            elif call == "lseek" and last == "SEEK_CUR" and previous:
                run += 1
                if previous == "line":
                    line_moves += 1
                    worst_line_moves = max(worst_line_moves, run)
                else:
                    end_moves += 1
                    worst_end_moves = max(worst_end_moves, run)
            elif call != "close":
                other += 1
        rows.append({
            "walk": what,
            "lines in the walk": expected_lines,
            "line reads": line_reads,
            "moves after a line read (most)": worst_line_moves,
            "end tests": end_tests,
            "moves after an end test (most)": worst_end_moves,
            "moves in all": line_moves + end_moves,
            "other calls on the file": other,
            "exact": (line_reads == expected_lines and worst_line_moves <= 1
                      and worst_end_moves <= 1 and other == 0),
        })
    return rows


# ---------------------------------------------------------------- running

def medians(runs, reps):
    """The median of each program's measure. The programs take turns, so
    that a change in the machine's load falls on all of them alike."""
    values = {name: [] for name in runs}
    for _ in range(reps):
        for name, fn in runs.items():
            values[name].append(fn())
    result = {}
    for name, v in values.items():
        if isinstance(v[0], tuple):
            result[name] = tuple(statistics.median(x[i] for x in v) for i in range(len(v[0])))
        else:
            result[name] = statistics.median(v)
    return result


def build_helpview():
    build = os.path.join(ROOT, "build-bench")
    subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                    "-DBUILD_TESTING=OFF", "-DHELPVIEW_BENCH=ON"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "-j", str(os.cpu_count() or 2)], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build, "helpview")


def ms(seconds):
    return "%.2f ms" % (seconds * 1000)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--helpview", help="the binary to measure (default: build build-bench/helpview)")
    ap.add_argument("--reps", type=int, default=15, help="repetitions of each timing (default 15)")
    ap.add_argument("--no-write", action="store_true", help="do not update docs/performance.md")
    args = ap.parse_args()

    for tool in ("less", "cat", "strace", "valgrind", "/usr/bin/time"):
        if not shutil.which(tool):
            sys.exit("bench/run.py needs %s" % tool)
    hv = os.path.abspath(args.helpview) if args.helpview else build_helpview()
    reps = max(3, args.reps)
    slow_reps = max(3, reps // 3)
    started = time.time()

    out = []
    say = lambda s="": (print(s), out.append(s))
    with tempfile.TemporaryDirectory(prefix="helpview-bench-") as work:
        files = {}
        for label, size in (("small", 10_000), ("10 MB", 10_000_000), ("20 MB", 20_000_000)):
            data, screens = help_file(size)
            path = os.path.join(work, label.replace(" ", "") + ".hlp")
            with open(path, "wb") as f:
                f.write(data)
            files[label] = (path, data, screens)
        small, small_data, small_screens = files["small"]

        say("`%s` on %s, %d CPUs, Linux %s; less %s; %d repetitions (%d for the slow ones), medians."
            % (command_line(), cpu_model(), os.cpu_count() or 0, platform.release(), less_version(),
               reps, slow_reps))
        say()
        say("| Measure | File | helpview | less | cat | helpview / less | helpview / cat |")
        say("|---|---|---|---|---|---|---|")

        goals = []
        for label, (path, data, _) in files.items():
            t = medians(time_to_prompt(hv, path, data), reps if label == "small" else slow_reps)
            say("| time to the prompt (less: its first screen; cat: the whole file) | %s | %s | %s | %s | %.2f | %.2f |"
                % (label, ms(t["helpview"]), ms(t["less"]), ms(t["cat"]),
                   t["helpview"] / t["less"], t["helpview"] / t["cat"]))
            if label == "small":
                goals.append(("time to the prompt within a few per cent of cat (at most 1.05 times)",
                              t["helpview"] / t["cat"], 1.05))

        for label in ("small", "20 MB"):
            path, data, _ = files[label]
            m = medians(peak_memory(hv, path, data, work), slow_reps)
            say("| peak resident size, to the prompt | %s | %d kB | %d kB | %d kB | %.2f | %.2f |"
                % (label, m["helpview"], m["less"], m["cat"], m["helpview"] / m["less"],
                   m["helpview"] / m["cat"]))
            if label == "small":
                goals.append(("peak memory at most half of less's", m["helpview"] / m["less"], 0.5))

        i = medians(instructions(hv, small, small_data, work), 3)
        say("| instructions, exec to the prompt and cancel (less: first screen, q) | small | %s | %s | | %.3f | |"
            % (f"{i['helpview']:,}", f"{i['less']:,}", i["helpview"] / i["less"]))
        goals.append(("instructions at most one fifth of less's", i["helpview"] / i["less"], 0.2))

        last = {}
        for label in ("10 MB", "20 MB"):
            path, data, screens = files[label]
            r = last[label] = medians(last_screen(hv, path, data, screens, work), slow_reps)
            say("| time to the last screen (screen %d; less: G) | %s | %s | %s | | %.2f | |"
                % (screens, label, ms(r["helpview"][0]), ms(r["less"][0]), r["helpview"][0] / r["less"][0]))
            say("| peak resident size, to the last screen | %s | %d kB | %d kB | | %.2f | |"
                % (label, r["helpview"][1], r["less"][1], r["helpview"][1] / r["less"][1]))

        growth = [last["20 MB"]["helpview"][k] / last["10 MB"]["helpview"][k] for k in (0, 1)]
        say("| helpview from 10 MB to 20 MB (file size x%.2f) | | time x%.2f, memory x%.2f | | | | |"
            % (len(files["20 MB"][1]) / len(files["10 MB"][1]), growth[0], growth[1]))
        goals.append(("memory flat from 10 MB to 20 MB (at most 1.05 times)", growth[1], 1.05))

        ticks = idle_cpu(hv, small, small_data)
        say("| CPU ticks in one idle second | small | prompt %d, pause %d | %d | | | |"
            % (ticks["helpview at the prompt"], ticks["helpview at the pause"],
               ticks["less at its first screen"]))
        goals.append(("CPU ticks while idle", ticks["helpview at the prompt"] + ticks["helpview at the pause"], 0))

        say()
        say("System calls on the help file (strace), small file:")
        say()
        rows = system_calls(hv, small, small_data, small_screens, work)
        keys = list(rows[0].keys())
        say("| " + " | ".join(keys) + " |")
        say("|" + "---|" * len(keys))
        for row in rows:
            say("| " + " | ".join(("yes" if v else "NO") if isinstance(v, bool) else str(v)
                                  for v in row.values()) + " |")
        goals.append(("system calls on the help file exact", sum(not r["exact"] for r in rows), 0))

        say()
        say("Goals, from this run:")
        say()
        for what, value, limit in goals:
            say("- %s: %s, %s" % (what, ("%.3f" % value) if isinstance(value, float) else value,
                                  "met" if value <= limit else "NOT MET"))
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
