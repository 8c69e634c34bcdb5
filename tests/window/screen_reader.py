#!/usr/bin/python3
"""What a screen reader learns of a running program through the AT-SPI bridge.

Finds the application of the given process on the accessibility bus of the
D-Bus session in $DBUS_SESSION_BUS_ADDRESS and prints, as JSON, each of its
editors and views (spin buttons, combo boxes, lists, trees, tables) and
status bars: its role, its name and the names of the objects that label it. Waits until the
application shows at least one spin button. Needs Debian's python3-pyatspi,
so it runs with the system's Python.
"""

import argparse
import json
import sys
import time

import pyatspi

ROLES = {"spin button", "combo box", "list", "tree", "tree table", "table", "status bar"}


def labels(accessible):
    names = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def editors(accessible, found):
    role = accessible.getRoleName()
    if role in ROLES:
        found.append({"role": role, "name": accessible.name, "labelledBy": labels(accessible)})
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            editors(child, found)
    return found


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--timeout", type=float, default=30)
    args = parser.parse_args()
    deadline = time.monotonic() + args.timeout
    while time.monotonic() < deadline:
        app = application(args.pid)
        found = editors(app, []) if app is not None else []
        if any(entry["role"] == "spin button" for entry in found):
            json.dump(found, sys.stdout, indent=1)
            return 0
        time.sleep(0.2)
    print(f"screen_reader: no application of process {args.pid} with a spin button "
          f"on the accessibility bus", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
