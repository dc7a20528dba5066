"""Walks Kiv's accessible tree as a screen reader sees it over AT-SPI, and uses Kiv through
AT-SPI actions alone: answers the first start's questions, checks that every control shown
has a role and a name and that the whole menu bar is there, then adds an event through the
event dialogs (fields set, a category's radio button pressed, the buttons pressed), finds it
in the event file and on its day of the month calendar.

    atspi_walk.py DATA_DIR
"""
import os
import sys
import time

import pyatspi

# Roles of what a user acts on or reads: each must say what it is.
NAMED_ROLES = {
    "push button", "radio button", "check box", "text", "list", "menu item", "page tab",
    "toggle button", "combo box", "spin button", "label", "static", "heading",
}
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def children(acc):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield child


def walk(acc):
    yield acc
    for child in children(acc):
        yield from walk(child)


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def wait_for(what, find, seconds=15):
    end = time.time() + seconds
    while time.time() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    raise SystemExit("FAIL: no " + what + " appeared")


def kiv():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app.name == "kiv" and app.childCount > 0:
            return app
    return None


def top_window(app, role, text=None):
    """The newest shown top-level window of the role (holding something named text, if
    given): a dialog over another leaves the other shown."""
    for window in reversed(list(children(app))):
        if window.getRoleName() != role or not showing(window):
            continue
        if text is None or any(a.name == text for a in walk(window)):
            return window
    return None


def control(window, role, name):
    for acc in walk(window):
        if acc.getRoleName() == role and acc.name == name and showing(acc):
            return acc
    return None


def press(acc):
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("Press", "press", "Toggle", "click"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    fail(f"{acc.getRoleName()} {acc.name!r} has no press action ({names})")


def press_button(window, name):
    button = control(window, "push button", name)
    if button is None:
        raise SystemExit(f"FAIL: no button {name!r} in {window.name!r}")
    press(button)


def type_into(window, name, text):
    field = control(window, "text", name)
    if field is None:
        raise SystemExit(f"FAIL: no field named {name!r} in {window.name!r}")
    field.queryEditableText().setTextContents(text)


def check_named(window, where):
    """Every control shown has a role and a name."""
    for acc in walk(window):
        if not showing(acc):
            continue
        role = acc.getRoleName()
        if role in ("unknown", "invalid"):
            fail(f"{where}: an object {acc.name!r} has no role")
        # A label's name is its text: one without shows nothing (a field the program fills).
        if role in NAMED_ROLES and role != "label" and not acc.name.strip():
            fail(f"{where}: a {role} has no name")
        if role == "filler" and acc.childCount == 0:
            fail(f"{where}: an empty filler stands where something is drawn")


def answer_first_start(app):
    """The questions of a first start in an empty folder, answered with OK."""
    for text in ("Data File NOT Located. Create It ?", "No Events Were Located For\r\nSeptember 14, 1993",
                 "No Tickler Events Located"):
        box = wait_for(f"box {text!r}", lambda: top_window(app, "alert", text.replace("\r\n", "\n")) or
                       top_window(app, "alert", text))
        check_named(box, "the box " + repr(text))
        press_button(box, "OK")
        wait_for("the box to close", lambda: None if top_window(app, "alert", text) else True, 5)


def check_main_window(app):
    main = wait_for("main window", lambda: top_window(app, "filler") or top_window(app, "frame"))
    time.sleep(0.5)
    check_named(main, "the main window")
    texts = [a.name for a in walk(main) if a.getRoleName() == "label" and showing(a)]
    for wanted in ("Calendar of September 1993", "Tuesday, 14 September 1993", "109 days until 1994", "8:00 AM"):
        if wanted not in texts:
            fail(f"the main window does not say {wanted!r} (it says {texts})")
    bars = [a for a in walk(main) if a.getRoleName() == "menu bar"]
    items = [i.name for i in children(bars[0])] if bars else []
    if items != ["File", "Date", "Options", "Info", "Help!", "Job!"]:
        fail(f"the menu bar holds {items}")
    return main


def menu_item(main, name):
    for acc in walk(main):
        if acc.getRoleName() == "menu item" and acc.name == name:
            return acc
    raise SystemExit(f"FAIL: no menu item {name!r}")


def add_event_by_atspi(app, main, data_dir):
    press(menu_item(main, "Add Event..."))
    entry = wait_for("the event dialog", lambda: top_window(app, "dialog"))
    check_named(entry, "the event dialog")
    # The group box "Notice" (a panel to AT-SPI) is the label of the field it frames.
    group = next((a for a in walk(entry) if a.name == "Notice" and a.getRoleName() != "text"), None)
    labelled = []
    for relation in (group.getRelationSet() if group else []):
        if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR:
            labelled += [relation.getTarget(i).getRoleName() for i in range(relation.getNTargets())]
    if "text" not in labelled:
        fail(f"the group box 'Notice' labels {labelled}, not its field")
    for name, text in (("Month", "9"), ("Day", "16"), ("Year", "93"), ("Early Notice", "3"),
                       ("Notice", "Read by a screen reader")):
        type_into(entry, name, text)
    press_button(entry, "Continue")

    categories = wait_for("the category dialog", lambda: top_window(app, "dialog", "Birthday/Anniversary"))
    check_named(categories, "the category dialog")
    radios = [a for a in walk(categories) if a.getRoleName() == "radio button"]
    if len(radios) != 10:
        fail(f"the category dialog has {len(radios)} radio buttons")
    birthday = control(categories, "radio button", "Birthday/Anniversary")
    press(birthday)
    # The procedure set the mark, as after the user's click.
    wait_for("the radio button's mark", lambda: True if birthday.getState().contains(pyatspi.STATE_CHECKED) else None, 5)
    press_button(categories, "Continue")

    priorities = wait_for("the priority dialog", lambda: top_window(app, "dialog", "Save"))
    check_named(priorities, "the priority dialog")
    press_button(priorities, "Save")

    # Add Event asks for the next one until Cancel (in a new dialog: the old one may still
    # be on its way out).
    def next_entry():
        window = top_window(app, "dialog", "Notice")
        button = control(window, "push button", "Cancel") if window else None
        return button if button is not None and button.queryAction().nActions > 0 else None
    press(wait_for("the next event dialog", next_entry))
    wait_for("the dialogs to close", lambda: None if top_window(app, "dialog") else True, 5)

    with open(os.path.join(data_dir, "kiv.d8a"), "rb") as events:
        if b"Read by a screen reader" not in events.read():
            fail("the event added through AT-SPI is not in the event file")


def check_calendar(app, main):
    """The month calendar's cells say their day, today and their event."""
    press(menu_item(main, "Show Event Calendar..."))
    # Kiv asks for the month, then for the year (Ask For Month is on): one field is open.
    for part, value in (("Month", "9"), ("Year", "1993")):
        def asking():
            window = top_window(app, "dialog", "Search Options")
            field = control(window, "text", part) if window else None
            return window if field is not None and field.getState().contains(pyatspi.STATE_ENABLED) else None
        ask = wait_for("the question of the " + part.lower(), asking)
        check_named(ask, "the question of the " + part.lower())
        type_into(ask, part, value)
        press_button(ask, "OK")
    calendar = wait_for("the calendar", lambda: top_window(app, "dialog", "Next Month"))
    check_named(calendar, "the calendar")
    cells = [a.name for a in walk(calendar) if a.getRoleName() == "push button" and "September" in a.name]
    for wanted in ("14 September, today, no event", "16 September, Birthday/Anniversary"):
        if wanted not in cells:
            fail(f"no calendar cell says {wanted!r} ({cells[:3]}...)")
    if len(cells) != 30:
        fail(f"{len(cells)} cells name a day of September")
    press_button(calendar, "Quit")
    wait_for("the calendar to close", lambda: None if top_window(app, "dialog") else True, 5)


def main():
    data_dir = sys.argv[1]
    app = wait_for("Kiv on the accessibility bus", kiv, 30)
    answer_first_start(app)
    main_window = check_main_window(app)
    add_event_by_atspi(app, main_window, data_dir)
    check_calendar(app, main_window)
    if failures:
        sys.exit(1)
    print("the accessible tree is complete and a dialog was completed through AT-SPI")


main()
