#!/usr/bin/env python3
"""The clock as a screen reader finds it: pyatspi on the accessibility bus
of a private session bus, the clock on an X server of its own. The reader
walks the icon, its menu and every dialog, checks roles, names, states and
relations, presses buttons through their actions, and follows the focus
events as Tab moves through a dialog.

    screen_reader.py BUILD_DIR    (run inside dbus-run-session)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import warnings

import gi
gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

# pyatspi's own helpers use the older names of libatspi's calls.
warnings.filterwarnings('ignore', category=DeprecationWarning)

BUILD = os.path.abspath(sys.argv[1])
PRODUCT = 'Nozo Clock･S'
failures = []


def check(what, ok, detail=''):
    print(('ok - ' if ok else 'FAIL - ') + what + ('' if ok else ': ' + str(detail)))
    if not ok:
        failures.append(what)


def pump(seconds):
    """Lets events arrive for a while."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def eventually(predicate, seconds=5):
    end = time.time() + seconds
    while time.time() < end:
        try:
            value = predicate()
            if value:
                return value
        except GLib.Error:
            pass
        pump(0.05)
    return None


def states(obj):
    return {Atspi.StateType(s).value_nick for s in obj.get_state_set().get_states()}


def children(obj):
    return [obj.get_child_at_index(i) for i in range(obj.get_child_count())]


def walk(obj):
    yield obj
    for child in children(obj):
        yield from walk(child)


def find(root, role, name=None):
    for obj in walk(root):
        if obj.get_role() == role and (name is None or obj.get_name() == name):
            return obj
    return None


def relation_target(obj, relation):
    for r in obj.get_relation_set():
        if r.get_relation_type() == relation:
            return r.get_target(0)
    return None


def do_action(obj, name):
    action = obj.get_action_iface()
    for i in range(action.get_n_actions()):
        if action.get_action_name(i) == name:
            return action.do_action(i)
    raise AssertionError('%s has no action %s' % (obj.get_name(), name))


class Clock:
    def __init__(self, fake_time, ini_lines):
        self.dir = tempfile.mkdtemp()
        self.home = os.path.join(self.dir, 'home')
        os.makedirs(self.home)
        run = os.path.join(self.dir, 'run')
        os.mkdir(run, 0o700)
        for name in ('nozos', 'winhelp', 'nozo.hlp'):
            shutil.copy(os.path.join(BUILD, name), self.dir)
        ini = '[Nozo Clock\uff65S]\r\n' + ''.join(line + '\r\n' for line in ini_lines)
        with open(os.path.join(self.dir, 'nozos.ini'), 'wb') as f:
            f.write(ini.encode('cp932'))
        self.sound_log = os.path.join(self.dir, 'sound.log')
        env = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=run, NOZOS_AUDIO='null', NOZOS_SCALE='1',
                   NOZOS_SOUND_LOG=self.sound_log, NOZOS_FAKE_TIME=fake_time)
        env.pop('NOZOS_DISPLAY', None)
        self.process = subprocess.Popen([os.path.join(self.dir, 'nozos'), '-N'], env=env)
        self.app = eventually(self.find_app, 10)

    def find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app is not None and app.get_process_id() == self.process.pid and app.get_child_count() > 0:
                return app
        return None

    def sounds(self):
        with open(self.sound_log) as f:
            return f.read()

    def window(self, role, name, seconds=5):
        return eventually(lambda: next((w for w in children(self.app)
                                        if w.get_role() == role and w.get_name() == name), None), seconds)

    def stop(self):
        self.process.terminate()
        self.process.wait(10)
        shutil.rmtree(self.dir, ignore_errors=True)


def icon_and_menu(clock):
    icon = children(clock.app)[0]
    check('the icon is a push button named after the clock',
          icon.get_role() == Atspi.Role.PUSH_BUTTON and icon.get_name() == PRODUCT, (icon.get_role(), icon.get_name()))
    check('the icon describes itself with its title (the time)', icon.get_description() == '10:58', icon.get_description())
    check('the icon is iconified and shows', {'iconified', 'showing', 'enabled'} <= states(icon), states(icon))
    menu = find(icon, Atspi.Role.MENU)
    names = [item.get_name() for item in children(menu)]
    check('the system menu lists its items', '時刻を聞く' in names and 'その他の設定 ...' in names, names)
    alarm1 = find(menu, Atspi.Role.CHECK_MENU_ITEM, 'アラーム１ ...')
    alarm2 = find(menu, Atspi.Role.MENU_ITEM, 'アラーム２ ...')
    check('a set alarm is a checked item, an unset one is not',
          alarm1 is not None and 'checked' in states(alarm1) and alarm2 is not None and 'checked' not in states(alarm2))
    close = find(menu, Atspi.Role.MENU_ITEM, '閉じる(C)')
    check('a menu item names its mnemonic and accelerator',
          close.get_action_iface().get_key_binding(0) == '<Alt>c' and close.get_description() == 'Alt+F4')

    hold = find(menu, Atspi.Role.MENU_ITEM, '全アラームの保留')
    changes = []
    listener = pyatspi.Registry.registerEventListener(lambda e: changes.append((e.type, e.source.get_name(), e.detail1)),
                                                      'object:state-changed:checked')
    do_action(hold, 'click')
    held = eventually(lambda: find(icon, Atspi.Role.CHECK_MENU_ITEM, '全アラームの保留'))
    check('choosing 全アラームの保留 through its action checks it', held is not None and 'checked' in states(held))
    pump(0.3)
    check('the check mark is told as an event',
          ('object:state-changed:checked', '全アラームの保留', 1) in changes, changes)
    pyatspi.Registry.deregisterEventListener(listener, 'object:state-changed:checked')

    before = clock.sounds().count('WPRETIME')
    do_action(icon, 'click')
    check('the icon\'s default action speaks the time',
          eventually(lambda: clock.sounds().count('WPRETIME') > before), clock.sounds())
    return icon, menu


def other_settings(clock, menu):
    do_action(find(menu, Atspi.Role.MENU_ITEM, 'その他の設定 ...'), 'click')
    dialog = clock.window(Atspi.Role.DIALOG, 'その他の設定')
    check('その他の設定 opens as a dialog with its caption', dialog is not None)
    check('the dialog is active and modal', {'active', 'modal'} <= states(dialog), states(dialog))
    boxes = [c for c in walk(dialog) if c.get_role() == Atspi.Role.CHECK_BOX]
    check('its eight check boxes are there', len(boxes) == 8, [b.get_name() for b in boxes])
    hour24 = find(dialog, Atspi.Role.CHECK_BOX, '時計を24時間表示にする')
    check('a check box that is set reads as checked', 'checked' in states(hour24), states(hour24))
    radios = [c for c in walk(dialog) if c.get_role() == Atspi.Role.RADIO_BUTTON]
    checked = [r.get_name() for r in radios if 'checked' in states(r)]
    check('one radio button of five is checked, the one the file says', checked == ['ｱｲｺﾝﾀｲﾄﾙに時刻を表示'], checked)
    members = [r.get_n_targets() for r in radios[0].get_relation_set() if r.get_relation_type() == Atspi.RelationType.MEMBER_OF]
    check('a radio button is a member of its group of five', members == [5], members)
    ok = find(dialog, Atspi.Role.PUSH_BUTTON, 'OK')
    check('buttons are push buttons with a click', ok is not None and ok.get_action_iface().get_n_actions() == 1)

    # The keyboard: the reader follows Tab from control to control.
    focused = []
    listener = pyatspi.Registry.registerEventListener(
        lambda e: e.detail1 == 1 and focused.append(e.source.get_name()), 'object:state-changed:focused')
    checks = []
    checked_listener = pyatspi.Registry.registerEventListener(
        lambda e: checks.append((e.source.get_name(), e.detail1)), 'object:state-changed:checked')
    extents = dialog.get_extents(Atspi.CoordType.SCREEN)
    subprocess.run(['xdotool', 'mousemove', str(extents.x + extents.width // 2), str(extents.y + 8), 'click', '1'])
    pump(0.3)
    start = next((c.get_name() for c in walk(dialog) if 'focused' in states(c)), None)
    for _ in range(3):
        subprocess.run(['xdotool', 'key', 'Tab'])
        pump(0.2)
    eventually(lambda: len(focused) >= 3, 3)
    names = [c.get_name() for c in walk(dialog)
             if c.get_role() in (Atspi.Role.CHECK_BOX, Atspi.Role.RADIO_BUTTON, Atspi.Role.PUSH_BUTTON)]
    expected = names[names.index(start) + 1:names.index(start) + 4] if start in names else None
    check('focus events follow Tab through the dialog', focused[-3:] == expected, (start, focused, expected))
    now = focused[-1] if focused else None
    subprocess.run(['xdotool', 'key', 'space'])
    eventually(lambda: any(name == now for name, _ in checks), 3)
    check('Space on a check box is heard as its check changing', any(name == now for name, _ in checks), (now, checks))
    pyatspi.Registry.deregisterEventListener(listener, 'object:state-changed:focused')
    pyatspi.Registry.deregisterEventListener(checked_listener, 'object:state-changed:checked')

    do_action(find(dialog, Atspi.Role.PUSH_BUTTON, '音量調整'), 'click')
    volume = clock.window(Atspi.Role.DIALOG, '音量の調整')
    check('音量調整 pressed through its action opens the volume dialog', volume is not None)
    if volume is not None:
        bar = find(volume, Atspi.Role.SCROLL_BAR)
        value = bar.get_value_iface()
        check('the volume bar tells its value and range',
              value.get_minimum_value() < value.get_maximum_value()
              and value.get_minimum_value() <= value.get_current_value() <= value.get_maximum_value())
        do_action(find(volume, Atspi.Role.PUSH_BUTTON, 'ｷｬﾝｾﾙ'), 'click')
        check('its ｷｬﾝｾﾙ closes it', eventually(lambda: clock.window(Atspi.Role.DIALOG, '音量の調整', 0) is None))
    do_action(find(dialog, Atspi.Role.PUSH_BUTTON, 'ｷｬﾝｾﾙ'), 'click')
    check('ｷｬﾝｾﾙ through its action closes the dialog',
          eventually(lambda: clock.window(Atspi.Role.DIALOG, 'その他の設定', 0) is None))


def interval_settings(clock, menu):
    do_action(find(menu, Atspi.Role.MENU_ITEM, 'インターバル設定 ...'), 'click')
    dialog = clock.window(Atspi.Role.DIALOG, 'インターバルの設定')
    check('インターバル設定 opens its dialog', dialog is not None)
    combo = find(dialog, Atspi.Role.COMBO_BOX)
    label = relation_target(combo, Atspi.RelationType.LABELLED_BY)
    check('the ending combo box is labelled by 時刻の後は', label is not None and label.get_name() == '時刻の後は')
    check('the label names the field it labels',
          relation_target(label, Atspi.RelationType.LABEL_FOR) is not None
          and relation_target(label, Atspi.RelationType.LABEL_FOR).get_role() == Atspi.Role.COMBO_BOX)
    items = children(combo)
    selected = [i.get_name() for i in items if 'selected' in states(i)]
    check('the combo box lists its items and names the selected one',
          len(items) >= 2 and selected == [combo.get_name()], (combo.get_name(), [i.get_name() for i in items]))
    changed = []
    listener = pyatspi.Registry.registerEventListener(
        lambda e: changed.append(e.source.get_role()), 'object:selection-changed')
    extents = dialog.get_extents(Atspi.CoordType.SCREEN)
    subprocess.run(['xdotool', 'mousemove', str(extents.x + extents.width // 2), str(extents.y + 8), 'click', '1'])
    combo.get_component_iface().grab_focus()
    pump(0.3)
    before = combo.get_name()
    subprocess.run(['xdotool', 'key', 'Down'])
    eventually(lambda: Atspi.Role.COMBO_BOX in changed, 3)
    check('Down in the combo box is heard as its selection changing to the next item',
          Atspi.Role.COMBO_BOX in changed and combo.get_name() == items[[i.get_name() for i in items].index(before) + 1].get_name(),
          (changed, before, combo.get_name()))
    pyatspi.Registry.deregisterEventListener(listener, 'object:selection-changed')
    edit = find(dialog, Atspi.Role.ENTRY)
    check('the .WAV field is a read-only entry', {'read-only', 'single-line'} <= states(edit)
          and 'editable' not in states(edit), states(edit))
    default = find(dialog, Atspi.Role.PUSH_BUTTON, 'OK')
    check('OK is the default button', 'is-default' in states(default), states(default))
    do_action(find(dialog, Atspi.Role.PUSH_BUTTON, 'ｷｬﾝｾﾙ'), 'click')
    eventually(lambda: clock.window(Atspi.Role.DIALOG, 'インターバルの設定', 0) is None)


def alarm_dialogs(clock, menu):
    do_action(find(menu, Atspi.Role.CHECK_MENU_ITEM, 'アラーム１ ...'), 'click')
    dialog = eventually(lambda: next((w for w in children(clock.app)
                                      if w.get_role() == Atspi.Role.DIALOG and w.get_name().startswith('アラーム 1')), None))
    check('アラーム１ opens the alarm dialog', dialog is not None)
    hour = find(dialog, Atspi.Role.ENTRY)
    text = hour.get_text_iface()
    check('the hour field is an editable entry with its text',
          'editable' in states(hour) and text.get_text(0, -1) == '10', text.get_text(0, -1))
    check('the hour field is named by its label', hour.get_name() == 'アラーム\n時刻', hour.get_name())
    check('the caret is within the text', 0 <= text.get_caret_offset() <= text.get_character_count())
    entries = [c for c in walk(dialog) if c.get_role() == Atspi.Role.ENTRY]
    check('the minute field is named by the unit after it', entries[1].get_name() == '分', entries[1].get_name())
    weekday = find(dialog, Atspi.Role.COMBO_BOX)
    check('the weekday combo box shows 毎日', weekday.get_name() == '毎日', weekday.get_name())
    do_action(find(dialog, Atspi.Role.PUSH_BUTTON, '参照'), 'click')
    browser = clock.window(Atspi.Role.DIALOG, 'ファイルの参照')
    check('参照 opens the file browser', browser is not None)
    if browser is not None:
        name = find(browser, Atspi.Role.ENTRY)
        check('the file name field is labelled ﾌｧｲﾙ名:', name.get_name() == 'ﾌｧｲﾙ名:', name.get_name())
        inserted = []
        listener = pyatspi.Registry.registerEventListener(
            lambda e: inserted.append((e.detail1, e.any_data)), 'object:text-changed:insert')
        extents = browser.get_extents(Atspi.CoordType.SCREEN)
        subprocess.run(['xdotool', 'mousemove', str(extents.x + extents.width // 2), str(extents.y + 8), 'click', '1'])
        name.get_component_iface().grab_focus()
        pump(0.3)
        subprocess.run(['xdotool', 'type', '--delay', '100', 'ab'])
        eventually(lambda: len(inserted) >= 2, 3)
        check('what is typed is told as inserted, character by character', inserted[-2:] == [(0, 'a'), (1, 'b')], inserted)
        pyatspi.Registry.deregisterEventListener(listener, 'object:text-changed:insert')
        files = find(browser, Atspi.Role.LIST)
        entries = [i.get_name() for i in children(files)]
        check('the file list lists directories and drives', '[..]' in entries or any(e.startswith('[-') for e in entries), entries)
        do_action(find(browser, Atspi.Role.PUSH_BUTTON, 'ｷｬﾝｾﾙ'), 'click')
        eventually(lambda: clock.window(Atspi.Role.DIALOG, 'ファイルの参照', 0) is None)
    do_action(find(dialog, Atspi.Role.PUSH_BUTTON, 'ｷｬﾝｾﾙ'), 'click')
    eventually(lambda: not any(w.get_name().startswith('アラーム 1') for w in children(clock.app)))


def about_and_task_list(clock, menu):
    do_action(find(menu, Atspi.Role.MENU_ITEM, 'のぞについて ...'), 'click')
    about = eventually(lambda: next((w for w in children(clock.app) if w.get_role() == Atspi.Role.ALERT), None))
    check('the About box is an alert named by its texts, having no caption',
          about is not None and 'Version 1.20S' in about.get_name(), about and about.get_name())
    if about is not None:
        do_action(find(about, Atspi.Role.PUSH_BUTTON, '了解'), 'click')
        eventually(lambda: not any(w.get_role() == Atspi.Role.ALERT for w in children(clock.app)))
    do_action(find(menu, Atspi.Role.MENU_ITEM, '切り替え(W)...'), 'click')
    tasks = eventually(lambda: next((w for w in children(clock.app)
                                     if w.get_role() == Atspi.Role.DIALOG and find(w, Atspi.Role.LIST)), None))
    check('the Task List is a dialog with a list', tasks is not None)
    if tasks is not None:
        buttons = [b for b in walk(tasks) if b.get_role() == Atspi.Role.PUSH_BUTTON]
        cancel = next((b for b in buttons if 'キャンセル' in b.get_name()), buttons[-1])
        do_action(cancel, 'click')
        check('the Task List closes through a button\'s action',
              eventually(lambda: not any(w.get_role() == Atspi.Role.DIALOG for w in children(clock.app))))


def help_viewer(clock, menu):
    do_action(find(menu, Atspi.Role.MENU_ITEM, 'ヘルプ'), 'click')

    def viewer_document():
        for app in children(pyatspi.Registry.getDesktop(0)):
            if app is None or app.get_process_id() == clock.process.pid:
                continue
            document = next((w for w in children(app) if w.get_role() == Atspi.Role.DOCUMENT_TEXT), None)
            if document is not None and document.get_text_iface().get_character_count() > 0:
                return document
        return None
    document = eventually(viewer_document, 10)
    check('the help viewer is a document whose topic text reads', document is not None)
    if document is None:
        return
    text = document.get_text_iface().get_text(0, -1)
    links = [c for c in children(document) if c.get_role() == Atspi.Role.LINK]
    check('its links are links, named by their text', links and all(link.get_name() and link.get_name() in text for link in links),
          [link.get_name() for link in links])
    focused = []
    listener = pyatspi.Registry.registerEventListener(
        lambda e: e.detail1 == 1 and focused.append((e.source.get_role(), e.source.get_name())), 'object:state-changed:focused')
    extents = document.get_extents(Atspi.CoordType.SCREEN)
    subprocess.run(['xdotool', 'mousemove', str(extents.x + extents.width // 2), str(extents.y + 8), 'click', '1'])  # its caption
    pump(0.3)
    subprocess.run(['xdotool', 'key', 'Tab'])
    eventually(lambda: (Atspi.Role.LINK, links[0].get_name()) in focused, 3)
    check('Tab onto a link is heard as the focus on that link', (Atspi.Role.LINK, links[0].get_name()) in focused, focused)
    pyatspi.Registry.deregisterEventListener(listener, 'object:state-changed:focused')
    do_action(links[0], 'jump')
    check('a link followed through its action shows its topic',
          eventually(lambda: document.get_text_iface().get_text(0, -1) != text), text[:80])


def notice():
    clock = Clock('2026-12-21 10:58:57', ['CaptionType=161', 'IntervalTime=0', 'AlarmEnable1=1', 'AlarmHour1=10',
                                          'AlarmMin1=59', 'AlarmDayOrWeek1=340', 'AlarmWeek1=0', 'AlarmPopup1=311',
                                          'AlarmSound1=122', 'AlarmMsgString1=お茶の時間です'])
    try:
        alert = clock.window(Atspi.Role.ALERT, PRODUCT, 10)
        check('the ringing alarm\'s notice is an alert', alert is not None)
        if alert is not None:
            labels = [c.get_name() for c in children(alert) if c.get_role() == Atspi.Role.LABEL]
            check('the alert reads the alarm\'s message', 'お茶の時間です' in labels, labels)
            do_action(find(alert, Atspi.Role.PUSH_BUTTON, 'OK'), 'click')
            check('OK through its action closes the notice',
                  eventually(lambda: clock.window(Atspi.Role.ALERT, PRODUCT, 0) is None))
    finally:
        clock.stop()


def main():
    clock = Clock('2026-12-21 10:58:20', ['CaptionType=161', 'IntervalTime=0', 'Hour24=1', 'AlarmEnable1=1',
                                          'AlarmHour1=10', 'AlarmMin1=30', 'AlarmDayOrWeek1=340', 'AlarmWeek1=0',
                                          'AlarmSound1=120'])
    try:
        if clock.app is None:
            check('the clock is on the accessibility bus', False)
            return 1
        icon, menu = icon_and_menu(clock)
        other_settings(clock, menu)
        interval_settings(clock, menu)
        alarm_dialogs(clock, menu)
        about_and_task_list(clock, menu)
        help_viewer(clock, menu)
    finally:
        clock.stop()
    notice()
    print('%d failed' % len(failures) if failures else 'all passed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
