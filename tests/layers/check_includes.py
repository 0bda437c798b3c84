#!/usr/bin/env python3
"""The clock's folders stand in floors, and their #include lines say so.

A folder may include only its own floor and the floors below it; headers
and sources alike are read. The files, and the folders as all their files
see them, form no circle either (two folders of one floor may use each
other's files, but not both ways). What breaks a rule is printed and fails
the run.

With --platform the platform's folders (under win16/) are read instead:
its core stands on no backend, and only the tests' own folder uses what
the tests run on (a scripted screen)."""
import pathlib
import re
import sys

# The floor of each of the clock's folders, from the bottom.
FLOORS = {
    "res": 1,      # resources and their ids
    "app": 1,      # identity and paths, settings, calendar, sampled time, dialogs' look, help
    "clock": 2,    # services: the face and captions
    "sound": 2,    #           the recordings, speech, the interval sound
    "alarm": 2,    #           the alarm schedule, ringing and notices
    "dialogs": 3,  # one dialog procedure each
    "shell": 4,    # start-up, the main window, the system menu, the tick
}
# The platform's folders that may not include others: the core, on which
# the backends stand, and the backends, which the tests stand on.
CORE = ("kernel", "user", "gdi", "mmsystem", "comm", "help", "ipc")
PLATFORM_BARS = (
    (CORE, ("backend", "dbus", "atspi", "entry", "testing"), "the core stands on no backend"),
    (("backend", "dbus", "atspi", "entry"), ("testing",), "only the tests use what they run on"),
)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def includes(root):
    graph = {}
    for folder in FLOORS:
        for path in sorted((root / folder).glob("*.[ch]*")):
            name = path.relative_to(root).as_posix()
            graph[name] = [i for i in INCLUDE.findall(path.read_text(encoding="utf-8"))
                           if i.split("/")[0] in FLOORS]
    return graph


def folder_of(name):
    return name.split("/")[0]


def reaching_up(files):
    for name, targets in sorted(files.items()):
        for target in targets:
            if FLOORS[folder_of(target)] > FLOORS[folder_of(name)]:
                yield "%s (floor %d) includes %s (floor %d)" % (
                    name, FLOORS[folder_of(name)], target, FLOORS[folder_of(target)])


def folders(files):
    graph = {folder: set() for folder in FLOORS}
    for name, targets in files.items():
        graph[folder_of(name)] |= {folder_of(t) for t in targets} - {folder_of(name)}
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


def platform_bars(root):
    """What the platform's files include that their folder may not."""
    checked = 0
    broken = []
    for folders, barred, why in PLATFORM_BARS:
        for folder in folders:
            for path in sorted((root / "win16" / folder).rglob("*.[ch]*")):
                checked += 1
                name = path.relative_to(root).as_posix()
                for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
                    if target.split("/")[0] in barred:
                        broken.append("%s includes %s: %s" % (name, target, why))
    return checked, broken


def check_platform(root):
    checked, broken = platform_bars(root)
    if checked == 0:
        print("no platform sources under", root / "win16")
        return 1
    for line in broken:
        print("a platform folder reaches too far:", line)
    if not broken:
        print("%d platform files: the core stands on no backend, and only the tests use what they run on" % checked)
    return 1 if broken else 0


def main():
    args = sys.argv[1:]
    if args[:1] == ["--platform"]:
        return check_platform(pathlib.Path(args[1] if len(args) > 1 else "."))
    root = pathlib.Path(args[0] if args else ".")
    files = includes(root)
    if not files:
        print("no sources under", root)
        return 1
    failed = 0
    for line in reaching_up(files):
        print("a floor reaches up:", line)
        failed = 1
    for what, graph in (("files", files), ("folders", folders(files))):
        circle = find_circle(graph)
        if circle:
            print("include circle among the %s: %s" % (what, " -> ".join(circle)))
            failed = 1
    if not failed:
        print("%d files in %d folders stand in their floors, without a circle" % (len(files), len(FLOORS)))
    return failed


if __name__ == "__main__":
    sys.exit(main())
