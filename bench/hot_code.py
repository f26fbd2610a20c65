#!/usr/bin/env python3
"""Writes cmake/hot-code.ld: the linker places the code that start-up runs
(up to the prompt and a cancel) before the rest, so that the pages the kernel
maps around it hold no code start-up never runs.

    python3 bench/hot_code.py build-bench

It links the build's helpview again with a map, runs it under callgrind on a
small help file and lists every input section that holds a function it ran.
A name that no longer matches costs only memory, never the link.
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def link_with_map(build, work):
    """The build's own link of helpview, with a map and into work."""
    with open(os.path.join(build, "CMakeFiles", "helpview.dir", "link.txt")) as f:
        cmd = f.read().strip()
    binary, map_file = os.path.join(work, "helpview"), os.path.join(work, "helpview.map")
    cmd = cmd.replace("-o helpview ", "-o %s -Wl,-Map=%s " % (binary, map_file), 1)
    subprocess.run(cmd, shell=True, cwd=build, check=True, stderr=subprocess.DEVNULL)
    return binary, map_file


def functions_run(binary, work):
    """Names of the functions callgrind saw from exec to the prompt and a cancel."""
    data, _ = run.help_file(10_000)
    path, out = os.path.join(work, "small.hlp"), os.path.join(work, "callgrind.out")
    with open(path, "wb") as f:
        f.write(data)
    p = run.Pty(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                 "--log-file=" + os.path.join(work, "callgrind.log"), binary, path])
    p.wait_for(run.PROMPT)
    run.answer(p, b"\r")
    p.finish()
    names = set()
    with open(out) as f:
        for line in f:
            m = re.match(r"^c?fn=\(\d+\) (.*)$", line.rstrip("\n"))
            if m:
                names.add(m.group(1))
    return names


def text_input_sections(map_file):
    """(section, address, size, object) of every input section in .text
    (and in .text.hot, where this script's last list placed them)."""
    sections, pending, inside = [], None, False
    with open(map_file) as f:
        for line in f:
            line = line.rstrip("\n")
            if re.match(r"^\.\S", line):
                inside = bool(re.match(r"^\.text(\.hot)?(\s|$)", line))
                continue
            if not inside:
                continue
            m = re.match(r"^ (\.\S+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+) (.*)$", line)
            if m:
                sections.append((m.group(1), int(m.group(2), 16), int(m.group(3), 16), m.group(4)))
                pending = None
                continue
            m = re.match(r"^ (\.\S+)$", line)
            if m:
                pending = m.group(1)
                continue
            m = re.match(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+) (.*)$", line)
            if m and pending:
                sections.append((pending, int(m.group(1), 16), int(m.group(2), 16), m.group(3)))
                pending = None
    return sections


def symbol_addresses(binary):
    """Address of each function, by its mangled and by its demangled name."""
    listed = subprocess.run(["nm", "--defined-only", binary], capture_output=True, text=True,
                            check=True).stdout.split("\n")
    by_name = {}
    for line in listed:
        f = line.split()
        if len(f) == 3 and f[1] in "tTwWiI":
            by_name.setdefault(f[2], int(f[0], 16))
    mangled = list(by_name)
    plain = subprocess.run(["c++filt"], input="\n".join(mangled), capture_output=True, text=True,
                           check=True).stdout.split("\n")
    for m, d in zip(mangled, plain):
        by_name.setdefault(d, by_name[m])
    return by_name


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-bench")
    with tempfile.TemporaryDirectory() as work:
        binary, map_file = link_with_map(build, work)
        names = functions_run(binary, work)
        sections = text_input_sections(map_file)
        addresses = symbol_addresses(binary)
    ran = [addresses[n] for n in names if n in addresses]
    # String functions the C library picks by CPU at start: every variant a
    # current x86-64 may pick, as callgrind names them by the plain name.
    chosen = [n for n in names if n not in addresses and re.fullmatch(r"[a-z_]+", n)]
    variant = re.compile(r"(%s)(-(evex|avx2|sse2)[-a-z0-9]*)?\.o" % "|".join(map(re.escape, chosen)))
    lines = []
    for name, start, size, obj in sections:
        member = re.search(r"([^/(]*\.a)\(([^)]*)\)$", obj)
        hot = any(start <= a < start + size for a in ran) or (member and variant.fullmatch(member.group(2)))
        if not size or not hot:
            continue
        if name.startswith(".text.") and not member or member and member.group(1).startswith("libhelpview"):
            lines.append("    *(%s)" % name)
        elif member:
            lines.append("    *%s:%s(%s)" % (member.group(1), member.group(2), name))
        else:
            lines.append("    *%s(%s)" % (os.path.basename(obj), name))
    with open(os.path.join(ROOT, "cmake", "hot-code.ld"), "w") as f:
        f.write("/* Written by bench/hot_code.py: the code start-up runs, placed before the rest. */\n")
        f.write("SECTIONS\n{\n  .text.hot :\n  {\n%s\n  }\n}\nINSERT BEFORE .text;\n" % "\n".join(lines))
    print("%d input sections" % len(lines))


if __name__ == "__main__":
    main()
