#!/usr/bin/env python3
"""The X11 backend sees USER only through its seam.

It is handed what it shows as values (user/presentation.h), reports what
the server tells as input (user/input.h) and waits in USER's loop
(user/event_loop.h); any other USER header among its #include lines is
printed and fails the run."""
import pathlib
import re
import sys

BACKEND = "win16/backend/x11"
SEAM = {"user/presentation.h", "user/input.h", "user/event_loop.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"(user/[^"]+)"', re.M)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    files = sorted((root / BACKEND).glob("*.[ch]*"))
    if not files:
        print("no sources under", root / BACKEND)
        return 1
    failed = 0
    for path in files:
        for header in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if header not in SEAM:
                print("past the seam: %s includes %s" % (path.relative_to(root).as_posix(), header))
                failed = 1
    if not failed:
        print("%d files of the X11 backend use USER through its seam alone" % len(files))
    return failed


if __name__ == "__main__":
    sys.exit(main())
