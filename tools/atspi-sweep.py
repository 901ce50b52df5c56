#!/usr/bin/python3
"""Walks RUVO's window through AT-SPI, as a screen reader meets it, and lists what it would
stumble on: every shown, focusable object without a name, every combo box whose current item
is not offered (the program's boxes: as their text and the selected item of their pick list;
Qt's own: as their name, with a label), every value control without a value. It shows each
page and the dialogs of the menu bar and the delay page in turn, and asks a mixer cross-point
for the keyboard focus the way a screen reader does. With --orca it also starts the Orca
screen reader, moves the focus to a speaker role box and prints what Orca said.

Needs a build (build/app/ruvo, build/sim/ruvo-dspsim), Xvfb, D-Bus and the AT-SPI bus
(Debian: xvfb, dbus, at-spi2-core, python3-gi, gir1.2-atspi-2.0) and, for the focus check, a
window manager (openbox, matchbox-window-manager or twm). It runs everything in a
private X display, session bus, runtime directory and home, with a simulated 16/16 unit:

    tools/atspi-sweep.py [--orca] [build-dir]

Exit code 0 when nothing was found, 1 otherwise, 2 when the window could not be reached.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import warnings

# Debian 12's Atspi marks get_action_name deprecated; its successor is not there yet.
warnings.simplefilter("ignore", DeprecationWarning)

INNER = "--inner"


def outer(build, orca):
    """Starts an X display and a session bus of its own and runs the sweep inside them."""
    for tool in ("xvfb-run", "dbus-run-session") + (("orca",) if orca else ()):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing")
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", "dbus-run-session", "--",
           sys.executable, os.path.abspath(__file__), INNER, build] + (["--orca"] if orca else [])
    return subprocess.call(cmd)


def find_launcher():
    for path in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"):
        if os.path.exists(path):
            return path
    sys.exit("at-spi-bus-launcher is missing (at-spi2-core)")


class Sweep:
    def __init__(self, Atspi):
        self.Atspi = Atspi
        self.problems = []
        self.focusable = 0
        self.combos = 0

    def states(self, obj):
        return obj.get_state_set()

    def has(self, obj, state):
        obj.clear_cache()  # states change under the sweep: read them afresh
        return self.states(obj).contains(state)

    def label(self, obj):
        try:
            return f"{obj.get_role_name()} '{obj.get_name()}'"
        except Exception:
            return "?"

    def relations_label(self, obj):
        try:
            for r in obj.get_relation_set():
                if r.get_relation_type() == self.Atspi.RelationType.LABELLED_BY:
                    return True
        except Exception:
            pass
        return False

    def selected_items(self, combo):
        """Names of the items of the combo box's pick list in the selected state."""
        names = []
        for i in range(combo.get_child_count()):
            child = combo.get_child_at_index(i)
            if child is None or child.get_role() != self.Atspi.Role.LIST:
                continue
            for j in range(child.get_child_count()):
                item = child.get_child_at_index(j)
                if item is not None and self.has(item, self.Atspi.StateType.SELECTED):
                    names.append(item.get_name())
        return names

    def walk(self, obj, path, depth=0):
        S = self.Atspi.StateType
        if obj is None or depth > 60:
            return
        try:
            showing = self.has(obj, S.SHOWING)
            role = obj.get_role()
            name = (obj.get_name() or "").strip()
        except Exception as e:  # an object that went away while walking
            self.problems.append(f"{path}: unreadable ({e})")
            return
        if not showing and role not in (self.Atspi.Role.APPLICATION, self.Atspi.Role.FRAME):
            return
        here = f"{path}/{self.label(obj)}"
        if self.has(obj, S.FOCUSABLE):
            self.focusable += 1
            if not name:
                self.problems.append(f"{here}: focusable without a name")
        if role == self.Atspi.Role.COMBO_BOX:
            self.combos += 1
            items = self.selected_items(obj)
            if "Text" in obj.get_interfaces():
                # The program's boxes: their name, their current item as text and selection.
                text = obj.get_text_iface().get_text(0, -1)
                if len(items) != 1 or items[0] != text or not text:
                    self.problems.append(f"{here}: current item '{text}', selected {items}")
            elif not self.relations_label(obj):
                # Qt's own boxes carry the item as their name, and a label says what they
                # are for; a box with neither text nor label hides one or the other.
                self.problems.append(f"{here}: no current item (no text, selected {items}) "
                                     "or no label")
            return
        ifaces = obj.get_interfaces()
        if "Value" in ifaces:
            try:
                obj.get_current_value()
            except Exception:
                self.problems.append(f"{here}: no value")
        for i in range(obj.get_child_count()):
            self.walk(obj.get_child_at_index(i), here, depth + 1)

    # Finding things by role and name, in shown objects.
    def find(self, obj, role, name, depth=0):
        """The first shown object of that role (or one of those roles) and name."""
        roles = role if isinstance(role, tuple) else (role,)
        if obj is None or depth > 60:
            return None
        try:
            if obj.get_role() in roles and obj.get_name() == name:
                return obj
            if depth > 0 and not self.has(obj, self.Atspi.StateType.SHOWING):
                return None
            for i in range(obj.get_child_count()):
                hit = self.find(obj.get_child_at_index(i), role, name, depth + 1)
                if hit is not None:
                    return hit
        except Exception:
            return None
        return None


def press(obj):
    for i in range(obj.get_n_actions()):
        if obj.get_action_name(i) in ("press", "Press", "click"):
            return obj.do_action(i)
    return obj.do_action(0)


def wait_for(predicate, seconds):
    end = time.time() + seconds
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.2)
    return None


def listen_with_orca(sweep, application, env, private):
    """Starts Orca, focuses a speaker role box on the main page, stops Orca and returns the
    box's current item and what Orca said once the focus was there."""
    Atspi = sweep.Atspi
    name = "Output 4 speaker type"
    log = os.path.join(private, "orca.log")
    orca = subprocess.Popen(["orca", "--debug-file", log], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(6)
        application.get_child_at_index(0).get_component_iface().grab_focus()
        time.sleep(3)
        box = sweep.find(application, Atspi.Role.COMBO_BOX, name)
        if box is None:
            return None, []
        box.get_component_iface().grab_focus()
        time.sleep(4)
        items = sweep.selected_items(box)
        current = items[0] if len(items) == 1 else None
        # Orca's log is written in blocks, and not at exit: more focus moves push it out.
        for other in ("Output 4 level", "Output 5 level", "Output 6 level"):
            o = sweep.find(application, Atspi.Role.SLIDER, other)
            if o is not None:
                o.get_component_iface().grab_focus()
                time.sleep(2)
    finally:
        # Orca writes its log as it exits.
        orca.terminate()
        try:
            orca.wait(10)
        except subprocess.TimeoutExpired:
            orca.kill()
    said = []
    with open(log, errors="replace") as f:
        arrived = False
        for line in f:
            if "Changing locusOfFocus" in line and line.rstrip().endswith(f"[combo box | {name}]. Notify: True"):
                arrived = True
            elif arrived and "SPEECH OUTPUT: " in line:
                said.append(line.split("SPEECH OUTPUT: ", 1)[1].split("'{")[0].strip("'"))
    return current, said


def inner(build, orca=False):
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi

    private = tempfile.mkdtemp(prefix="ruvo-atspi-")
    runtime = os.path.join(private, "run")
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=private,
               XDG_CONFIG_HOME=os.path.join(private, "config"),
               XDG_STATE_HOME=os.path.join(private, "state"),
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", NO_AT_BRIDGE="0")
    procs = [subprocess.Popen([find_launcher(), "--launch-immediately"], env=env)]
    # Without a window manager no window of the display becomes active, and no widget can
    # take the keyboard focus: the focus check needs one.
    wm = next((w for w in ("openbox", "matchbox-window-manager", "twm") if shutil.which(w)), None)
    if wm:
        procs.append(subprocess.Popen([wm], env=env, stderr=subprocess.DEVNULL))
    else:
        print("no window manager (openbox, matchbox-window-manager, twm): focus not checked")
    time.sleep(1)
    procs.append(subprocess.Popen([os.path.join(build, "sim", "ruvo-dspsim"), "--pid", "0x0103",
                                   "--serial", "SIM0001", "--no-audio"], env=env))
    procs.append(subprocess.Popen([os.path.join(build, "app", "ruvo")], env=env))
    sweep = Sweep(Atspi)
    try:
        def app():
            desktop = Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                a = desktop.get_child_at_index(i)
                if a is not None and (a.get_name() or "").lower() == "ruvo":
                    return a
            return None

        application = wait_for(app, 30)
        if application is None:
            print("RUVO did not appear on the AT-SPI bus")
            return 2
        # Loaded: the unit's 16th output strip is shown on the main page.
        if not wait_for(lambda: sweep.find(application, Atspi.Role.COMBO_BOX,
                                           "Output 16 speaker type"), 30):
            print("the unit's settings did not load")
            return 2
        time.sleep(1)

        buttons = (Atspi.Role.PUSH_BUTTON, Atspi.Role.TOGGLE_BUTTON, Atspi.Role.CHECK_BOX)

        def page(name):
            button = sweep.find(application, buttons, name)
            if button is None:
                sweep.problems.append(f"page button {name} not found")
                return
            press(button)
            time.sleep(1.5)

        # The page buttons as the English catalog names them.
        for name in ("Main", "I/O", "Delay"):
            page(name)
            sweep.walk(application, f"page {name}")

        # A mixer cross-point asked for the focus, as a screen reader's focus command does.
        page("I/O")
        cell = sweep.find(application, Atspi.Role.PANEL, "High 3 to Output 7")
        if not wm:
            pass
        elif cell is None:
            sweep.problems.append("cross-point High 3 to Output 7 not found")
        else:
            granted = cell.get_component_iface().grab_focus()
            focused = wait_for(lambda: sweep.has(cell, Atspi.StateType.FOCUSED), 5)
            print(f"grab focus on cross-point: reply {granted}, focused {bool(focused)}")
            if not granted or not focused:
                sweep.problems.append("cross-point refuses the focus asked through AT-SPI")

        def shown_dialogs():
            found = []
            for i in range(application.get_child_count()):
                c = application.get_child_at_index(i)
                if c is not None and c.get_role() == Atspi.Role.DIALOG and \
                        sweep.has(c, Atspi.StateType.SHOWING):
                    found.append(c)
            return found

        # The dialogs: each opened by its button, walked, and closed again.
        for page_name, button_name in (("Main", "Preset"), ("Main", "Noise Gate"),
                                       ("Main", "Sub Set"), ("Delay", "Distances ...")):
            page(page_name)
            button = sweep.find(application, buttons, button_name)
            if button is None:
                sweep.problems.append(f"button {button_name} not found")
                continue
            press(button)
            opened = wait_for(shown_dialogs, 5)
            if not opened:
                sweep.problems.append(f"no dialog from {button_name}")
                continue
            time.sleep(0.5)
            for dialog in opened:
                title = dialog.get_name()
                print(f"dialog from {button_name}: '{title}'")
                if not title:
                    sweep.problems.append(f"dialog from {button_name}: no name")
                sweep.walk(dialog, f"dialog {title}")
                close = sweep.find(dialog, Atspi.Role.PUSH_BUTTON, "Close")
                if close is not None:
                    press(close)
                    time.sleep(0.5)

        if orca:
            page("Main")
            current, said = listen_with_orca(sweep, application, env, private)
            print(f"Orca on 'Output 4 speaker type' (current item '{current}'): {said}")
            if not current or not any(current in s for s in said):
                sweep.problems.append("Orca did not speak the current item of a role box")
    finally:
        for p in reversed(procs):
            p.terminate()
        for p in reversed(procs):
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()
        shutil.rmtree(private, ignore_errors=True)

    for p in sweep.problems:
        print(p)
    print(f"{sweep.focusable} focusable objects, {sweep.combos} combo boxes, "
          f"{len(sweep.problems)} problems")
    return 1 if sweep.problems else 0


def main():
    args = sys.argv[1:]
    orca = "--orca" in args
    args = [a for a in args if a != "--orca"]
    if args and args[0] == INNER:
        return inner(args[1], orca)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(args[0]) if args else os.path.join(root, "build")
    return outer(build, orca)


if __name__ == "__main__":
    sys.exit(main())
