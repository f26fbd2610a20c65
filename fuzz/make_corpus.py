#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the fuzzing seed corpus from the unit tests' fixtures and the
bundled guide. Run it again after changing a fixture; the output is kept in
git so that the fuzz build needs nothing but the compiler."""
import pathlib

here = pathlib.Path(__file__).resolve().parent
guide = (here.parent / "docs" / "guide.hlp").read_bytes()
utf8_example = (here.parent / "docs" / "utf8-example.hlp").read_bytes()

sample = (b"Sample Help\r\n 1,Start\r\n 3,Keys\r\nx1 2,Spaced number\r\n##\r\n"
          b"screen one\r\n##2\r\nscreen two\r\n##3\r\nscreen three\r\nmore of three\r\n"
          b"##4\r\nscreen four\r\n")

# Line reader: the first byte chooses where end tests are made.
lines = {
    "three-lines": b"A\r\nB\r\nC\r\n",
    "lone-cr": b"A\rBC\r\n",
    "long-line": b"x" * 200 + b"\r\n",
    "line-of-128": b"y" * 128 + b"\r\nZ\r\n",
    "eof-char-after-last-line": b"A\r\n\x1a",
    "eof-char-in-line": b"AB\x1aCD",
    "eof-char-before-cr": b"A\x1aB\r\nC",
    "letter-and-cr": b"Q\r",
    "lf-only": b"a" * 100 + b"\n" + b"b" * 100 + b"\n",
    "cr-as-byte-128": b"k" * 127 + b"\rQR",
    "sample": sample,
}
# Viewer: flags, key stream length, keys, help file.
flow = {
    "cancel": (0, b"\r", sample),
    "screen-3-then-menu": (0, b"3\rM\r", sample),
    "page-through": (0, b"1\r\r\r\r\r\r", sample),
    "search-past-the-end": (0, b"5\r", sample),
    "extended-keys": (0, b"2\r\x00\x48\x00\xf3\x1b", sample),
    "missing-file": (1, b"typed\r", b""),
    "cannot-open": (2, b"\r", sample),
    "no-marker": (0, b"1\r", b"Title\r\n 1,Entry\r\n"),
    "guide": (0, b"2\r\r\rm4\r\r\x1b", guide),
    # End, then back from the end of the file's wait: PgUp, DEL, Home.
    "back-from-the-end": (0, b"1\r\x00\x4f\x00\x49\r\x7f\x00\x4f\x00\x47\x1b", sample),
    "utf8-example": (0, b"1\r\r\rm2\r\x1b", utf8_example),
    # Flags bit 2: the file changes before each reopen (bit 3: it may go).
    "changed-between-reopens": (4, b"3\r\x00\x49\x00\x47\x00\x4f\x00\x49m2\r\r\x1b", sample),
    "removed-between-reopens": (12, b"2\r\x00\x4f\x00\x49\x00\x47m1\r\x00\x4f\x1b", guide),
    # Finding: / at the pause with n and N round the ends; the list of the
    # screens that hold a text, chosen by its #K form.
    "find-next": (0, b"2\r/screen\rnnN\rN\x1b", sample),
    "find-all": (0, b"/screen\r#3\rn\rm/zebra\r\r\r", sample),
    "find-back": (0, b"3\r?screen\rnnN/four\rn\x1b", sample),
    # Go to by a digit (one past the last too), Left, Right, Alt+Left, the
    # keys by h and F1, and the same from the end of the file's wait.
    "go-to-back-and-keys": (0, b"1\r3\r\x00\x4b\x00\x4d\x00\x9b9\rh\r\x00\x3b\x1b\x00\x4f2\r\x00\x4bhq", sample),
}

# UTF-8 text: flags (bit 0 other locale, bit 1 column unknown), columns,
# starting column, text.
utf8_text = {
    "scripts": (0, 80, 0, "Caf\u00e9 \u03b1\u03b2 \u0416 \u2554\u2550\u2557 \u65e5\u672c e\u0301".encode()),
    "wide-at-the-edge": (0, 10, 8, "\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5".encode()),
    "bad-sequences": (0, 80, 0, b"\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80\x80\xef\xbb\xbf\xe2\x80\xae\xc2\x9b\x1b[2J\xe2\x94"),
    "other-locale": (1, 40, 0, "\u65e5 e\u0301\tx\r\n".encode()),
    "column-unknown": (2, 80, 0, "\u00e9\u00e9\r\u65e5".encode()),
}

# Checker: the help file alone.
check = {
    "guide": guide,
    "sample": sample,
    "lf-ends": b"Title\n 1,One\n##\none\n",
    "cr-ends": b"Title\r 1,One\r##\rone\r",
    "markers-out-of-order": b"T\r\n 2,Two\r\n 3,Three\r\n##\r\none\r\n##3\r\nthree\r\n##2\r\ntwo\r\n",
    "long-lines": b"T\r\n##\r\n" + b"x" * 300 + b"##5\r\n" + b"\t" * 11 + b"w\r\n" + b"y" * 80 + b"\r\n",
    "utf8": b"\xef\xbb\xbfT\r\n##\r\nCaf\xc3\xa9\r\n",
    "utf8-example": utf8_example,
    "long-menu": b"T\r\n" + b" 1,E\r\n" * 30 + b"##\r\n#2\r\n",
}


# Builder: the first byte picks the encoding (0 auto, 1 cp437, 2 UTF-8) and
# with bit 2 a title; then the Markdown.
build = {
    "blocks": b"\x00# Title\n\nText before.\n\n## Topic\n\n- a\n- b\n  1. c\n\n> quote\n\n"
              b"```\ncode\there\n## shifted\n```\n\n| a | b |\n|---|--:|\n| 1 | 2 |\n\n---\n\n"
              b"[link](http://x) ![img](y) <b>html</b> &amp;\n",
    "utf8": "\x01---\ntitle: Matter\n---\n### Caf\u00e9 \u65e5\u672c\n\n\u00ad soft \x07 bell\n".encode(),
    "front-matter": b"\x00---\n# c\ntags:\n  - a\ntitle: >-\n  \"Folded\\u00e9\n\n  two\nalt: 'it''s' # x\n...\n---\nNot: yaml here\n---\n",
    "cp437-refused": "\x01# T\n\n\u20ac\n".encode(),
    "deep": b"\x04" + b">" * 40 + b" - - - - - - - - - - - - - - - - - - - - - - - - - - deep\n",
    "not-utf8": b"\x00bad \xff\n",
    "many-topics": b"\x00" + b"".join(b"## T%d\n\nx\n\n" % i for i in range(30)),
    # Combining marks: bytes on a line that take no cell.
    "marks-in-a-run": ("\x00# T\n\n" + "\U0001F600" * 31 + "a" + "\u0300" * 5 + "\n").encode(),
    "marks-past-a-line": ("\x00# T\n\nword a" + "\u0301\u0323" * 40 + " end\n").encode(),
    "marks-in-code": ("\x02# T\n\n    " + "x" * 70 + "a" + "\u0301" * 40 + "\n").encode(),
    "marks-in-headings": ("\x00# T\n\n## " + "x" * 60 + "a" + "\u0301" * 40 + "\n\n- ### " + "y" * 60 +
                          "e" + "\u0301" * 40 + "\n\n> ## q\n").encode(),
}


def write(directory, name, data):
    path = here / "corpus" / directory / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


for name, data in lines.items():
    write("lines", name, b"\x55" + data)
    write("lines", name + "-no-end-tests", b"\x00" + data)
# Past the first reads, which double from 4 KB to the full 64 KB: libFuzzer
# makes no input longer than its largest seed, so this one sets the length.
large = (guide * (140000 // len(guide) + 1))[:140000]
write("lines", "larger-than-the-first-reads", b"\x11" + large)
# Buffered reader: the file comes first (a backslash doubled, as the data
# provider reads a string), the choices are taken from the end: here a few
# refill sizes and a mix of reads, end tests and reopens.
for name, data in lines.items():
    for size_choice in (0, 1, 2):
        ops = bytes([size_choice * 85, 40]) + bytes(range(0, 256, 7))
        write("buffered", "%s-%d" % (name, size_choice),
              data.replace(b"\\", b"\\\\") + b"\\\x01" + ops[::-1])
for name, data in check.items():
    write("check", name, data)
for name, (flags, keys, help_file) in flow.items():
    write("flow", name, bytes([flags, len(keys)]) + keys + help_file)
for name, (flags, columns, column, text) in utf8_text.items():
    write("utf8", name, bytes([flags, columns - 1, column]) + text)

# Line editor: charset flag (bit 0: not UTF-8), width, prompt column, split seed, keys.
keys = {
    "number": b"\x00\x4e\x26\x05" + b"12\x7f3\r",
    "editing-keys": b"\x00\x4e\x26\x07" + b"ab cd\x17\x16\x15x\x15\xc3\xa9\x7f\x04",
    "extended-keys": b"\x00\x4e\x26\x09" + b"\x1b[D3\x1bOP\x1b[1;5A\x1b[M !!\x1bx\x1b\x1b[5~\r",
    "paste": b"\x00\x4e\x26\x0b" + b"\xe6\xbc\xa2\xc2\x9b\xff" * 30 + b"\r",
    "full-row-erase": b"\x01\x00\x4f\x0d" + b"ab\x7f\x7f\x7f\n",
    "replies": b"\x00\x4e\x26\x0f" + b"\x1b[" + b"1" * 40 + b"~5\x1b]11;rgb:0/0/0\x1b\\\x1bP1$r0m\x07\x1b]\r",
    "combining-marks": b"\x00\x4e\x4e\x11" + b"\xcc\x81e\xcc\x81\xcc\x81\x7f\xe6\xbc\xa2\xcc\x81\x15\xcc\x81\r",
    # An accent on a character that filled the last column, and on a glyph.
    "accent-on-the-last-column": b"\x00\x4e\x4e\x11" + b"\xcc\x81\x65\xcc\x81\xcc\x81\x7f\xe6\xbc\xa0\xcc\x81\x14\xcc\x81\x0d",
}
for name, data in keys.items():
    write("keys", name, data)

# Matcher: flags (bit 0 a UTF-8 file, bit 1 a terminal that is not UTF-8,
# bit 2 no Unicode library), the typed text's length, the typed text, the line.
matcher = {
    "case-rule": (0, b"fox", b"The Fox and the FOX"),
    "capital": (0, b"Fox", b"fox Fox FOX"),
    "cp437-accent": (0, "caf\u00e9".encode(), b"un caf\x82 CAF\x90"),
    "not-in-code-page": (0, "\u20ac".encode(), b"euro"),
    "bytes-other-locale": (2, b"\x82\x1b[", b"caf\x82\x1b[2J"),
    "utf8-fold": (1, "\u00e9t\u00e9 \u03c3".encode(), "\u00c9T\u00c9 \u03a3 \u00e9t\u00e9".encode()),
    "utf8-stray-bytes": (1, b"\xff\xc3", b"\xc3\xbf\xff\xc3z"),
    "overlap": (0, b"aa", b"aAaAa"),
    "utf8-either-form": (1, "caf\u00e9".encode(), "cafe\u0301 caf\u00e9 fe\u0301".encode()),
    "utf8-marks-reordered": (1, "q\u0323\u0307".encode(), "q\u0307\u0323 \u212a \u037e".encode()),
    "utf8-no-library": (5, "cafe\u0301".encode(), "caf\u00e9 cafe\u0301".encode()),
}
for name, (flags, typed, line) in matcher.items():
    write("matcher", name, bytes([flags, len(typed)]) + typed + line)
for name, data in build.items():
    write("build", name, data)
