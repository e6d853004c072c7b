#!/usr/bin/env python3
"""Lists the include circles among the classes under a folder.

A class is a header and its source (Foo.h and Foo.cpp count as one, Foo):
what either includes, the class depends on. A circle is a set of classes
that reach each other through their quoted #include lines, so none of them
can be built, read or tested without the others. Each circle prints one
loop through it; the exit status is 1 when there is any.

    scripts/include-cycles.py [FOLDER ...]    (default: Classes)
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def graph(folders):
    files = [p for f in folders for p in sorted((ROOT / f).rglob("*")) if p.suffix in (".h", ".cpp")]
    names = {p.relative_to(ROOT).as_posix() for p in files}
    edges = {}
    for path in files:
        unit = path.relative_to(ROOT).with_suffix("").as_posix()
        text = path.read_text(encoding="utf-8", errors="replace")
        targets = {inc.rsplit(".", 1)[0] for inc in INCLUDE.findall(text) if inc in names}
        edges[unit] = sorted((set(edges.get(unit, [])) | targets) - {unit})
    return edges


def circles(edges):
    """Strongly connected components of more than one file (Tarjan, iterative)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in edges:
        if start in index:
            continue
        work = [(start, iter(edges[start]))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(edges[child])))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def loop(edges, component):
    """One path through the component that comes back to its first file."""
    members = set(component)
    start = component[0]
    previous, frontier = {start: None}, [start]
    while frontier:
        following = []
        for node in frontier:
            for child in edges[node]:
                if child == start:
                    path = [node]
                    while previous[path[-1]] is not None:
                        path.append(previous[path[-1]])
                    return list(reversed(path)) + [start]
                if child in members and child not in previous:
                    previous[child] = node
                    following.append(child)
        frontier = following
    return component


def main():
    folders = sys.argv[1:] or ["Classes"]
    edges = graph(folders)
    found = circles(edges)
    for component in found:
        path = loop(edges, component)
        print(f"{len(component)} classes: " + " -> ".join(path))
        if len(component) > len(path) - 1:
            print("    all: " + " ".join(component))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
