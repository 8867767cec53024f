"""What a screen reader finds of the running program, read through the
accessibility bus alone.

  screen_reader.py check TITLE   every focusable control of the window TITLE has a name
  screen_reader.py phone NAME    types NAME into the quick search box and prints the landline shown
  screen_reader.py tree TITLE    prints what is on screen of the window TITLE
"""
import sys
import time

import pyatspi

PROGRAM = "QHT-Hívótár"
WAIT_SECONDS = 60
# Cells and items are named by their text, which may be empty; the control around them is checked.
ITEMS = {pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_COLUMN_HEADER, pyatspi.ROLE_ROW_HEADER, pyatspi.ROLE_LIST_ITEM,
         pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_TREE_ITEM}
CONTAINERS_OF_ITEMS = {pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_LIST, pyatspi.ROLE_TREE,
                       pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_PAGE_TAB_LIST}


def wait_for(find, what):
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    sys.exit(f"FAIL: {what} not found through the accessibility bus within {WAIT_SECONDS} s")


def program():
    def find():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == PROGRAM:
                return app
        return None
    return wait_for(find, f"the program {PROGRAM}")


def window(title):
    def find():
        for win in program():
            if win is not None and win.name == title and win.getState().contains(pyatspi.STATE_SHOWING):
                return win
        return None
    return wait_for(find, f'the window "{title}"')


def children(node):
    try:
        return [child for child in node if child is not None]
    except Exception:  # a control that went away while it was read
        return []


def where(node):
    path = []
    while node is not None and node.getRole() != pyatspi.ROLE_APPLICATION:
        path.append(f"{node.getRoleName()} \"{node.name}\"")
        node = node.parent
    return " < ".join(path)


def unnamed_controls(node):
    """The focusable controls on screen below `node` that have no name."""
    found = []
    state = node.getState()
    if not state.contains(pyatspi.STATE_SHOWING):
        return found
    role = node.getRole()
    if role in ITEMS:
        return found
    if state.contains(pyatspi.STATE_FOCUSABLE) and not node.name.strip():
        found.append(where(node))
    if role in CONTAINERS_OF_ITEMS:
        return found
    for child in children(node):
        found.extend(unnamed_controls(child))
    return found


def named(node, name, role=None):
    """The first control on screen below `node` with this name (and role)."""
    for child in children(node):
        if not child.getState().contains(pyatspi.STATE_SHOWING):
            continue
        if child.name == name and (role is None or child.getRole() == role):
            return child
        found = named(child, name, role)
        if found is not None:
            return found
    return None


def check(title):
    unnamed = unnamed_controls(window(title))
    for path in unnamed:
        print(f"no name: {path}")
    if unnamed:
        sys.exit(f"FAIL: {len(unnamed)} focusable controls of \"{title}\" have no name")
    print(f"ok: every focusable control of \"{title}\" has a name")


def phone(contact):
    main = window("Quibo's Hívótár Z.E.T.")
    search = named(main, "Gyorskereső:", pyatspi.ROLE_TEXT)
    if search is None:
        sys.exit("FAIL: no text box named \"Gyorskereső:\"")
    search.queryEditableText().setTextContents(contact)
    landline = named(main, "Telefon (vezetékes)", pyatspi.ROLE_TEXT)
    if landline is None:
        sys.exit("FAIL: no text box named \"Telefon (vezetékes)\"")
    name_box = named(main, "Név", pyatspi.ROLE_TEXT)
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        shown = name_box.queryText().getText(0, -1) if name_box is not None else ""
        if shown.startswith(contact):
            print(landline.queryText().getText(0, -1))
            return
        time.sleep(0.2)
    sys.exit(f"FAIL: the name box does not show {contact}")


def tree(title, node=None, depth=0):
    node = node or window(title)
    state = node.getState()
    if not state.contains(pyatspi.STATE_SHOWING):
        return
    mark = "F" if state.contains(pyatspi.STATE_FOCUSABLE) else " "
    print(f"{'  ' * depth}{mark} {node.getRoleName()} \"{node.name}\" [{node.description}]")
    if node.getRole() not in CONTAINERS_OF_ITEMS:
        for child in children(node):
            tree(title, child, depth + 1)


if __name__ == "__main__":
    commands = {"check": check, "phone": phone, "tree": tree}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
