#!/usr/bin/python3
"""Drives one rename run of Tondril through the accessibility bus, as a screen reader user
would: finds the window, selects every file, presses OK and waits for " DONE".
Headless weston has no keyboard or pointer, so the toolkit's accessible actions stand in.

Prints the window's size as "size WIDTHxHEIGHT", its menu bar's height as
"menu-height HEIGHT" and every name the status bar was given
while the run went on as "status-name NAME"; exits 1 when a step fails.

With --during-run, once the run is on it also does what assistive technology can do to the
run's settings: sets the pattern's text, toggles the backup switch and sets the start
number, and prints what the controls said and showed meanwhile ("during ...", and
"during still-running" when the run was not over by then) and after the run ("after ...")."""

import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The interface getters of libatspi 2.46 are deprecated but still the way to the text.
warnings.simplefilter("ignore", DeprecationWarning)

LIMIT = 120  # seconds for each wait, for loaded machines


def wait_for(what, find):
    deadline = time.monotonic() + LIMIT
    while time.monotonic() < deadline:
        while GLib.MainContext.default().iteration(False):
            pass
        found = find()
        if found:
            return found
        time.sleep(0.05)
    sys.exit(f"atspi_run: gave up waiting for {what}")


def descendants(node):
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            yield child
            yield from descendants(child)


def application():
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_name() == "Tondril":
            return app
    return None


def named(app, role, name):
    for node in descendants(app):
        if node.get_role() == role and node.get_name().startswith(name):
            return node
    return None


def do_action(node, name):
    names = [node.get_action_name(index) for index in range(node.get_n_actions())]
    if name not in names:
        sys.exit(f"atspi_run: {node.get_name()!r} has no action {name}, only {names}")
    node.do_action(names.index(name))


def text_of(node):
    text = node.get_text_iface()
    return text.get_text(0, text.get_character_count())


def settings(app):
    return (named(app, Atspi.Role.TEXT, "Rename pattern"),
            named(app, Atspi.Role.CHECK_BOX, "Don't create a backup directory"),
            named(app, Atspi.Role.SCROLL_BAR, "Change numbering start number"))


def show_settings(when, app):
    pattern, backup_off, number = settings(app)
    print(f"{when} pattern {text_of(pattern)}", flush=True)
    print(f"{when} backup-off {backup_off.get_state_set().contains(Atspi.StateType.CHECKED)}",
          flush=True)
    print(f"{when} start-number {int(number.get_value_iface().get_current_value())}", flush=True)


def change_settings(app):
    """Everything assistive technology can do to the run's settings, and what the controls
    say of themselves meanwhile."""
    pattern, backup_off, number = settings(app)
    states = pattern.get_state_set()
    print(f"during pattern-editable {states.contains(Atspi.StateType.EDITABLE)}", flush=True)
    print(f"during pattern-read-only {states.contains(Atspi.StateType.READ_ONLY)}", flush=True)
    for name, node in (("backup-off", backup_off), ("start-number", number)):
        sensitive = node.get_state_set().contains(Atspi.StateType.SENSITIVE)
        print(f"during {name}-sensitive {sensitive}", flush=True)
    editable = pattern.get_editable_text_iface()
    editable.set_text_contents("x#")
    editable.insert_text(0, "y", 1)
    editable.delete_text(0, 1)
    names = [backup_off.get_action_name(index) for index in range(backup_off.get_n_actions())]
    if "Toggle" in names:
        backup_off.do_action(names.index("Toggle"))
    number.get_value_iface().set_current_value(50.0)


def main():
    during_run = "--during-run" in sys.argv[1:]
    Atspi.init()
    app = wait_for("the application on the bus", application)
    frame = wait_for("the window", lambda: named(app, Atspi.Role.FRAME, "Tondril - visit "))
    size = frame.get_size()
    print(f"size {size.x}x{size.y}", flush=True)
    menu = wait_for("the menu bar", lambda: named(app, Atspi.Role.MENU_BAR, ""))
    print(f"menu-height {menu.get_size().y}", flush=True)

    files = wait_for("the file list", lambda: named(app, Atspi.Role.LIST, "Files"))
    ok = named(app, Atspi.Role.PUSH_BUTTON, "OK")
    status = named(app, Atspi.Role.STATUS_BAR, "Status")
    if ok is None or status is None:
        seen = ", ".join(f"{node.get_role_name()} {node.get_name()!r}" for node in descendants(app))
        sys.exit(f"atspi_run: no OK button or no status bar among: {seen}")

    names = []

    def on_name(event):
        if event.source.get_role() == Atspi.Role.STATUS_BAR:
            names.append(event.source.get_name())

    listener = Atspi.EventListener.new(on_name)
    listener.register("object:property-change:accessible-name")

    # Each line of the file list toggles its selection, as Ctrl+Space does.
    lines = [line for line in descendants(files) if line.get_role() == Atspi.Role.LIST_ITEM]
    for line in lines:
        do_action(line, "Toggle")
    wait_for("the files to be selected",
             lambda: all(line.get_state_set().contains(Atspi.StateType.SELECTED) for line in lines))
    print(f"selected {len(lines)}", flush=True)
    do_action(ok, "Press")
    if during_run:
        wait_for("the run to start",
                 lambda: not ok.get_state_set().contains(Atspi.StateType.SENSITIVE))
        change_settings(app)
        time.sleep(0.5)  # what the program would do with the changes, it has done by now
        while GLib.MainContext.default().iteration(False):
            pass
        show_settings("during", app)
        if text_of(status) != " DONE":
            print("during still-running", flush=True)
    text = status.get_text_iface()
    wait_for('" DONE"', lambda: text.get_text(0, text.get_character_count()) == " DONE")
    wait_for("the announcement", lambda: any("DONE" in name for name in names))
    for name in names:
        print(f"status-name {name}", flush=True)
    if during_run:
        show_settings("after", app)


main()
