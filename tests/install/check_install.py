#!/usr/bin/env python3
"""Installs the clock into a temporary prefix and checks it as a user would
meet it: the layout, the desktop entry, the software-centre metadata, the
manual pages and the user unit pass their validators, and the installed
clock, run by users who may or may not write the prefix, speaks the time
with the settings in their own config directory and opens its help.

    check_install.py BUILD_DIR CONFIGURED_BINDIR   install from a build tree
    check_install.py --installed PREFIX            only run what is installed
                                                   there (a package's /usr)
"""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

INSTALLED = sys.argv[1] == "--installed"
BUILD = None if INSTALLED else pathlib.Path(sys.argv[1])
CONFIGURED_BINDIR = None if INSTALLED else sys.argv[2]  # what the user unit's ExecStart was made with
SECTION = "[Nozo Clock\uff65S]".encode("cp932")
NOBODY = 65534

LAYOUT = {
    "bin/nozos": True, "bin/winmsg": True, "libexec/nozos/winhelp": True,
    "share/nozos/nozo.hlp": False,
    "share/applications/nozos.desktop": False,
    "share/metainfo/org.example.nozos.metainfo.xml": False,
    "share/icons/hicolor/16x16/apps/nozos.png": False,
    "share/icons/hicolor/32x32/apps/nozos.png": False,
    "share/icons/hicolor/48x48/apps/nozos.png": False,
    "share/icons/hicolor/256x256/apps/nozos.png": False,
    "share/icons/hicolor/scalable/apps/nozos.svg": False,
    "share/man/man1/nozos.1": False, "share/man/man1/winmsg.1": False,
    "lib/systemd/user/nozos-chime.service": False,
}


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=60, **kwargs)


WORK = pathlib.Path(tempfile.mkdtemp(prefix="nozos-install-"))
PREFIX = pathlib.Path(sys.argv[2]).resolve() if INSTALLED else WORK / "prefix"


def setUpModule():
    # Other users must reach the prefix and the users' homes, as they reach /usr.
    WORK.chmod(0o755)
    if INSTALLED:
        return
    result = run(["cmake", "--install", str(BUILD), "--prefix", str(PREFIX)])
    if result.returncode != 0:
        raise RuntimeError(result.stdout + result.stderr)


def tearDownModule():
    shutil.rmtree(WORK, ignore_errors=True)


class Prefix(unittest.TestCase):
    work, prefix = WORK, PREFIX

    def path(self, relative):
        return self.prefix / relative

    def assertValid(self, result, what):
        self.assertEqual(result.returncode, 0, f"{what}:\n{result.stdout}{result.stderr}")


@unittest.skipIf(INSTALLED, "checks what cmake --install makes")
class InstalledTree(Prefix):

    def test_layout_holds_exactly_the_installed_files(self):
        found = sorted(str(p.relative_to(self.prefix)) for p in self.prefix.rglob("*") if p.is_file())
        self.assertEqual(found, sorted(LAYOUT))
        for relative, executable in LAYOUT.items():
            with self.subTest(relative):
                self.assertEqual(os.access(self.path(relative), os.X_OK), executable)

    def test_desktop_entry_is_valid_and_starts_the_clock(self):
        entry = self.path("share/applications/nozos.desktop")
        self.assertValid(run(["desktop-file-validate", str(entry)]), "desktop-file-validate")
        lines = entry.read_text(encoding="utf-8").splitlines()
        for line in ["Exec=nozos", "Icon=nozos", "Categories=Utility;Clock;", "StartupNotify=false",
                     "Name[ja]=ノゾ･トーキング･クロック･スーパー"]:
            self.assertIn(line, lines)

    def test_metainfo_is_valid_with_japanese_and_a_screenshot(self):
        metainfo = self.path("share/metainfo/org.example.nozos.metainfo.xml")
        self.assertValid(run(["appstreamcli", "validate", "--no-net", "--pedantic", str(metainfo)]),
                         "appstreamcli validate")
        text = metainfo.read_text(encoding="utf-8")
        self.assertIn('<summary xml:lang="ja">', text)
        self.assertIn("<caption>", text)
        self.assertIn("<launchable type=\"desktop-id\">nozos.desktop</launchable>", text)

    def test_manual_pages_format_without_warnings(self):
        sections = {"nozos.1": ["SYNOPSIS", "OPTIONS", "ENVIRONMENT", "FILES", "SIGNALS", "EXIT STATUS",
                                "EXAMPLES"],
                    "winmsg.1": ["SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "EXAMPLES"]}
        environment = dict(os.environ, LC_ALL="C.UTF-8", MANROFFSEQ="", MANWIDTH="80")
        for page, headings in sections.items():
            with self.subTest(page):
                result = run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z",
                              str(self.path(f"share/man/man1/{page}"))], env=environment)
                self.assertValid(result, "man")
                self.assertEqual(result.stderr, "")
                shown = run(["man", "-l", str(self.path(f"share/man/man1/{page}"))], env=environment).stdout
                for heading in headings:
                    self.assertIn(f"\n{heading}\n", shown)

    def test_user_unit_verifies_and_runs_the_clock_headless(self):
        unit = self.path("lib/systemd/user/nozos-chime.service").read_text()
        self.assertIn(f"ExecStart={CONFIGURED_BINDIR}/nozos -N\n", unit)
        self.assertIn("Environment=NOZOS_DISPLAY=none\n", unit)
        # verify wants the program where the unit says: point it into this prefix.
        copy = self.work / "units" / "nozos-chime.service"
        copy.parent.mkdir(exist_ok=True)
        copy.write_text(unit.replace(f"{CONFIGURED_BINDIR}/", f"{self.prefix}/bin/"))
        runtime = self.work / "unit-runtime"
        runtime.mkdir(mode=0o700, exist_ok=True)
        environment = dict(os.environ, XDG_RUNTIME_DIR=str(runtime), MANPATH=str(self.prefix / "share/man"))
        self.assertValid(run(["systemd-analyze", "--user", "verify", str(copy)], env=environment),
                         "systemd-analyze verify")


class InstalledClock(Prefix):
    """The clock from the prefix, for this user and (as root) for another."""

    def user_dirs(self, name, uid):
        home = self.work / name
        runtime = self.work / f"{name}-run"
        home.mkdir()
        runtime.mkdir(mode=0o700)
        for directory in (home, runtime):
            os.chown(directory, uid, uid)
        return home, runtime

    def clock_environment(self, home, runtime):
        environment = {k: v for k, v in os.environ.items() if not k.startswith(("NOZOS_", "XDG_"))}
        environment.pop("DISPLAY", None)
        environment.update(HOME=str(home), XDG_RUNTIME_DIR=str(runtime), NOZOS_DISPLAY="none",
                           NOZOS_AUDIO=f"file:{home}/out.wav", NOZOS_SOUND_LOG=f"{home}/sound.log",
                           NOZOS_FAKE_TIME="2026-12-20 10:30:00")
        return environment

    def as_user(self, uid, command):
        if uid == os.geteuid():
            return command
        return ["setpriv", f"--reuid={uid}", f"--regid={uid}", "--clear-groups", *command]

    def spoken(self, home):
        return [line.split()[-1] for line in (home / "sound.log").read_text().splitlines()]

    def speak_once(self, name, uid, settings=None):
        home, runtime = self.user_dirs(name, uid)
        if settings is not None:
            (home / ".config/nozos").mkdir(parents=True)
            (home / ".config/nozos/nozos.ini").write_bytes(SECTION + b"\r\n" + settings)
            for directory in (home / ".config", home / ".config/nozos", home / ".config/nozos/nozos.ini"):
                os.chown(directory, uid, uid)
        result = run(self.as_user(uid, [str(self.path("bin/nozos")), "-X"]), env=self.clock_environment(home, runtime),
                     cwd=home)
        self.assertEqual(result.returncode, 0, result.stderr)
        return home

    def assertSettingsOnlyUnder(self, home):
        ini = home / ".config/nozos/nozos.ini"
        self.assertTrue(ini.is_file(), "no nozos.ini in the user's config directory")
        self.assertTrue(ini.read_bytes().startswith(SECTION))
        self.assertIn(b"IntervalTime=", ini.read_bytes())
        self.assertEqual(list(self.prefix.rglob("nozos.ini")), [], "settings written into the prefix")

    def test_a_user_who_may_write_the_prefix_keeps_settings_in_the_config_directory(self):
        home = self.speak_once("owner", os.geteuid(), settings=b"PreChime=0\r\n")
        self.assertEqual(self.spoken(home), ["WCLK10H", "WCLK30M", "WCLK_DESU"],
                         "spoken without the signal, as the user's settings say")
        self.assertSettingsOnlyUnder(home)
        self.assertGreater((home / "out.wav").stat().st_size, 44)

    def test_another_user_gets_settings_of_their_own(self):
        if os.geteuid() != 0:
            self.skipTest("needs root to run the clock as another user")
        home = self.speak_once("nobody", NOBODY, settings=b"TalkAmPm=0\r\nPreChime=1\r\n")
        self.assertEqual(self.spoken(home), ["WPRETIME", "WCLK10H", "WCLK30M", "WCLK_DESU"],
                         "spoken with the signal and without 午前, as this user's settings say")
        self.assertSettingsOnlyUnder(home)
        self.assertEqual((home / ".config/nozos/nozos.ini").stat().st_uid, NOBODY)

    def viewers(self):
        found = []
        for process in pathlib.Path("/proc").iterdir():
            try:
                if os.readlink(process / "exe") == str(self.path("libexec/nozos/winhelp")):
                    found.append(process.name)
            except OSError:
                pass
        return found

    def wait_for(self, condition, seconds):
        deadline = time.monotonic() + seconds
        while not condition():
            if time.monotonic() > deadline:
                return False
            time.sleep(0.1)
        return True

    def test_help_opens_from_the_installed_layout(self):
        home, runtime = self.user_dirs("helper", os.geteuid())
        environment = self.clock_environment(home, runtime)
        clock = subprocess.Popen([str(self.path("bin/nozos")), "-N"], env=environment, cwd=home,
                                 stderr=subprocess.PIPE, text=True)
        try:
            winmsg = [str(self.path("bin/winmsg")), "post", "Nozo Clock\uff65S"]
            self.assertTrue(self.wait_for(lambda: run(winmsg + ["WM_NULL"], env=environment).returncode == 0, 10))
            # The system menu's ヘルプ, IDM_HELP.
            self.assertValid(run(winmsg + ["WM_SYSCOMMAND", "2400"], env=environment), "winmsg IDM_HELP")
            self.assertTrue(self.wait_for(lambda: self.viewers(), 10), "no help viewer from libexec started")
            self.assertValid(run(winmsg + ["WM_CLOSE"], env=environment), "winmsg WM_CLOSE")
            _, errors = clock.communicate(timeout=10)
            self.assertEqual(clock.returncode, 0)
            self.assertTrue(self.wait_for(lambda: not self.viewers(), 10), "the help viewer outlived the clock")
            self.assertNotIn("ヘルプが開けませんでした", errors)
            self.assertSettingsOnlyUnder(home)
        finally:
            if clock.poll() is None:
                clock.kill()
                clock.communicate()


def tell_skipped(result):
    """What was skipped and why, a line for each reason, after the summary."""
    by_reason = {}
    for test, reason in result.skipped:
        by_reason.setdefault(reason, []).append(test.id().split(".", 1)[1])
    for reason, names in by_reason.items():
        print(f"skipped ({reason}): {', '.join(names)}")


if __name__ == "__main__":
    outcome = unittest.main(argv=sys.argv[:1], exit=False).result
    tell_skipped(outcome)
    sys.exit(0 if outcome.wasSuccessful() else 1)
