#!/usr/bin/env python3
"""Runs the help viewer as WinHelp runs it, with a socket for its standard
input, and hands it one request ("index", "context 3000"); the viewer ends
when this script does (its socket closes). The picture it shows is what a
request of the clock must produce.

usage: help_view.py VIEWER HELP_FILE REQUEST    (HELP_FILE a Unix path)
"""
import os
import signal
import socket
import subprocess
import sys


def dos_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def main(argv):
    viewer, help_file, request = argv[1], argv[2], argv[3]
    ours, theirs = socket.socketpair()
    child = subprocess.Popen([viewer, dos_path(help_file)], stdin=theirs)
    theirs.close()
    ours.sendall(request.encode() + b"\n")
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        child.wait()
    finally:
        ours.close()
        try:
            child.wait(timeout=5)
        except subprocess.TimeoutExpired:
            child.kill()


if __name__ == "__main__":
    main(sys.argv)
