#!/usr/bin/env python3
"""A person's run of the preview in a real X window.

Drives logging-page-preview from outside its process with real input events
(xdotool, through the XTEST extension) on the display in $DISPLAY: it edits the
numeric variable with the mouse, found by typing into the filter above the
list, switches its data type and back, applies,
presses OK and checks the saved file; then it does the same with the keyboard,
Tab reaching every enabled button with a change pending, the wheel passing
over an editor without the focus, the data type stepped through other types
and back with the arrow keys keeping the edits; it reads the editors'
names through the accessibility bridge as a screen reader does; and a refused
save's long message stays inside the window, which keeps its size.
Each run is repeated in the ways hosts show the dialog (styles, scale factor 2,
right to left, a long German translation), and every shown page is checked for
clipped captions and editors. Widgets are found through the preview's opt-in
geometry report (LOGGING_PREVIEW_GEOMETRY) by class and text; every step waits
for the state it needs, never for a fixed time. A screenshot is kept of every
step; a failed check names the screenshot of the moment it failed.
"""

import argparse
import copy
import json
import os
import shutil
import signal
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree
from pathlib import Path

TIMEOUT = float(os.environ.get("WINDOW_TEST_TIMEOUT", "30"))
# The screen reader's view needs Debian's python3-pyatspi, made for the system's Python.
SYSTEM_PYTHON = "/usr/bin/python3"
SCREEN_READER = Path(__file__).with_name("screen_reader.py")
POLL = 0.02

NUMERIC = "Tank.Level"
STRING = "Batch.Comment"
CUSTOM = "Recipe.Header"
# After the name of a variable with changes pending, in the list of variables.
PENDING_MARK = " *"

ENGLISH = {
    "events": "Log Alarms && Events",
    "data": "Log Data",
    "customData": "Log data",
    "resolution": "Value Resolution",
    "deadband": "Value Deadband",
    "format": "Logging Format",
    "title": "Logging",
}
# The editors of the numeric variable's page in the order Tab visits them,
# which is their order on screen, top to bottom.
TAB_ORDER = [("QCheckBox", "events"), ("QGroupBox", "data"),
             ("QDoubleSpinBox", "resolution"), ("QDoubleSpinBox", "deadband")]


def translated(ts_path, texts):
    """The texts as the translation source translates them, whatever their context."""
    table = {message.findtext("source"): message.findtext("translation")
             for message in ElementTree.parse(ts_path).iter("message")}
    return {key: table[text] for key, text in texts.items()}


class Failure(Exception):
    pass


def plain(text):
    """A caption without its mnemonic markers, as the window shows it."""
    return text.replace("&&", "\0").replace("&", "").replace("\0", "&")


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def inside(inner, outer):
    ix, iy, iw, ih = inner
    ox, oy, ow, oh = outer
    return ox <= ix and oy <= iy and ix + iw <= ox + ow and iy + ih <= oy + oh


class Snapshot:
    """One geometry report of the dialog window."""

    def __init__(self, report, window):
        self.style = report["style"]
        self.window = window
        self.widgets = window["widgets"]
        for index, widget in enumerate(self.widgets):
            widget["id"] = index

    def parent(self, widget):
        return None if widget["parent"] < 0 else self.widgets[widget["parent"]]

    def ancestors(self, widget):
        while (widget := self.parent(widget)) is not None:
            yield widget

    def named(self, name):
        return next((w for w in self.widgets if w["name"] == name), None)

    def find(self, cls, text=None, under=None):
        return [w for w in self.widgets
                if w["class"] == cls and (text is None or w["text"] == text)
                and (under is None or under in self.ancestors(w))]

    def one(self, cls, text=None, under=None):
        found = self.find(cls, text, under)
        return found[0] if len(found) == 1 else None

    def page(self):
        """The shown page's container: the top widget under the preview's page stack."""
        stack = self.named("pageStack")
        if stack is None:
            return None
        return next((w for w in self.widgets if w["parent"] == stack["id"]), None)

    def page_one(self, cls, text=None):
        page = self.page()
        return self.one(cls, text, page) if page else None

    def button(self, caption):
        return next((w for w in self.widgets
                     if w["class"] == "QPushButton" and plain(w["text"]) == caption), None)

    def focused(self):
        """The widget with the keyboard focus; a spin box's or combo box's line edit counts as
        its owner."""
        widget = next((w for w in self.widgets if w["focus"]), None)
        parent = widget and self.parent(widget)
        if widget and widget["class"] == "QLineEdit" and parent and \
                parent["class"] in ("QDoubleSpinBox", "QSpinBox", "QComboBox"):
            return parent
        return widget

    def line_edit(self, owner):
        return next((w for w in self.widgets
                     if w["parent"] == owner["id"] and w["class"] == "QLineEdit"), None)

    def item(self, view, text):
        return next((i for i in view.get("items", []) if i["text"] == text), None)


class Preview:
    """One run of the preview in a window, the report it writes and the input sent to it."""

    def __init__(self, run, session, arguments, env=None):
        self.run = run
        self.dir = run.dir / session
        self.dir.mkdir(parents=True, exist_ok=True)
        self.report_path = self.dir / "geometry.json"
        self.report_path.unlink(missing_ok=True)
        self.shots = 0
        env = dict(os.environ, LOGGING_PREVIEW_GEOMETRY=str(self.report_path), **run.env,
                   **(env or {}))
        self.log = open(self.dir / "preview.log", "w")
        # In a process group of its own, which whatever it starts joins: ending the group
        # ends them all.
        self.process = subprocess.Popen([run.preview, *run.arguments, *arguments], env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        # Listed while its group may still run, so that the script can end it if this one
        # dies.
        self.pid_file = run.running / str(self.process.pid)
        self.pid_file.touch()
        self.window_id = None

    # --- reading the window's state -------------------------------------------------------

    def read(self):
        try:
            report = json.loads(self.report_path.read_text())
        except (OSError, ValueError):
            return None
        windows = [w for w in report["windows"] if w["class"] == "zu::preview::PreviewDialog"]
        if len(windows) != 1:
            return None
        self.popups = [w for w in report["windows"] if w is not windows[0]]
        return Snapshot(report, windows[0])

    def wait_for(self, what, predicate):
        """Polls the report until predicate(snapshot) gives something truthy and returns it."""
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                self.fail(f"the preview ended (status {self.process.returncode}) "
                          f"while waiting for {what}")
            snapshot = self.read()
            try:
                found = snapshot is not None and predicate(snapshot)
            except (KeyError, TypeError):  # a widget it looks at is not shown (yet)
                found = None
            if found:
                return found
            time.sleep(POLL)
        self.fail(f"timed out after {TIMEOUT:.0f} s waiting for {what}")

    def wait_widget(self, what, find):
        """Waits for find(snapshot) to find something; the snapshot and what it found."""
        return self.wait_for(what, lambda s: (found := find(s)) and (s, found))

    def current(self):
        return self.wait_for("the dialog's report", lambda s: s)

    def fail(self, message):
        shot = self.screenshot("FAILED")
        raise Failure(f"{self.run.name}: {message}\n  screenshot: {shot}\n"
                      f"  report: {self.report_path}\n  log: {self.dir / 'preview.log'}")

    def check(self, condition, message):
        if not condition:
            self.fail(message)

    # --- input, as a person gives it ------------------------------------------------------

    def tool(self, *command):
        """Runs an X client; its failure fails the run."""
        done = subprocess.run(list(map(str, command)), capture_output=True, text=True)
        self.check(done.returncode == 0, f"{' '.join(map(str, command))} failed: {done.stderr}")
        return done.stdout

    def xdotool(self, *arguments):
        self.tool("xdotool", *arguments)

    def wheel(self, rect, down):
        """One notch of the mouse wheel over the middle of rect."""
        x, y = centre(rect)
        self.xdotool("mousemove", x, y, "click", 5 if down else 4)

    def click(self, rect):
        x, y = centre(rect)
        self.xdotool("mousemove", x, y, "click", 1)

    def drag(self, start, end):
        self.xdotool("mousemove", *start, "mousedown", 1,
                     "mousemove", *end, "mouseup", 1)

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", 30, text)

    def screenshot(self, step):
        self.shots += 1
        path = self.dir / f"{self.shots:02d}-{step}.png"
        if self.window_id is not None and self.process.poll() is None:
            subprocess.run(["import", "-window", self.window_id, str(path)], check=False,
                           stderr=subprocess.DEVNULL)
        return path

    # --- the dialog -----------------------------------------------------------------------

    def open(self):
        snapshot = self.wait_for("the dialog window", lambda s: s)
        self.window_id = snapshot.window["windowId"]
        self.check_window_geometry(snapshot)
        self.xdotool("windowfocus", "--sync", self.window_id)
        return self.wait_for("the dialog to be active", lambda s: s.window["active"] and s)

    def check_window_geometry(self, snapshot):
        """The report's screen pixels are the X server's: its window is where xwininfo says."""
        info = self.tool("xwininfo", "-id", self.window_id)
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        xwin = [int(fields[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                         "Width", "Height")]
        self.check(xwin == snapshot.widgets[0]["rect"],
                   f"the report places the window at {snapshot.widgets[0]['rect']}, "
                   f"xwininfo at {xwin}")
        root = dict(line.strip().split(":", 1) for line in
                    self.tool("xwininfo", "-root").splitlines() if ":" in line)
        screen = [0, 0, int(root["Width"]), int(root["Height"])]
        self.check(inside(xwin, screen), f"the window at {xwin} is not inside the screen {screen}")

    def select_variable(self, name, shown):
        snapshot, view = self.wait_widget("the list of variables", lambda s: s.named("variables"))
        # A variable with changes pending is listed with a mark after its name.
        item = snapshot.item(view, name) or snapshot.item(view, name + PENDING_MARK)
        self.check(item, f"no item {name} in the list of variables")
        self.click(item["rect"])
        return self.wait_widget(f"the page of {name}",
                                lambda s: s.window["title"].endswith(name) and shown(s))

    def filter_and_select(self, typed, name, shown):
        """Types into the filter above the list until only that variable is listed, and
        clicks it."""
        _, field = self.wait_widget("the filter of the list", lambda s: s.named("variableFilter"))
        self.click(field["rect"])
        self.wait_for("the filter focused",
                      lambda s: s.focused() and s.focused()["name"] == "variableFilter")
        self.type(typed)

        def only(s):
            view = s.named("variables")
            texts = [i["text"] for i in view.get("items", [])]
            return texts in ([name], [name + PENDING_MARK]) and view["items"][0]

        item = self.wait_for(f"the list filtered to {name} by {typed!r}", only)
        self.click(item["rect"])
        return self.wait_widget(f"the page of {name}",
                                lambda s: s.window["title"].endswith(name) and shown(s))

    def choose_data_type(self, name, shown):
        _, selector = self.wait_widget("the data type selector", lambda s: s.named("dataType"))
        self.click(selector["rect"])

        def popup_item(_):
            for popup in self.popups:
                for widget in popup["widgets"]:
                    for item in widget.get("items", []):
                        if item["text"] == name:
                            return item
            return None

        item = self.wait_for(f"the data type list with {name}", popup_item)
        self.click(item["rect"])
        return self.wait_widget(f"the page of the type {name}",
                                lambda s: s.named("dataType")["text"] == name and shown(s))

    def press(self, caption):
        """Presses a dialog button by its caption once it is enabled."""
        _, button = self.wait_widget(f"the {caption} button enabled",
                                     lambda s: (b := s.button(caption)) and b["enabled"] and b)
        self.click(button["rect"])

    def finish(self):
        """Waits for the dialog to end on its own (after OK) with status 0."""
        try:
            status = self.process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            self.fail("the dialog did not close after OK")
        self.check(status == 0, f"the preview ended with status {status}")

    def stop(self):
        """Ends the preview's process group, whether the preview has ended or not."""
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()
        self.pid_file.unlink()
        self.log.close()


class Run:
    """The sessions in one way of showing the dialog."""

    def __init__(self, name, arguments, env, texts, args):
        self.name = name
        self.arguments = arguments
        self.env = env
        self.texts = texts
        self.dir = args.out / name
        self.preview = args.preview
        self.running = args.out / "running"
        self.sample = args.variables
        self.baseline = args.baseline
        self.shown_variant = None

    def text(self, key):
        return self.texts[key]

    # --- what the page shows --------------------------------------------------------------

    def numeric_page(self, resolution, deadband):
        def shown(s):
            spins = s.find("QDoubleSpinBox", under=s.page())
            return [w["text"] for w in spins] == [resolution, deadband] and spins
        return shown

    def string_page(self, s):
        return s.page_one("QComboBox", "Binary")

    def custom_page(self, s):
        return (s.page_one("QCheckBox", self.text("customData"))
                and not s.find("QDoubleSpinBox", under=s.page()))

    def spin(self, s, key):
        """The spin box standing under the caption of that key."""
        caption = s.page_one("QLabel", self.text(key))
        if not caption:
            return None
        pane = s.parent(caption)
        spins = [w for w in s.find("QDoubleSpinBox", under=pane) if w["parent"] == pane["id"]]
        below = [w for w in spins if w["rect"][1] >= caption["rect"][1] + caption["rect"][3]]
        return min(below, key=lambda w: w["rect"][1], default=None)

    # --- checks -----------------------------------------------------------------------------

    def check_variant(self, preview, snapshot):
        """The dialog is shown the way this run asks for."""
        wanted = self.env.get("QT_SCALE_FACTOR")
        preview.check(snapshot.window["scale"] == float(wanted or 1),
                      f"scale {snapshot.window['scale']}, wanted {wanted or 1}")
        preview.check(snapshot.window["rightToLeft"] == ("-reverse" in self.arguments),
                      "the layout direction is not the one asked for")
        if "-style" in self.arguments:
            style = self.arguments[self.arguments.index("-style") + 1]
            preview.check(snapshot.style.lower() == style, f"style {snapshot.style}, not {style}")
        tab = snapshot.named("pages")
        bar = snapshot.one("QTabBar", under=tab)
        preview.check(bar and [i["text"] for i in bar["items"]] == [self.text("title")],
                      "the page's tab does not carry the page's title")
        columns = snapshot.named("variables")["rect"][0] > tab["rect"][0]
        preview.check(columns == snapshot.window["rightToLeft"],
                      "the list of variables is on the wrong side")

    def check_not_clipped(self, preview, snapshot, what):
        """Every widget lies inside its parent, every caption has room for its text and every
        line edit for what it shows."""
        scale = snapshot.window["scale"]
        for widget in snapshot.widgets[1:]:
            label = f"{widget['class']} {widget['text']!r} in {what}"
            parent = snapshot.parent(widget)
            preview.check(inside(widget["rect"], parent["rect"]),
                          f"{label} at {widget['rect']} is outside its parent "
                          f"{parent['class']} at {parent['rect']}")
            _, _, w, h = widget["rect"]
            if widget["class"] in ("QLabel", "QCheckBox", "QPushButton", "QTabBar"):
                hw, hh = widget["hint"]
                preview.check(w >= hw and h >= hh,
                              f"{label} is {w}x{h}, its text needs {hw}x{hh}")
            if widget["class"] in ("QGroupBox", "QComboBox", "QDoubleSpinBox"):
                mw, mh = widget["minHint"]
                preview.check(w >= mw and h >= mh,
                              f"{label} is {w}x{h}, it needs at least {mw}x{mh}")
            if widget["class"] == "QLineEdit":
                preview.check(widget["textWidth"] + 4 * scale <= w,
                              f"{label} is {w} wide, its text needs {widget['textWidth']}")

    def check_saved(self, preview, path, numeric_properties):
        """The file holds the sample with only the numeric variable's properties changed."""
        expected = copy.deepcopy(self.baseline)
        for variable in expected["variables"]:
            if variable["name"] == NUMERIC:
                variable["properties"] = numeric_properties
        saved = json.loads(path.read_text())
        if saved != expected:
            got = {v["name"]: v for v in saved.get("variables", [])}
            differ = [v["name"] for v in expected["variables"] if got.get(v["name"]) != v]
            preview.fail(f"{path} differs from what was entered in: {differ or 'the tables'}\n"
                         f"  saved {NUMERIC}: {json.dumps(got.get(NUMERIC))}")

    # --- the sessions -----------------------------------------------------------------------

    def mouse_session(self, variables):
        preview = Preview(self, "mouse", ["--variables", str(variables)])
        try:
            snapshot = preview.open()
            preview.screenshot("opened")
            self.check_variant(preview, snapshot)

            snapshot, _ = preview.select_variable(STRING, self.string_page)
            self.check_not_clipped(preview, snapshot, "the string page")
            preview.screenshot("string-variable")
            snapshot, _ = preview.select_variable(CUSTOM, self.custom_page)
            self.check_not_clipped(preview, snapshot, "the custom page")
            preview.screenshot("custom-variable")
            # Found by typing into the filter: the change saved below is on a filtered list.
            snapshot, _ = preview.filter_and_select("tank.l", NUMERIC,
                                                    self.numeric_page("0.10000", "5.00 %"))
            self.check_not_clipped(preview, snapshot, "the numeric page")
            self.shown_variant = preview.screenshot("numeric-variable")

            preview.choose_data_type("Structure", self.custom_page)
            preview.screenshot("custom-type")
            preview.choose_data_type("Float64", self.numeric_page("0.10000", "5.00 %"))
            preview.screenshot("numeric-type-again")

            for shown in ("6.00 %", "7.00 %"):
                _, deadband = preview.wait_widget("the deadband",
                                                  lambda s: self.spin(s, "deadband"))
                preview.click(deadband["upRect"])
                preview.wait_for(f"the deadband to read {shown}",
                                 lambda s: self.spin(s, "deadband")["text"] == shown)
            preview.screenshot("deadband-up-twice")

            snapshot, edit = preview.wait_widget(
                "the resolution", lambda s: s.line_edit(self.spin(s, "resolution")))
            x, y, w, h = edit["rect"]
            ends = (x + w - 2, y + h // 2), (x + 1, y + h // 2)
            if snapshot.window["rightToLeft"]:
                ends = ends[1], ends[0]
            preview.drag(*ends)
            preview.wait_for("the resolution's text selected", lambda s: (
                e := s.line_edit(self.spin(s, "resolution")))["selected"] == e["text"] != "")
            preview.screenshot("resolution-selected")
            preview.type("0.25")
            preview.wait_for("the typed resolution",
                             lambda s: self.spin(s, "resolution")["text"] == "0.25")
            preview.screenshot("resolution-typed")

            _, events = preview.wait_widget(
                "Log Alarms && Events", lambda s: s.page_one("QCheckBox", self.text("events")))
            preview.check(events["checked"], "Log Alarms && Events is not ticked")
            preview.click(events["clickRect"])
            snapshot = preview.wait_for("Log Alarms && Events ticked off", lambda s: (
                not s.page_one("QCheckBox", self.text("events"))["checked"]
                and self.numeric_page("0.25000", "7.00 %")(s) and s))
            self.check_not_clipped(preview, snapshot, "the edited numeric page")
            preview.screenshot("log-events-off")
            self.marks_against_defaults(preview)

            before = variables.stat().st_mtime_ns, variables.read_bytes()
            preview.press("Apply")
            preview.wait_for("the file written by Apply",
                             lambda s: (variables.stat().st_mtime_ns,
                                        variables.read_bytes()) != before)
            preview.screenshot("applied")
            edited = {"Logging:LogData": True, "Logging:LogEvents": False,
                      "Logging:ValueRes": 0.25, "Logging:Deadband": 0.07}
            self.check_saved(preview, variables, edited)

            preview.press("OK")
            preview.finish()
            self.check_saved(preview, variables, edited)
        finally:
            preview.stop()

    def marks_against_defaults(self, preview):
        """The toggle underlines the captions of the settings unlike a new page's, the edited
        resolution's among them, and takes every mark off again."""
        def underlined(s):
            return [w for w in s.find("QLabel", under=s.page()) + s.find("QCheckBox", under=s.page())
                    + s.find("QGroupBox", under=s.page()) if w["underlined"]]
        _, toggle = preview.wait_widget("the toggle of the marks", lambda s: s.named("markDefaults"))
        preview.click(toggle["clickRect"])
        snapshot = preview.wait_for("the settings unlike their defaults marked", lambda s: (
            s.named("markDefaults")["checked"] and underlined(s) and s))
        marked = [plain(w["text"]) for w in underlined(snapshot)]
        preview.check(plain(self.text("resolution")) in marked,
                      f"the edited resolution's caption is not marked: {marked}")
        self.check_not_clipped(preview, snapshot, "the page with its marks against the defaults")
        preview.screenshot("marked-defaults")
        preview.click(toggle["clickRect"])
        preview.wait_for("the marks gone", lambda s: (
            not s.named("markDefaults")["checked"] and not underlined(s)))

    def keyboard_session(self, variables):
        preview = Preview(self, "keyboard", ["--variables", str(variables)])
        try:
            preview.open()
            snapshot, _ = preview.select_variable(NUMERIC, self.numeric_page("0.25000", "7.00 %"))
            preview.wait_for("the list of variables focused",
                             lambda s: s.focused() and s.focused()["name"] == "variables")
            order = self.tab_cycle(preview)
            (preview.dir / "tab-order.txt").write_text(
                "".join(f"{w['class']} {w['text']!r}\n" for w in order))
            self.check_tab_order(preview, preview.current(), order)
            preview.screenshot("tab-cycle")

            self.step_with_keys(preview, "resolution", [("Up", "0.26000"), ("Up", "0.27000"),
                                                        ("Down", "0.26000")])
            self.step_with_keys(preview, "deadband", [("Up", "8.00 %"), ("Down", "7.00 %"),
                                                      ("Up", "8.00 %")])
            preview.screenshot("arrow-keys")

            order = self.tab_cycle(preview)
            self.check_buttons_reached(preview, preview.current(), order)
            self.wheel_steps(preview)
            self.type_trip_with_keys(preview)
            preview.screenshot("type-trip")
            # OK by the keyboard too: Tab to it, then Space, as a keyboard user presses it.
            self.focus_on(preview, "OK", lambda s: s.button("OK"))
            preview.key("space")
            preview.finish()
            self.check_saved(preview, variables, {
                "Logging:LogData": True, "Logging:LogEvents": False,
                "Logging:ValueRes": 0.26, "Logging:Deadband": 0.08})
        finally:
            preview.stop()

    def cancel_session(self, variables):
        """Escape with a change pending asks whether to save it. The question's default goes
        back to the dialog with the change still there; Save, reached by Tab, writes it."""
        preview = Preview(self, "keyboard-cancel", ["--variables", str(variables)])
        try:
            preview.open()
            preview.select_variable(NUMERIC, self.numeric_page("0.26000", "8.00 %"))
            self.step_with_keys(preview, "deadband", [("Up", "9.00 %")])
            preview.key("Escape")
            self.question_button(preview, "Cancel")
            preview.key("space")
            preview.wait_for("the question gone and the change still shown", lambda s: (
                not self.question(preview) and self.spin(s, "deadband")["text"] == "9.00 %"))
            preview.key("Escape")
            button = self.question_button(preview)
            for _ in range(6):
                if plain(button["text"]) == "Save":
                    break
                preview.key("Tab")
                button = preview.wait_for("the focus to move on Tab in the question", lambda _: (
                    (b := self.focused_in_question(preview)) and b["rect"] != button["rect"] and b))
            else:
                preview.fail("Tab never reached Save in the question")
            preview.key("space")
            preview.finish()
            self.check_saved(preview, variables, {
                "Logging:LogData": True, "Logging:LogEvents": False,
                "Logging:ValueRes": 0.26, "Logging:Deadband": 0.09})
        finally:
            preview.stop()

    def long_message_session(self, variables):
        """A refused Apply on a file deep in folders of long names: the status line names the
        whole path and the reason inside the window, which keeps its place and size, with its
        buttons on the screen, as after the save that follows; a screen reader finds the
        message on a status bar."""
        folder = self.dir / "long-message"
        while len(str(folder)) < 200:
            folder = folder / "Archiv der Protokollierung"
        folder.mkdir(parents=True, exist_ok=True)
        deep = folder / "variables.json"
        shutil.copyfile(self.sample, deep)
        preview = Preview(self, "long-message", ["--variables", str(deep)],
                          {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        try:
            opened = preview.open()
            place = opened.widgets[0]["rect"]
            preview.filter_and_select("tank.l", NUMERIC, self.numeric_page("0.10000", "5.00 %"))
            _, events = preview.wait_widget(
                "Log Alarms && Events", lambda s: s.page_one("QCheckBox", self.text("events")))
            preview.click(events["clickRect"])
            preview.wait_for("Log Alarms && Events ticked off", lambda s: not s.page_one(
                "QCheckBox", self.text("events"))["checked"])
            # Someone else's save meanwhile: one more byte, and the file is newer.
            deep.write_bytes(deep.read_bytes() + b"\n")
            preview.press("Apply")
            snapshot, status = preview.wait_widget("the refusal in the status line", lambda s: (
                (w := s.named("status")) and "changed since the preview read it" in w["text"] and w))
            preview.screenshot("refused")
            self.check_fits(preview, snapshot, place, "after the refused Apply")
            preview.check(str(deep) in status["text"], f"the status does not name {deep}")
            self.check_status_heard(preview, status["text"])

            preview.press("Apply")
            snapshot = preview.wait_for("the save in the status line", lambda s: (
                s.named("status")["text"].startswith("Saved to") and s))
            preview.screenshot("saved")
            self.check_fits(preview, snapshot, place, "after the save")
            preview.press("OK")
            preview.finish()
        finally:
            preview.stop()

    def check_fits(self, preview, snapshot, place, when):
        """The window where and as large as it opened, its buttons and status line inside it."""
        preview.check(snapshot.widgets[0]["rect"] == place,
                      f"the window moved or changed size {when}: {snapshot.widgets[0]['rect']}, "
                      f"opened at {place}")
        preview.check_window_geometry(snapshot)
        box = snapshot.one("QDialogButtonBox")
        for widget in snapshot.find("QPushButton", under=box) + [snapshot.named("status")]:
            preview.check(inside(widget["rect"], place),
                          f"{widget['class']} {widget['text']!r} at {widget['rect']} leaves "
                          f"the window at {place} {when}")

    def check_status_heard(self, preview, text):
        done = subprocess.run([SYSTEM_PYTHON, str(SCREEN_READER), "--pid",
                               str(preview.process.pid), "--timeout", str(TIMEOUT)],
                              capture_output=True, text=True)
        preview.check(done.returncode == 0, f"the screen reader's view: {done.stderr}")
        (preview.dir / "screen-reader.json").write_text(done.stdout)
        bars = [e["name"] for e in json.loads(done.stdout) if e["role"] == "status bar"]
        preview.check(bars == [text], f"the screen reader finds the status bars {bars}, "
                                      f"not one that says {text!r}")

    @staticmethod
    def question(preview):
        """The question's window: the one beside the dialog with a Save button."""
        return next((w for w in preview.popups if any(
            b["class"] == "QPushButton" and plain(b["text"]) == "Save" for b in w["widgets"])),
            None)

    def focused_in_question(self, preview):
        window = self.question(preview)
        return window and next((b for b in window["widgets"] if b["focus"]), None)

    def question_button(self, preview, wanted=None):
        """Waits for the question's focused button (the wanted one, where one is named)."""
        def focused(_):
            button = self.focused_in_question(preview)
            return button and (wanted is None or plain(button["text"]) == wanted) and button
        return preview.wait_for(f"the question's {wanted or 'next'} button focused", focused)

    def check_tab_order(self, preview, snapshot, order):
        """Tab visits the page's editors one after the other, top to bottom."""
        editors = [snapshot.page_one(cls, self.text(key)) if cls != "QDoubleSpinBox"
                   else self.spin(snapshot, key) for cls, key in TAB_ORDER]
        wanted = [(w["class"], w["rect"]) for w in editors]
        visited = [(w["class"], w["rect"]) for w in order]
        in_page = [i for i, w in enumerate(order) if w["inPage"]]
        described = [f"{w['class']} {w['text']!r}" for w in order]
        preview.check([visited[i] for i in in_page] == wanted,
                      f"Tab visits the page's editors out of order: {described}")
        tops = [w["rect"][1] for w in editors]
        preview.check(tops == sorted(tops), f"the page's editors are not one under another: {tops}")
        preview.check(in_page == list(range(in_page[0], in_page[0] + len(in_page))),
                      f"Tab leaves the page between its editors: {described}")

    def check_buttons_reached(self, preview, snapshot, order):
        """Tab visits every enabled button of the button box in the order they stand on
        screen, reading order: left to right, or right to left in a right-to-left layout."""
        box = snapshot.one("QDialogButtonBox")
        shown = sorted((w for w in snapshot.find("QPushButton", under=box) if w["enabled"]),
                       key=lambda w: w["rect"][0], reverse=snapshot.window["rightToLeft"])
        wanted = [plain(w["text"]) for w in shown]
        visited = [plain(w["text"]) for w in order if w["class"] == "QPushButton"]
        preview.check(visited == wanted,
                      f"with a change pending Tab visits the buttons {visited}, not {wanted}")

    def focus_on(self, preview, what, find):
        """Presses Tab until find(snapshot) is the focused widget."""
        for _ in range(30):
            snapshot = preview.current()
            focused, wanted = snapshot.focused(), find(snapshot)
            if focused and wanted and focused["id"] == wanted["id"]:
                return
            previous = focused
            preview.key("Tab")
            preview.wait_for("the focus to move on Tab",
                             lambda s: s.focused() and s.focused()["rect"] != previous["rect"])
        preview.fail(f"Tab never reached {what}")

    def wheel_steps(self, preview):
        """The wheel over the unfocused data type selector changes nothing; over the focused
        deadband it steps it up and down again."""
        self.focus_on(preview, "the deadband", lambda s: self.spin(s, "deadband"))
        _, selector = preview.wait_widget("the data type selector", lambda s: s.named("dataType"))
        preview.wheel(selector["rect"], down=True)
        # Tab comes after the wheel in the X server's queue: once it has moved the focus,
        # the wheel was delivered too.
        previous = preview.current().focused()
        preview.key("Tab")
        snapshot = preview.wait_for("the focus to move on Tab",
                                    lambda s: s.focused()["rect"] != previous["rect"] and s)
        preview.check(snapshot.named("dataType")["text"] == "Float64",
                      f"the wheel over the unfocused selector chose "
                      f"{snapshot.named('dataType')['text']}")
        self.focus_on(preview, "the deadband", lambda s: self.spin(s, "deadband"))
        for down, shown in ((False, "9.00 %"), (True, "8.00 %")):
            _, deadband = preview.wait_widget("the deadband", lambda s: self.spin(s, "deadband"))
            preview.wheel(deadband["rect"], down)
            preview.wait_for(f"the deadband to read {shown} after the wheel",
                             lambda s: self.spin(s, "deadband")["text"] == shown)
        preview.screenshot("wheel")

    def type_trip_with_keys(self, preview):
        """Three types down with the arrow keys, through a string and a custom type, and back
        up: the page shows the numeric pane with the edits as they were."""
        self.focus_on(preview, "the data type selector", lambda s: s.named("dataType"))
        types = ["Float64", "Int32", "String", "Structure"]
        for arrow, name in [("Down", t) for t in types[1:]] + \
                [("Up", t) for t in reversed(types[:-1])]:
            preview.key(arrow)
            preview.wait_for(f"the data type {name} after {arrow}",
                             lambda s: s.named("dataType")["text"] == name)
        preview.wait_for("the numeric page with the edits kept",
                         self.numeric_page("0.26000", "8.00 %"))

    def screen_reader_session(self, variables):
        """The page's editors and the dialog's views, named as the accessibility bridge tells
        a screen reader."""
        preview = Preview(self, "screen-reader", ["--variables", str(variables)],
                          {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        try:
            preview.open()
            done = subprocess.run([SYSTEM_PYTHON, str(SCREEN_READER), "--pid",
                                   str(preview.process.pid), "--timeout", str(TIMEOUT)],
                                  capture_output=True, text=True)
            preview.check(done.returncode == 0, f"the screen reader's view: {done.stderr}")
            (preview.dir / "screen-reader.json").write_text(done.stdout)
            heard = json.loads(done.stdout)

            def named(role, name):
                return any(e["role"] == role and (name in e["labelledBy"] or e["name"] == name)
                           for e in heard)
            for role, key in (("spin button", "resolution"), ("spin button", "deadband"),
                              ("combo box", "format")):
                preview.check(named(role, plain(self.text(key))),
                              f"no {role} is named or labelled {plain(self.text(key))!r}: "
                              f"{heard}")
            # The preview's own names; the translation holds only the page's texts.
            for role, name in (("list", "Variables"), ("tree", "Changes")):
                preview.check(named(role, name), f"no {role} is named {name!r}: {heard}")
        finally:
            preview.stop()

    def tab_cycle(self, preview):
        """Presses Tab until the focus is back where it started; the widgets it passed."""
        start = preview.current().focused()
        order = []
        current = start
        for _ in range(40):
            preview.key("Tab")
            snapshot = preview.wait_for("the focus to move on Tab", lambda s: (
                f := s.focused()) and (f["rect"], f["class"]) != (current["rect"],
                                                                   current["class"]) and s)
            current = snapshot.focused()
            if (current["rect"], current["class"]) == (start["rect"], start["class"]):
                return order
            current["inPage"] = snapshot.page() in snapshot.ancestors(current)
            order.append(current)
        preview.fail(f"Tab never came back to the list of variables: {order}")

    def step_with_keys(self, preview, key, steps):
        for _ in range(len(TAB_ORDER) + 8):
            snapshot = preview.current()
            focused, spin = snapshot.focused(), self.spin(snapshot, key)
            if focused and spin and focused["id"] == spin["id"]:
                break
            previous = focused
            preview.key("Tab")
            preview.wait_for("the focus to move on Tab",
                             lambda s: s.focused() and s.focused()["rect"] != previous["rect"])
        else:
            preview.fail(f"Tab never reached the {key} spin box")
        for arrow, shown in steps:
            preview.key(arrow)
            preview.wait_for(f"the {key} to read {shown} after {arrow}",
                             lambda s: self.spin(s, key)["text"] == shown)

    def run(self):
        variables = self.dir / "variables.json"
        self.dir.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(self.sample, variables)
        self.mouse_session(variables)
        self.keyboard_session(variables)
        if self.texts is ENGLISH:
            self.cancel_session(variables)
        self.screen_reader_session(variables)
        self.long_message_session(variables)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", required=True)
    parser.add_argument("--variables", type=Path, required=True, help="the file to copy")
    parser.add_argument("--translation", required=True, help="the long German .qm")
    parser.add_argument("--translation-source", required=True, help="its .ts")
    parser.add_argument("--out", type=Path, required=True)
    parser.add_argument("--only", action="append", help="run only the named runs")
    args = parser.parse_args()

    # The sample as the preview writes it back untouched: the file a run saves must equal it
    # but for what the run changed.
    args.baseline = json.loads(subprocess.run(
        [args.preview, "--variables", str(args.variables), "--print"], check=True,
        capture_output=True, text=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout)
    german = translated(args.translation_source, ENGLISH)
    runs = [
        Run("fusion", ["-style", "fusion"], {}, ENGLISH, args),
        Run("windows", ["-style", "windows"], {}, ENGLISH, args),
        Run("scale-2", ["-style", "fusion"], {"QT_SCALE_FACTOR": "2"}, ENGLISH, args),
        Run("right-to-left", ["-style", "fusion", "-reverse"], {}, ENGLISH, args),
        Run("german", ["-style", "fusion", "--translation", args.translation], {}, german, args),
    ]
    runs = [run for run in runs if not args.only or run.name in args.only]
    (args.out / "running").mkdir(exist_ok=True)
    for run in runs:
        started = time.monotonic()
        try:
            run.run()
        except Failure as failure:
            print(f"window-test: FAILED: {failure}", file=sys.stderr)
            return 1
        print(f"window-test: {run.name}: passed in {time.monotonic() - started:.1f} s "
              f"(screenshots in {run.dir})")
    side_by_side(runs, args.out / "side-by-side.png")
    return 0


def side_by_side(runs, path):
    """The numeric variable's page in every run, each scaled to the same height."""
    shots = []
    for run in runs:
        shots += ["-label", run.name, str(run.shown_variant)]
    subprocess.run(["montage", *shots, "-tile", "3x", "-geometry", "x300+6+6",
                    "-font", "DejaVu-Sans", "-pointsize", "14", str(path)], check=True)
    # A palette of 64 colours keeps the picture small enough to keep in the repository.
    subprocess.run(["convert", str(path), "-colors", "64", f"PNG8:{path}"], check=True)
    print(f"window-test: side by side: {path}")


if __name__ == "__main__":
    sys.exit(main())
