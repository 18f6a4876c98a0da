"""Drives the real brevlin program on an X display with real key and mouse events.

Each session gets its own program folder (a copy of the binary, so Brevlin.ini and the
temporary document land there), its own home and configuration folders and a folder of
documents, all under one temporary folder that is removed at the end. Every wait has a
deadline, so a window that never shows fails the test instead of hanging it.
"""

import ctypes
import ctypes.util
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

WINDOW_WAIT = 20.0  # seconds a window may take to show or to go
TEMPORARY_DOCUMENT = "Temporary Brevlin Source Document.htm"

# The tool bars' fixed widths and the buttons' size and margin at the design scale.
TOOL_BAR_WIDTHS = {"tbStandard": 76, "tbCheck": 89, "tbEdit": 244, "tbAbout": 28}
BUTTON_SIZE = 24
TOOL_BAR_MARGIN = 2
DIVIDER_WIDTH = 12
# Each tool bar's entries from left to right: a button name, or None for a divider.
TOOL_BARS = [
    ("tbStandard", ["sbOpen", "sbClose", "sbSave"]),
    ("tbCheck", ["sbSyntaxCheck", "sbClearErrors", None, "sbOptimize"]),
    ("tbEdit", ["sbUndo", "sbFind", "sbReplace", "sbProperties", None, "sbSelectAll",
                "sbCut", "sbCopy", "sbPaste", None, "sbDelete"]),
    ("tbAbout", ["sbAbout"]),
]


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(*command, timeout=10.0):
    """Runs a tool to its end and returns its standard output as bytes."""
    try:
        done = subprocess.run(command, capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Failure(f"{command[0]} took more than {timeout} s: {' '.join(command)}")
    if done.returncode != 0:
        raise Failure(f"{' '.join(command)} failed: {done.stderr.decode(errors='replace')}")
    return done.stdout


def wait_until(what, probe, timeout=WINDOW_WAIT, interval=0.02):
    """Calls probe() until it returns something true, which it returns; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def button_centre(name, scale=1.0):
    """The centre of a tool button in the main window, from the fixed tool bar layout."""
    left = 0
    for bar, entries in TOOL_BARS:
        x = left + TOOL_BAR_MARGIN
        for entry in entries:
            width = DIVIDER_WIDTH if entry is None else BUTTON_SIZE
            if entry == name:
                centre = (x + width // 2, TOOL_BAR_MARGIN + BUTTON_SIZE // 2)
                return tuple(round(c * scale) for c in centre)
            x += width
        left += TOOL_BAR_WIDTHS[bar]
    raise KeyError(name)


class Image:
    """A screenshot: its pixels row by row, three bytes (red, green, blue) each."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def crop(self, x, y, width, height):
        rows = [self.data[((y + r) * self.width + x) * 3:((y + r) * self.width + x + width) * 3]
                for r in range(height)]
        return Image(width, height, b"".join(rows))

    def dark_fraction(self):
        """The share of pixels that are black or nearly so (no channel above 24)."""
        dark = sum(1 for i in range(0, len(self.data), 3) if max(self.data[i:i + 3]) <= 24)
        return dark / (self.width * self.height)

    def plain_edges(self, depth=4):
        """Whether the pixels within `depth` of the edges all have one colour, as the background
        of a window that has drawn itself has; a window not drawn yet shows black or whatever
        lay behind it."""
        edges = {self.pixel(x, y) for y in range(self.height) for x in range(self.width)
                 if min(x, y, self.width - 1 - x, self.height - 1 - y) < depth}
        return len(edges) == 1

    def coloured_in_row(self, y):
        """How many pixels of row y are clearly coloured (not grey, white or black)."""
        return sum(1 for x in range(self.width)
                   if max(self.pixel(x, y)) - min(self.pixel(x, y)) > 60)

    def bands(self, background):
        """The runs of rows holding any pixel other than `background`, as (top, bottom) pairs,
        bottom exclusive."""
        filled = [any(self.pixel(x, y) != background for x in range(self.width))
                  for y in range(self.height)]
        runs, top = [], None
        for y, full in enumerate(filled + [False]):
            if full and top is None:
                top = y
            elif not full and top is not None:
                runs.append((top, y))
                top = None
        return runs


class XImage(ctypes.Structure):
    """The leading fields of Xlib's XImage."""
    _fields_ = [(name, ctypes.c_int) for name in ("width", "height", "xoffset", "format")] + \
        [("data", ctypes.c_void_p)] + \
        [(name, ctypes.c_int) for name in ("byte_order", "bitmap_unit", "bitmap_bit_order",
                                          "bitmap_pad", "depth", "bytes_per_line",
                                          "bits_per_pixel")] + \
        [(name, ctypes.c_ulong) for name in ("red_mask", "green_mask", "blue_mask")]


def xlib():
    """Xlib through ctypes, with the prototypes of the calls made here."""
    c = ctypes
    x11 = c.CDLL(c.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = c.c_void_p
    x11.XOpenDisplay.argtypes = [c.c_char_p]
    x11.XCloseDisplay.argtypes = [c.c_void_p]
    x11.XDefaultRootWindow.restype = c.c_ulong
    x11.XDefaultRootWindow.argtypes = [c.c_void_p]
    x11.XInternAtom.restype = c.c_ulong
    x11.XInternAtom.argtypes = [c.c_void_p, c.c_char_p, c.c_int]
    x11.XGetWindowProperty.argtypes = [
        c.c_void_p, c.c_ulong, c.c_ulong, c.c_long, c.c_long, c.c_int, c.c_ulong,
        c.POINTER(c.c_ulong), c.POINTER(c.c_int), c.POINTER(c.c_ulong),
        c.POINTER(c.c_ulong), c.POINTER(c.c_void_p)]
    x11.XFetchName.argtypes = [c.c_void_p, c.c_ulong, c.POINTER(c.c_void_p)]
    x11.XFree.argtypes = [c.c_void_p]
    x11.XGetGeometry.argtypes = [c.c_void_p, c.c_ulong, c.POINTER(c.c_ulong)] + \
        [c.POINTER(c.c_int)] * 2 + [c.POINTER(c.c_uint)] * 4
    x11.XGetImage.restype = c.POINTER(XImage)
    x11.XGetImage.argtypes = [c.c_void_p, c.c_ulong, c.c_int, c.c_int, c.c_uint, c.c_uint,
                              c.c_ulong, c.c_int]
    x11.XDestroyImage.argtypes = [c.POINTER(XImage)]
    x11.XCreateSimpleWindow.restype = c.c_ulong
    x11.XCreateSimpleWindow.argtypes = [c.c_void_p, c.c_ulong] + [c.c_int] * 2 + \
        [c.c_uint] * 3 + [c.c_ulong] * 2
    x11.XSetSelectionOwner.argtypes = [c.c_void_p, c.c_ulong, c.c_ulong, c.c_ulong]
    x11.XSendEvent.argtypes = [c.c_void_p, c.c_ulong, c.c_int, c.c_long, c.c_void_p]
    x11.XChangeProperty.argtypes = [c.c_void_p, c.c_ulong, c.c_ulong, c.c_ulong, c.c_int,
                                    c.c_int, c.c_char_p, c.c_int]
    x11.XPending.argtypes = [c.c_void_p]
    x11.XNextEvent.argtypes = [c.c_void_p, c.c_void_p]
    x11.XFlush.argtypes = [c.c_void_p]
    return x11


class Screen:
    """This process's own connection to the X display. A look costs a millisecond or two, where
    a tool started for it costs tens (hundreds on a busy machine): a window that shows for half
    a second is found at once and caught many times. A window that has gone gives no picture
    and no name instead of an error."""

    def __init__(self):
        c = ctypes
        x11 = xlib()
        # A request on a window that has gone fails instead of ending the process.
        self._ignore = c.CFUNCTYPE(c.c_int, c.c_void_p, c.c_void_p)(lambda display, error: 0)
        x11.XSetErrorHandler(self._ignore)
        self.x11 = x11
        self.display = x11.XOpenDisplay(None)
        check(self.display, "cannot connect to the X display")
        self.root = x11.XDefaultRootWindow(self.display)
        self.client_list = x11.XInternAtom(self.display, b"_NET_CLIENT_LIST", False)

    def windows(self):
        """The windows the window manager manages, each with its title."""
        c, x11 = ctypes, self.x11
        kind, size, count, left = c.c_ulong(), c.c_int(), c.c_ulong(), c.c_ulong()
        data = c.c_void_p()
        any_type = 0
        if x11.XGetWindowProperty(self.display, self.root, self.client_list, 0, 4096, False,
                                  any_type, kind, size, count, left, data) != 0 or not data:
            return {}
        ids = list(c.cast(data, c.POINTER(c.c_ulong))[:count.value])
        x11.XFree(data)
        titles = {}
        for window in ids:
            name = c.c_void_p()
            if x11.XFetchName(self.display, window, name) and name:
                titles[window] = c.string_at(name).decode("latin-1")
                x11.XFree(name)
        return titles

    def grab(self, window):
        """The window's inside as it shows on the screen, or None when it is not shown."""
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        width, height, border, depth = (ctypes.c_uint() for _ in range(4))
        if not self.x11.XGetGeometry(self.display, window, root, x, y, width, height, border,
                                     depth):
            return None
        all_planes, z_pixmap = ctypes.c_ulong(-1).value, 2
        image = self.x11.XGetImage(self.display, window, 0, 0, width, height, all_planes,
                                   z_pixmap)
        if not image:
            return None
        try:
            i = image.contents
            check(i.bits_per_pixel == 32 and i.byte_order == 0 and i.bytes_per_line == i.width * 4
                  and (i.red_mask, i.green_mask, i.blue_mask) == (0xFF0000, 0xFF00, 0xFF),
                  "the display is not 24-bit colour")
            raw = ctypes.string_at(i.data, i.bytes_per_line * i.height)
            rgb = bytearray(i.width * i.height * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = raw[2::4], raw[1::4], raw[0::4]
            return Image(i.width, i.height, bytes(rgb))
        finally:
            self.x11.XDestroyImage(image)


class ClientMessage(ctypes.Structure):
    """Xlib's XClientMessageEvent with 32-bit data."""
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]


class SelectionRequest(ctypes.Structure):
    """Xlib's XSelectionRequestEvent."""
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("owner", ctypes.c_ulong),
                ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class SelectionNotify(ctypes.Structure):
    """Xlib's XSelectionEvent."""
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong),
                ("selection", ctypes.c_ulong), ("target", ctypes.c_ulong),
                ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage),
                ("request", SelectionRequest), ("notify", SelectionNotify),
                ("pad", ctypes.c_long * 24)]


class DragSource:
    """Drops a file on a window as a file manager does, by the XDND protocol (version 5): enter,
    position, and the drop once the target accepts. It owns the drag's selection on an X
    connection and a thread of its own and hands the file's address to the target whenever it
    asks, until it is closed: a target may ask again while a window it shows is open."""

    def __init__(self, path):
        x11 = xlib()
        self.x11 = x11
        self.display = x11.XOpenDisplay(None)
        check(self.display, "cannot connect to the X display")
        self.data = ("file://" + path + "\r\n").encode()
        # Every atom is made before the thread starts: one connection serves one thread at a time.
        self.atoms = {name: x11.XInternAtom(self.display, name.encode(), False)
                      for name in ("text/uri-list", "XdndSelection", "XdndEnter", "XdndPosition",
                                   "XdndDrop", "XdndActionCopy", "XdndStatus", "XdndFinished")}
        self.names = {self.atoms[n]: n for n in ("XdndStatus", "XdndFinished")}
        self.uri_list = self.atoms["text/uri-list"]
        self.window = x11.XCreateSimpleWindow(self.display, x11.XDefaultRootWindow(self.display),
                                              0, 0, 1, 1, 0, 0, 0)
        x11.XSetSelectionOwner(self.display, self.atoms["XdndSelection"], self.window, 0)
        self.messages = []  # the target's answers, as (message name, first data values)
        self.running = True
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def drop(self, target, x, y):
        """Drags the file over `target` to the screen point (x, y) and drops it there once the
        target accepts it; returns then."""
        self._send(target, "XdndEnter", 5 << 24, self.uri_list, 0, 0)
        self._send(target, "XdndPosition", 0, (x << 16) | y, 0, self.atoms["XdndActionCopy"])
        status = wait_until("the drop target's answer to the drag",
                            lambda: next((m for m in self.messages if m[0] == "XdndStatus"), None))
        check(status[1][1] & 1, "the target does not take the drop")
        self._send(target, "XdndDrop", 0, 0)

    def close(self):
        self.running = False
        self.thread.join(timeout=5)
        self.x11.XCloseDisplay(self.display)

    def _send(self, target, kind, *values):
        event = Event()
        event.client.type = 33  # ClientMessage
        event.client.window = target
        event.client.message_type = self.atoms[kind]
        event.client.format = 32
        for i, value in enumerate((self.window,) + values):
            event.client.l[i] = value
        with self.lock:
            self.x11.XSendEvent(self.display, target, False, 0, ctypes.byref(event))
            self.x11.XFlush(self.display)

    def _serve(self):
        while self.running:
            with self.lock:
                pending = self.x11.XPending(self.display)
                event = Event()
                if pending:
                    self.x11.XNextEvent(self.display, ctypes.byref(event))
            if not pending:
                time.sleep(0.005)
            elif event.type == 33:  # ClientMessage
                name = self.names.get(event.client.message_type)
                if name:
                    self.messages.append((name, list(event.client.l)))
            elif event.type == 30:  # SelectionRequest
                self._answer(event.request)

    def _answer(self, request):
        answer = Event()
        answer.notify.type = 31  # SelectionNotify
        answer.notify.requestor = request.requestor
        answer.notify.selection = request.selection
        answer.notify.target = request.target
        answer.notify.time = request.time
        with self.lock:
            if request.target == self.uri_list:
                self.x11.XChangeProperty(self.display, request.requestor, request.property,
                                         self.uri_list, 8, 0, self.data, len(self.data))
                answer.notify.property = request.property
            self.x11.XSendEvent(self.display, request.requestor, False, 0, ctypes.byref(answer))
            self.x11.XFlush(self.display)


class Session:
    """One run of the program in a temporary program folder, under the X display of $DISPLAY."""

    def __init__(self, name):
        self.root = tempfile.mkdtemp(prefix=f"brevlin-desktop-{name}-")
        self.program_folder = os.path.join(self.root, "program")
        self.documents = os.path.join(self.root, "documents")
        self.home = os.path.join(self.root, "home")
        for folder in (self.program_folder, self.documents, self.home):
            os.mkdir(folder)
        self.program = shutil.copy2(os.environ["BREVLIN"], self.program_folder)
        self.status_report = os.path.join(self.root, "status.txt")
        self.cli = os.environ.get("BREVLIN_CLI")
        self.processes = []
        self.drag_sources = []
        self.app = None
        self.window = None
        self.screen = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        for source in self.drag_sources:
            source.close()
        for process in reversed(self.processes):
            if process.poll() is None:
                process.kill()
            process.wait()
        shutil.rmtree(self.root, ignore_errors=True)
        return False

    def environment(self):
        env = dict(os.environ)
        env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_RUNTIME_DIR=self.root, QT_QPA_PLATFORM="xcb",
                   BREVLIN_STATUS_REPORT=self.status_report)
        for name in ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "QT_QPA_PLATFORMTHEME"):
            env.pop(name, None)
        return env

    def start_window_manager(self):
        """Starts openbox and waits until it manages the screen."""
        wait_until("the X server", lambda: subprocess.run(["xprop", "-root"], capture_output=True,
                                                          timeout=10).returncode == 0)
        log = os.path.join(self.root, "openbox.log")
        with open(log, "wb") as output:
            self.processes.append(subprocess.Popen(["openbox", "--sm-disable"],
                                                   env=self.environment(), stdout=output,
                                                   stderr=subprocess.STDOUT))
        try:
            wait_until("the window manager",
                       lambda: b"window id" in run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))
        except Failure as failure:
            with open(log, "rb") as f:
                raise Failure(f"{failure}: {f.read().decode(errors='replace')}")
        self.screen = Screen()

    def write_document(self, name, data):
        with open(os.path.join(self.documents, name), "wb") as f:
            f.write(data)

    def read_document(self, name):
        with open(os.path.join(self.documents, name), "rb") as f:
            return f.read()

    def start(self, *arguments):
        """Starts the program in the documents folder, its Open dialog showing that folder too;
        returns the main window."""
        with open(os.path.join(self.program_folder, "Brevlin.ini"), "wb") as f:
            f.write(f"SourcePath={self.documents}/\r\n".encode())
        self.program_log = os.path.join(self.root, "program.log")
        with open(self.program_log, "wb") as output:
            self.app = subprocess.Popen([self.program, *arguments], cwd=self.documents,
                                        env=self.environment(), stdout=output,
                                        stderr=subprocess.STDOUT)
        self.processes.append(self.app)
        self.window = self.wait_window(r".*Brevlin")
        return self.window

    def open_document(self, name):
        """Starts the program with the document `name` of the documents folder open, named on
        its command line."""
        self.start(name)
        self.wait_title(f"{name} - Brevlin")

    # Windows

    def find_windows(self, title):
        """The shown windows whose whole title matches the regular expression."""
        return [window for window, name in self.screen.windows().items()
                if re.fullmatch(title, name)]

    def wait_window(self, title, timeout=WINDOW_WAIT):
        """The first shown window whose whole title matches; fails at once if the program
        ends meanwhile."""
        def shown():
            self.check_running()
            return next(iter(self.find_windows(title)), None)
        return wait_until(f'a window named "{title}"', shown, timeout)

    def wait_gone(self, title, timeout=WINDOW_WAIT):
        wait_until(f'the window "{title}" to go', lambda: not self.find_windows(title), timeout)

    def geometry(self, window):
        """The window's inside on the screen: (left, top, width, height)."""
        info = run("xwininfo", "-id", str(window)).decode()
        value = {key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
                 for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
        return tuple(value.values())

    def frame_geometry(self, window):
        """The window with the frame the window manager gave it: (left, top, width, height)."""
        left, top, width, height = self.geometry(window)
        extents = run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS").decode()
        found = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", extents)
        l, r, t, b = map(int, found.groups()) if found else (0, 0, 0, 0)
        return left - l, top - t, width + l + r, height + t + b

    def title(self):
        """The main window's title."""
        return self.screen.windows().get(self.window)

    def wait_title(self, title):
        wait_until(f'the main window\'s title "{title}"', lambda: self.title() == title)

    def program_output(self):
        """What the program printed, its last lines: a sanitizer's report or Qt's warnings."""
        with open(self.program_log, "rb") as f:
            lines = f.read().decode(errors="replace").splitlines()
        return "\n".join(lines[-60:])

    def check_running(self):
        if self.app.poll() is not None:
            raise Failure(f"the program ended with status {self.app.returncode}:\n"
                          f"{self.program_output()}")

    def wait_exit(self, timeout=WINDOW_WAIT):
        try:
            return self.app.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {timeout} s")

    def status_panels(self):
        """The status bar's panels as the program measures them: for each, its width shown
        inside the window, the width its text needs and the text."""
        try:
            with open(self.status_report, encoding="utf-8") as f:
                rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]
        except FileNotFoundError:
            return []
        return [(int(shown), int(needed), text) for _, shown, needed, text in rows]

    def scale(self):
        """The factor the program scales its controls by: screen width / 800 above 800."""
        width = int(run("xdotool", "getdisplaygeometry").split()[0])
        return max(width / 800, 1.0)

    # Input, always to the window that has the focus, as a user's keyboard would send it

    def activate(self, window):
        run("xdotool", "windowactivate", "--sync", str(window))

    def key(self, *keys):
        run("xdotool", "key", *keys)

    def type(self, text):
        run("xdotool", "type", "--delay", "20", text, timeout=30 + len(text) * 0.1)

    def click(self, window, x, y):
        run("xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "1")

    def click_button(self, name):
        self.click(self.window, *button_centre(name, self.scale()))

    def click_button_for_window(self, name, title, timeout=WINDOW_WAIT):
        """Clicks the tool button `name` until a window titled `title` shows. While a long
        command runs the commands' buttons are disabled, so a click sent before the command
        has ended does nothing, and a user clicks again."""
        def clicked():
            self.check_running()
            self.click_button(name)
            try:
                return self.wait_window(title, timeout=2)
            except Failure:
                return None
        return wait_until(f'a window named "{title}" after clicking {name}', clicked, timeout)

    def answer_file_dialog(self, title, name=None):
        """Accepts the file dialog titled `title` with Enter, after typing `name` over the name
        it proposes when one is given."""
        dialog = self.wait_window(title)
        self.activate(dialog)
        if name is not None:
            self.key("ctrl+a")
            self.type(name)
        self.key("Return")
        self.wait_gone(title)

    def drop(self, path, window=None):
        """Drops the file `path` onto the middle of a window, the main window by default; the
        drag's source serves the file's address until the session ends."""
        window = window or self.window
        left, top, width, height = self.geometry(window)
        source = DragSource(path)
        self.drag_sources.append(source)
        source.drop(window, left + width // 2, top + height // 2)

    def screenshot(self, window):
        """The window's inside as shown, or None when the window is gone."""
        return self.screen.grab(window)


def main(stories):
    """Runs the story named by the first argument; exit status 0 when it holds. A failed story
    leaves a picture of the screen as it was in the current folder."""
    if len(sys.argv) != 2 or sys.argv[1] not in stories:
        sys.exit(f"usage: {sys.argv[0]} {'|'.join(stories)}")
    for tool in ("openbox", "xdotool", "xprop", "xwininfo", "import"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is missing: run scripts/install-deps")
    if not os.environ.get("DISPLAY"):
        sys.exit("no X display: run the story under xvfb-run")
    name = sys.argv[1]
    picture = os.path.abspath(f"desktop-{name}.png")
    started = time.monotonic()
    try:
        with Session(name) as session:
            try:
                session.start_window_manager()
                stories[name](session)
            except Failure:
                subprocess.run(["import", "-window", "root", picture], timeout=10)
                raise
    except Failure as failure:
        sys.exit(f"FAIL {name}: {failure} (the screen as it was: {picture})")
    print(f"PASS {name} ({time.monotonic() - started:.1f} s)")
