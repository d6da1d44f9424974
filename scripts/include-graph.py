#!/usr/bin/env python3
"""The include graph of sources/ by folder: prints it, and fails when an include climbs.

Calls go one way (docs/ARCHITECTURE.md): the folders are layers in a declared order, and a
file may include only files of its own folder or of a folder lower in that order. Folders of
the same rank (shapes/ and surfaces/) do not include each other. A folder that is not in the
order fails the check too, so a new folder is placed deliberately.
Usage: scripts/include-graph.py [sources-dir]
"""
import os
import re
import sys

# Lowest first. One rank may hold several folders that stand side by side.
ORDER = [
    ["base"],
    ["document"],
    ["objects"],
    ["shapes", "surfaces"],
    ["scene"],
    ["render"],
    ["platform"],
    ["main", "thumbnailer"],
]
RANK = {folder: rank for rank, folders in enumerate(ORDER) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "sources")
    edges, faults = {}, []
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
            a = path.split("/", 1)[0]
            if a not in RANK:
                faults.append(f"{path}: the folder {a}/ has no place in the order of layers")
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m or "/" not in m.group(1) or m.group(1).startswith(".."):
                        continue
                    target = m.group(1)
                    b = target.split("/", 1)[0]
                    if a == b:
                        continue
                    edges.setdefault(a, {}).setdefault(b, []).append(f"{path} -> {target}")
                    if b not in RANK:
                        faults.append(f"{path}:{number}: includes {target}, of no layer")
                    elif RANK[b] >= RANK[a]:
                        how = "beside it" if RANK[b] == RANK[a] else "above it"
                        faults.append(f"{path}:{number}: includes {target}, a layer {how}")
    for a in sorted(edges, key=lambda x: (RANK.get(x, 99), x)):
        print(f"{a} -> {', '.join(sorted(edges[a], key=lambda x: (RANK.get(x, 99), x)))}")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print("order of layers: " + " < ".join("/".join(r) for r in ORDER), file=sys.stderr)
        return 1
    print("every include runs down the order of layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
