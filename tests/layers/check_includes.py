#!/usr/bin/env python3
"""The clock's #include lines form no circle.

Two graphs are walked: the files of the clock's folders, each pointing at
the files it includes, and the folders themselves as their headers see
them (a header in one folder including a header in another). A circle in
either is printed and fails the run."""
import pathlib
import re
import sys

FOLDERS = ("shell", "clock", "settings", "sound", "alarm")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def includes(root):
    graph = {}
    for folder in FOLDERS:
        for path in sorted((root / folder).glob("*.[ch]*")):
            name = path.relative_to(root).as_posix()
            graph[name] = [i for i in INCLUDE.findall(path.read_text(encoding="utf-8"))
                           if i.split("/")[0] in FOLDERS]
    return graph


def folders_of_headers(files):
    graph = {folder: set() for folder in FOLDERS}
    for name, targets in files.items():
        if name.endswith(".h"):
            here = name.split("/")[0]
            graph[here] |= {t.split("/")[0] for t in targets} - {here}
    return graph


def find_circle(graph):
    """A list of nodes that leads back to its first, or None."""
    state = {}

    def visit(node, path):
        state[node] = "open"
        for target in sorted(graph.get(node, ())):
            if state.get(target) == "open":
                return path[path.index(target):] + [target]
            if target not in state:
                found = visit(target, path + [target])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node, [node])
            if found:
                return found
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    files = includes(root)
    if not files:
        print("no sources under", root)
        return 1
    failed = 0
    for what, graph in (("files", files), ("folders through their headers", folders_of_headers(files))):
        circle = find_circle(graph)
        if circle:
            print("include circle among the %s: %s" % (what, " -> ".join(circle)))
            failed = 1
    return failed


if __name__ == "__main__":
    sys.exit(main())
