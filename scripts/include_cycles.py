#!/usr/bin/env python3
"""Circles of files inside a folder: each header and its source are one node, an include of another
node's header in the same folder is an arrow, and a circle of arrows is reported with its files.
Prints nothing and exits 0 when there is none.

    scripts/include_cycles.py FOLDER..."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#include "([^"]+)"', re.M)


def graph(folder):
    nodes = {}
    for root, _, files in os.walk(folder):
        for name in files:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(root, name)
                stem = os.path.splitext(os.path.relpath(path, "."))[0]
                nodes.setdefault(stem, set())
                with open(path, encoding="utf-8") as f:
                    for included in INCLUDE.findall(f.read()):
                        target = os.path.splitext(included)[0]
                        if target != stem and target.startswith(folder.rstrip("/") + "/"):
                            nodes[stem].add(target)
    return nodes


def cycles(nodes):
    found, state, stack = [], {}, []

    def visit(n):
        state[n] = 1
        stack.append(n)
        for m in sorted(nodes.get(n, ())):
            if state.get(m) == 1:
                found.append(stack[stack.index(m):] + [m])
            elif m in nodes and state.get(m) is None:
                visit(m)
        stack.pop()
        state[n] = 2

    for n in sorted(nodes):
        if state.get(n) is None:
            visit(n)
    return found


status = 0
for folder in sys.argv[1:]:
    for circle in cycles(graph(folder)):
        print("  " + " -> ".join(circle))
        status = 1
sys.exit(status)
