#!/usr/bin/env python3
"""Writes an XPM with exactly the requested number of colours for the program's icons.

ImageMagick's quantiser often returns fewer entries than asked for; this starts from its
result and gives the worst-matched pixels back their own shade until the palette is full.
Usage: write_xpm.py <width> <height> <source.rgba> <quantised.rgba> <colours> <name> <out.xpm>
"""
import sys
from collections import Counter

CHARS = "".join(chr(c) for c in range(35, 127) if chr(c) not in "\\\"")


def pixels(path, w, h):
    data = open(path, "rb").read()
    assert len(data) == w * h * 4, path
    return [tuple(data[i:i + 4]) for i in range(0, len(data), 4)]


def key(p):
    return None if p[3] < 128 else p[:3]


def main():
    w, h = int(sys.argv[1]), int(sys.argv[2])
    src, quant = pixels(sys.argv[3], w, h), pixels(sys.argv[4], w, h)
    want, name, out = int(sys.argv[5]), sys.argv[6], sys.argv[7]
    img = [key(q) if key(s) is not None else None for s, q in zip(src, quant)]
    uses = Counter(img)
    order = sorted(
        (i for i, s in enumerate(src) if img[i] is not None),
        key=lambda i: -sum((a - b) ** 2 for a, b in zip(src[i][:3], img[i])))
    for i in order:
        if len(uses) >= want:
            break
        # a pixel that is the last user of its palette entry would only trade one for another
        if src[i][:3] not in uses and uses[img[i]] > 1:
            uses[img[i]] -= 1
            img[i] = src[i][:3]
            uses[img[i]] = 1
    if len(uses) != want:
        sys.exit("%s: %d colours, %d wanted" % (name, len(uses), want))
    colours = sorted(uses, key=lambda c: (-1,) if c is None else c)
    cpp = 1 if want <= len(CHARS) else 2
    codes = {}
    for n, c in enumerate(colours):
        codes[c] = CHARS[n] if cpp == 1 else CHARS[n // len(CHARS)] + CHARS[n % len(CHARS)]
    with open(out, "w") as f:
        f.write("/* XPM */\n")
        f.write("static const char* const %s_xpm[] = {\n" % name)
        f.write('"%d %d %d %d",\n' % (w, h, want, cpp))
        for c in colours:
            value = "None" if c is None else "#%02X%02X%02X" % c
            f.write('"%s c %s",\n' % (codes[c], value))
        rows = ['"%s"' % "".join(codes[img[y * w + x]] for x in range(w)) for y in range(h)]
        f.write(",\n".join(rows) + "\n};\n")


main()
