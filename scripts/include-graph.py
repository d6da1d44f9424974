#!/usr/bin/env python3
"""The include graph of sources/ by folder: prints it, and fails when it has a cycle.

Calls go one way (docs/ARCHITECTURE.md), so the folders must include each other one way. The
one stated exception is taken out before the check: scene/Tool.* and scene/Textout.* are the
ground every layer stands on (vectors, pick records, number text, stroke text); they include
no other file of the program, so they count as a folder of their own, "ground".
Usage: scripts/include-graph.py [sources-dir]
"""
import os
import re
import sys

GROUND = {"scene/Tool.h", "scene/Tool.cpp", "scene/Textout.h", "scene/Textout.cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer(path):
    return "ground" if path in GROUND else path.split("/", 1)[0]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "sources")
    edges = {}
    for folder, _, files in os.walk(root):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m or "/" not in m.group(1) or m.group(1).startswith(".."):
                        continue
                    target = m.group(1)
                    a, b = layer(path), layer(target)
                    if a != b:
                        edges.setdefault(a, {}).setdefault(b, []).append(f"{path} -> {target}")
    for a in sorted(edges):
        print(f"{a} -> {', '.join(sorted(edges[a]))}")

    # Depth-first search for a cycle; report the first one with the includes that make it.
    state, stack = {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(edges.get(node, {})):
            if state.get(nxt) == "open":
                cycle = stack[stack.index(nxt):] + [nxt]
                print("cycle: " + " -> ".join(cycle), file=sys.stderr)
                for x, y in zip(cycle, cycle[1:]):
                    print(f"  {x} -> {y}: {edges[x][y][0]}", file=sys.stderr)
                return True
            if nxt not in state and visit(nxt):
                return True
        stack.pop()
        state[node] = "done"
        return False

    for node in sorted(edges):
        if node not in state and visit(node):
            return 1
    print("no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
