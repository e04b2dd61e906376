"""Drives the real Vestrel program as a person does: through what it shows on the
accessibility bus (AT-SPI) and with real mouse and keyboard input (xdotool).

One Desktop per run: its own Xvfb display, the D-Bus session of the dbus-run-session this
process runs in, and the accessibility bus launched inside it. One Program per start of
bin/vestrel, in a fresh program folder ($VESTREL_HOME), in demo mode (no
$VESTREL_SERVICE_URL: the program serves the vendor's service itself on 127.0.0.1).

Controls are found by their AT-SPI role name ("push button", "check box", "label",
"menu item", "table cell", "page tab", "dialog", "frame"...) and accessible name. Names are
compared with runs of blanks and line breaks taken as one blank and the ends trimmed, so
"Техническая\\nподдержка" is found as "Техническая поддержка".
"""

import json
import os
import random
import shutil
import signal
import subprocess
import tempfile
import time


class Skip(Exception):
    """The run cannot happen here (a tool is missing, no accessibility bus): not a failure."""


class Failure(AssertionError):
    pass


def log(text):
    print(text, flush=True)


def normalized(text):
    return " ".join((text or "").split())


def wait_until(predicate, timeout, what, interval=0.1):
    """Polls `predicate` until it returns something true; fails naming `what`."""
    deadline = time.monotonic() + timeout
    while True:
        pump_events()
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def pump_events():
    """Lets the AT-SPI client library handle the bus messages that arrived meanwhile."""
    try:
        from gi.repository import GLib
    except ImportError:
        return
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def kill_group(process, timeout=10):
    """Ends a child started in its own session, with everything it started."""
    if process is None or process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


class Heard:
    """What a screen reader hears of one kind of AT-SPI event (by default the focus moving:
    object:state-changed:focused, counted when an object takes it): each event as (role
    name, normalized name of its object when the event is handled), in order. Popup menus are
    not children of the application on the bus; their items are reached this way only."""

    def __init__(self, event_type="object:state-changed:focused"):
        import pyatspi
        self.event_type = event_type
        self.events = []
        pyatspi.Registry.registerEventListener(self._on_event, event_type)

    def _on_event(self, event):
        if self.event_type.startswith("object:state-changed:") and not event.detail1:
            return
        try:
            self.events.append((event.source.getRoleName(), normalized(event.source.name)))
        except Exception:  # gone before it could be read
            self.events.append(("", ""))

    def mark(self):
        """A position in the events, for next()."""
        pump_events()
        return len(self.events)

    def next(self, since, role, timeout=10):
        """The name of the first object of that role heard after `since`."""
        def hit():
            return next((name for r, name in self.events[since:] if r == role), None)
        return wait_until(hit, timeout, "a %s in %s (heard since: %r)"
                          % (role, self.event_type, self.events[since:]))

    def walk_menu(self, program, presses=15, until=None):
        """In an open menu, presses Down `presses` times, or until the item `until` has the
        focus; every press must move the focus onto a menu item. Returns the captions heard."""
        heard = []
        for _ in range(presses):
            since = self.mark()
            program.key("Down")
            heard.append(self.next(since, "menu item"))
            if until is not None and heard[-1] == until:
                return heard
        if until is not None:
            raise Failure("Down never reached %r in the menu; the focus went %r"
                          % (until, heard))
        return heard

    def close(self):
        import pyatspi
        pyatspi.Registry.deregisterEventListener(self._on_event, self.event_type)


class Desktop:
    """Xvfb display and accessibility bus for one run (inside dbus-run-session)."""

    def __init__(self, workdir):
        self.workdir = workdir
        self.xvfb = None
        self.bus = None
        self.display = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        runtime = os.path.join(self.workdir, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        os.environ["XDG_RUNTIME_DIR"] = runtime
        self._start_xvfb()
        self.bus = subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            wait_until(self._bus_answers, 30, "the accessibility bus (org.a11y.Bus)", 0.2)
        except Failure as e:
            raise Skip("no accessibility bus: %s" % e)
        log("desktop: display %s, accessibility bus up" % self.display)

    def _start_xvfb(self):
        """Xvfb on a display number of its own, drawn from 200..899 and taken with the X
        server's lock file: a number in use makes Xvfb end at once and another is drawn.
        (Xvfb -displayfd takes the lowest free number, which a display another run is just
        closing can still hand over: the program then could not connect.)"""
        self.xvfb_log = os.path.join(self.workdir, "xvfb.log")
        numbers = random.sample(range(200, 900), 30)
        for number in numbers:
            if os.path.exists("/tmp/.X%d-lock" % number):
                continue
            display = ":%d" % number
            with open(self.xvfb_log, "ab") as xvfb_log:
                self.xvfb = subprocess.Popen(
                    ["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                    stdout=xvfb_log, stderr=subprocess.STDOUT, start_new_session=True)
            os.environ["DISPLAY"] = display
            # A new display occasionally refuses the first connections: wait until it answers.
            deadline = time.monotonic() + 30
            while self.xvfb.poll() is None and time.monotonic() < deadline:
                if subprocess.run(["xdpyinfo"], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL).returncode == 0:
                    self.display = display
                    return
                time.sleep(0.2)
            kill_group(self.xvfb)
        raise Skip("Xvfb did not start on any of the displays %s (see %s)"
                   % (numbers, self.xvfb_log))

    @staticmethod
    def _bus_answers():
        return subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0

    def stop(self):
        kill_group(self.bus)
        kill_group(self.xvfb)

    def state(self):
        """A line on the display's health, for failure reports."""
        alive = self.xvfb is not None and self.xvfb.poll() is None
        answers = subprocess.run(["xdpyinfo"], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL).returncode == 0
        return "display %s: Xvfb %s, %s" % (self.display, "running" if alive else "ended (%s)"
                                             % self.xvfb.returncode,
                                             "answers" if answers else "does not answer")

    def screenshot(self, path):
        if shutil.which("import"):
            subprocess.run(["import", "-window", "root", path], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=30)
            if os.path.exists(path):
                log("screenshot: %s" % path)


class Program:
    """One run of bin/vestrel in a fresh program folder, seen over AT-SPI."""

    READY_LINE = "vestrel: main window ready"

    def __init__(self, bin_dir, workdir, name="home", fresh=True, run=1, installed=False):
        """installed: bin_dir is the bin/ of an installation (links into its program folder)
        and the program keeps its data where an installed program does, in the user's
        $XDG_DATA_HOME/vestrel (home is that folder; nothing is prepared)."""
        self.bin_dir = bin_dir
        self.installed = installed
        if installed:
            data_home = os.environ.get("XDG_DATA_HOME") or os.path.join(
                os.path.expanduser("~"), ".local", "share")
            self.home = os.path.join(data_home, "vestrel")
        else:
            self.home = os.path.join(workdir, name)
        self.log_path = os.path.join(workdir, "%s-%d.log" % (name, run))
        self.process = None
        self.app = None
        if fresh and not installed:
            self._prepare_folder()

    # ------------------------------------------------------------ program folder and life

    def _prepare_folder(self):
        """What an installation holds: the helper libraries of Dll/ and empty Data/."""
        if os.path.exists(self.home):
            shutil.rmtree(self.home)
        shutil.copytree(os.path.join(self.bin_dir, "Dll"), os.path.join(self.home, "Dll"))
        for sub in ("Data/Sessions", "Data/Acts"):
            os.makedirs(os.path.join(self.home, sub), exist_ok=True)

    @property
    def session_file(self):
        return os.path.join(self.home, "Data", "Sessions", "last.vsx")

    def seed_contacts(self, books, mailings=()):
        """Writes the session of an existing user whose address books and mailings are these
        (everything else as in vestrel-cli's demo session): books as [(name, [(phone,
        surname, blacklisted)])], mailings as [(name, [phone])], whose recipients are copies of
        the books' contacts with those phones. Call it while the program is not running."""
        from xml.sax.saxutils import escape

        self.seed_demo()
        text = self.cli("decode", self.session_file)
        known = {}

        def contact(phone, surname, blacklisted):
            known.setdefault(phone, (phone, surname, blacklisted))
            return ("<Contact><Phon>%s</Phon><FName/><MName/><LName>%s</LName>"
                    "<BDate>30.12.1899</BDate><F1/><F2/><F3>30.12.1899</F3><Info/>"
                    "<Status>0</Status><Status1>%d</Status1><MCnt>0</MCnt><EMail/></Contact>"
                    % (phone, escape(surname), 1 if blacklisted else 0))

        xml_books = "".join(
            "<ABook><Name>%s</Name><Info/><Status>0</Status><Contacts>%s</Contacts><Groups/>"
            "</ABook>" % (escape(name), "".join(contact(*c) for c in contacts))
            for name, contacts in books)
        xml_mailings = "".join(
            "<Mailing><Name>%s</Name><Sign>VESTREL</Sign><Date>01.01.2026</Date><Text>Привет"
            "</Text><Text1/><Status>0</Status><SEMail/><REMail/><Contacts>%s</Contacts>"
            "</Mailing>" % (escape(name), "".join(contact(*known[p]) for p in phones))
            for name, phones in mailings)

        def replace(text, tag, inner):
            start, end = text.index("<%s>" % tag), text.index("</%s>" % tag)
            return text[:start] + "<%s>%s" % (tag, inner) + text[end:]

        self.seed_session_xml(replace(replace(text, "ABooks", xml_books), "Mailings",
                                      xml_mailings))

    def start(self, wait_ready=True):
        """Starts the program and finds it on the accessibility bus; with wait_ready, also
        waits for the main window (the loader may ask for the start password first)."""
        env = self._environment()
        for attempt in (1, 2, 3):
            self._log = open(self.log_path, "wb")
            self.process = subprocess.Popen([os.path.join(self.bin_dir, "vestrel")], env=env,
                                            stdout=self._log, stderr=subprocess.STDOUT)
            log("program: pid %d, folder %s" % (self.process.pid, self.home))
            try:
                self.app = self._find_application(60)
                break
            except Failure:
                self._log.close()
                if attempt == 3 or "could not connect to display" not in self.output():
                    raise
                # The display refused the connection (seen once in tens of runs while other
                # X servers came and went): the program did nothing yet, start it again.
                log("program: the display refused it; starting it again:\n" + self.output())
                time.sleep(1)
        if wait_ready:
            self.wait_ready()
        return self

    def _environment(self):
        env = dict(os.environ)
        for name in ("QT_QPA_PLATFORM", "VESTREL_SERVICE_URL", "SESSION_MANAGER",
                     "VESTREL_HOME"):
            env.pop(name, None)
        if not self.installed:
            env["VESTREL_HOME"] = self.home
        env.update(VESTREL_NO_OPEN="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
        return env

    def start_second(self, timeout=60):
        """Starts the program once more on the same folder while this run goes on, as a
        second click on the menu entry does; returns that start's exit code and output."""
        path = self.log_path.replace(".log", "-second.log")
        with open(path, "wb") as out:
            second = subprocess.Popen([os.path.join(self.bin_dir, "vestrel")],
                                      env=self._environment(), stdout=out,
                                      stderr=subprocess.STDOUT)
            try:
                code = second.wait(timeout)
            except subprocess.TimeoutExpired:
                second.kill()
                second.wait()
                raise Failure("the second start was still running after %d s" % timeout)
        with open(path, "rb") as f:
            return code, f.read().decode("utf-8", "replace")

    def wait_ready(self):
        self.wait_output(self.READY_LINE, 120)

    def output(self):
        try:
            with open(self.log_path, "rb") as f:
                return f.read().decode("utf-8", "replace")
        except OSError:
            return ""

    def wait_output(self, line, timeout):
        def seen():
            if self.process.poll() is not None:
                raise Failure("the program ended (exit %s) before printing %r"
                              % (self.process.returncode, line))
            return line in self.output()
        wait_until(seen, timeout, "the program to print %r" % line, 0.2)

    def _find_application(self, timeout):
        """The program's application object; a program that never shows up there (while it
        runs) means the bridge does not work here: the run is skipped with that reason."""
        import pyatspi
        from gi.repository import Atspi

        desktop = pyatspi.Registry.getDesktop(0)
        # Read everything live: the client's cache lags behind what the window shows.
        Atspi.Accessible.set_cache_mask(desktop, Atspi.Cache.NONE)

        def application():
            if self.process.poll() is not None:
                return "ended"
            for i in range(desktop.childCount):
                child = desktop.getChildAtIndex(i)
                if child is not None and child.name == "Vestrel":
                    return child
            return None
        try:
            app = wait_until(application, timeout, "the application 'Vestrel' on the "
                             "accessibility bus", 0.5)
        except Failure as e:
            raise Skip("the accessibility bridge did not publish the program (%s); the "
                       "program itself started" % e)
        if app == "ended":
            raise Failure("the program ended (exit %s) before it showed a window"
                          % self.process.returncode)
        Atspi.Accessible.set_cache_mask(app, Atspi.Cache.NONE)
        log("program: on the accessibility bus")
        return app

    def terminate(self, timeout=60):
        """SIGTERM, as the desktop or a service manager ends a program: returns its exit code."""
        self.process.send_signal(signal.SIGTERM)
        try:
            code = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end within %d s of SIGTERM" % timeout)
        log("program: ended with %d" % code)
        self.app = None
        return code

    def kill(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if getattr(self, "_log", None):
            self._log.close()

    def cli(self, *args):
        """Runs vestrel-cli of the build with these arguments and returns what it wrote;
        fails when it does."""
        result = subprocess.run([os.path.join(self.bin_dir, "vestrel-cli")] + list(args),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        if result.returncode != 0:
            raise Failure("vestrel-cli %s ended with %d: %s"
                          % (args[0], result.returncode,
                             result.stderr.decode("utf-8", "replace")))
        return result.stdout.decode("utf-8")

    def seed_demo(self):
        """An existing user's address books and mailings: the demo content of vestrel-cli,
        as the program's saved session (while the program is not running)."""
        self.cli("demo", self.session_file)

    def seed_session_xml(self, xml):
        """The saved session made of this session XML (the text vestrel-cli decode gives)."""
        path = os.path.join(os.path.dirname(self.home), "seed-session.xml")
        with open(path, "w", encoding="utf-8") as f:
            f.write(xml)
        self.cli("encode", path, self.session_file)

    def dump_session(self):
        """The saved session as vestrel-cli dump reads it (the "session" object)."""
        result = subprocess.run([os.path.join(self.bin_dir, "vestrel-cli"), "dump",
                                 self.session_file], stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=60)
        try:
            root = json.loads(result.stdout.decode("utf-8"))
        except ValueError:
            raise Failure("vestrel-cli dump gave no JSON (exit %d): %s"
                          % (result.returncode, result.stderr.decode("utf-8", "replace")))
        if root.get("result") != 0:
            raise Failure("the saved session does not load: %s" % json.dumps(root)[:2000])
        return root["session"]

    def send_mailing(self, main, name):
        """In "Рассылки" selects the mailing `name` ("name (count)" in the tree), presses
        "Отправить сообщение" and answers "Да"; waits for the result box and leaves it open.
        Returns (recipients, successful sends)."""
        page = self.open_section(main, "Рассылки")
        tree = self.find(None, "Рассылки", page)
        node = self.find(None, lambda n: normalized(n).startswith(name + " ("), tree)
        recipients = int(normalized(node.name)[len(name) + 2:-1])
        self.click(node)
        self.click(self.find("push button", "Отправить сообщение", page, timeout=30))
        self.answer_message_box("Да")
        return recipients, self.send_outcome()[0]

    def new_mailing(self, page, name, email=False):
        """On the "Рассылки" page: "Создать новую", the name `name` (and "E-Mail рассылка"
        when `email`), "Готово"; selects the new mailing in the tree and returns the tree."""
        self.click(self.find("push button", "Создать новую", page))
        title = "Создание новой рассылки"
        window = self.dialog(title)
        self.type_text(name, self.find("text", "Название", window), replace=True)
        if email:
            self.click(self.find("radio button", "E-Mail рассылка", window))
        self.click(self.find("push button", "Готово", window))
        self.gone(title)
        tree = self.find(None, "Рассылки", page)
        self.click(self.find(None, lambda n: normalized(n) == name + " (0)", tree))
        return tree

    def pick_book(self, page, tree, mailing, book, count):
        """With the mailing `mailing` selected on the "Рассылки" page: "Задать адресаты", a
        click on the mark of the book `book` in the recipient dialog, which then counts `count`
        recipients, and "Готово"; waits for the tree to show the mailing with them."""
        self.click(self.find("push button", "Задать адресаты", page))
        title = "Формирование списка контактов для рассылки"
        window = self.dialog(title)
        books = self.find(None, "Адресные книги", window)
        node = self.find(None, lambda n: normalized(n).startswith(book + " "), books)
        x, y, w, h = self.extents(node)
        # The mark sits at the left of the line, after the branch indentation.
        self.xdotool("mousemove", "--sync", x + 10, y + h // 2)
        self.xdotool("click", 1)
        wait_until(lambda: self.find_all(
            "label", lambda n: n and normalized(n).endswith(": %d" % count), window, True),
            30, "the dialog to count %d recipients" % count)
        self.click(self.find("push button", "Готово", window))
        self.gone(title)
        wait_until(lambda: self.find_all(
            None, lambda n: normalized(n) == "%s (%d)" % (mailing, count), tree, True),
            30, "the mailing to show %d recipients" % count)

    # ------------------------------------------------------------ finding controls

    def find_all(self, role=None, name=None, root=None, showing=None):
        """Every accessible under `root` (the application) with that role name and name
        (normalized; a callable is a predicate on the name); showing=True keeps only what is
        on screen and skips hidden branches."""
        import pyatspi

        found = []
        wanted = normalized(name) if isinstance(name, str) else None

        def visit(node):
            try:
                state = node.getState()
                is_showing = state.contains(pyatspi.STATE_SHOWING)
                role_name = node.getRoleName()
                node_name = node.name
            except Exception:  # gone while walking
                return
            if showing and not is_showing and role_name != "application":
                return
            if ((role is None or role_name == role) and
                    (name is None or (normalized(node_name) == wanted if wanted is not None
                                      else name(node_name)))):
                found.append(node)
            for i in range(node.childCount):
                child = node.getChildAtIndex(i)
                if child is not None:
                    visit(child)

        visit(root if root is not None else self.app)
        return found

    def find(self, role, name, root=None, timeout=20, showing=True):
        """The one showing control with that role and name, waiting for it to appear."""
        def one():
            hits = self.find_all(role, name, root, showing)
            return hits[0] if hits else None
        return wait_until(one, timeout, "%s %r" % (role, name))

    def counter(self, root, caption):
        """The text of the label right of the label `caption` on the same line (a counter
        and its value), or None."""
        shown = [(normalized(n.name), self.extents(n))
                 for n in self.find_all("label", None, root, True)]
        lines = [box for text, box in shown if text == caption and box]
        if not lines:
            return None
        x, y, w, h = lines[0]
        right = sorted((box[0], text) for text, box in shown
                       if box and box[0] > x and abs((box[1] + box[3] // 2) - (y + h // 2)) < h)
        return right[0][1] if right else None

    def is_showing(self, node):
        import pyatspi
        try:
            return node.getState().contains(pyatspi.STATE_SHOWING)
        except Exception:
            return False

    def is_enabled(self, node):
        import pyatspi
        return node.getState().contains(pyatspi.STATE_ENABLED)

    def open_section(self, main, name):
        """Clicks the section's label in the navigation panel; returns the section's page."""
        self.click(self.find("push button", name, main))
        return self.find("filler", name, main, timeout=30)

    def is_checked(self, node):
        import pyatspi
        return node.getState().contains(pyatspi.STATE_CHECKED)

    def window(self, title, timeout=20):
        """A showing top-level window (frame or dialog) whose title contains `title`."""
        def top():
            for i in range(self.app.childCount):
                child = self.app.getChildAtIndex(i)
                if (child is not None and title in normalized(child.name) and
                        self.is_showing(child)):
                    return child
            return None
        return wait_until(top, timeout, "the window %r" % title)

    def main_window(self):
        return self.window("Vestrel v.")

    def dialog(self, title, timeout=20):
        """The showing dialog whose title contains `title`, with the pointer resting on it:
        there is no window manager to give it the focus, so the keys typed next go to the
        window under the pointer."""
        window = self.window(title, timeout)
        x, y = self.centre(window)
        self.xdotool("mousemove", "--sync", x, y)
        return window

    def gone(self, title, timeout=30):
        """Waits until no showing top-level window's title contains `title`."""
        def closed():
            for i in range(self.app.childCount):
                child = self.app.getChildAtIndex(i)
                if child is not None and title in child.name and self.is_showing(child):
                    return False
            return True
        wait_until(closed, timeout, "the dialog %r to close" % title)

    # ------------------------------------------------------------ input

    @staticmethod
    def xdotool(*args):
        subprocess.run(["xdotool"] + [str(a) for a in args], check=True, timeout=30)

    @staticmethod
    def extents(node):
        """(x, y, width, height) on the screen, or None for what has no place there (a hidden
        page tab is "showing" yet has no extents)."""
        import pyatspi
        try:
            box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        except NotImplementedError:
            return None
        if box.width <= 0 or box.height <= 0:
            return None
        return box.x, box.y, box.width, box.height

    def on_screen(self, node):
        return self.is_showing(node) and self.extents(node) is not None

    def centre(self, node):
        box = self.extents(node)
        if box is None:
            raise Failure("%s %r has no place on the screen" % (node.getRoleName(), node.name))
        return box[0] + box[2] // 2, box[1] + box[3] // 2

    def click(self, node):
        """A real left click in the middle of the control."""
        x, y = self.centre(node)
        self.xdotool("mousemove", "--sync", x, y)
        self.xdotool("click", 1)
        time.sleep(0.2)

    def type_text(self, text, into=None, replace=False):
        """Types with the keyboard (Cyrillic too) at the end of the field `into`, or into what
        holds the focus. Without a window manager keys go to the window under the pointer, so
        the pointer is moved onto `into` (clicked, for the focus) first; replace=True first
        selects and deletes what the field holds.

        xdotool types a letter missing from the keyboard map (Cyrillic under Xvfb's US map)
        by mapping it onto a spare key for a moment; a busy program can read that key after
        the map is restored and lose the letter. So letters are typed one at a time with a
        pause, and a field that can be read back is checked and, as a person who sees a typo
        would, cleared and typed again. A password field cannot be read back: type only
        Latin letters, digits and signs there."""
        if into is None:
            self._type_slowly(text)
            return
        self.click(into)
        self.key("End")
        if into.getRoleName() == "password text":
            if replace:
                self.key("ctrl+a", "BackSpace")
            self._type_slowly(text)
            return
        before = "" if replace else self.field_text(into)
        for attempt in range(4):
            if replace or attempt > 0:
                self.key("ctrl+a", "BackSpace")
                self._type_slowly(before, attempt)
            # Each retry types slower: a loaded machine (a sanitizer build) needs longer to
            # read a letter before its temporary key map goes.
            self._type_slowly(text, attempt)
            try:
                wait_until(lambda: self.field_text(into) == before + text, 3, "the typed text")
                return
            except Failure:
                log("typing: the field holds %r, not %r; typing again"
                    % (self.field_text(into), before + text))
        raise Failure("could not type %r into %s %r" % (text, into.getRoleName(), into.name))

    def _type_slowly(self, text, attempt=0):
        for letter in text:
            self.xdotool("type", letter)
            time.sleep((0.25 if ord(letter) > 127 else 0.05) * (1 + attempt))
        time.sleep(0.2)

    def field_text(self, node):
        text = node.queryText()
        return text.getText(0, text.characterCount)

    def choose(self, combo, item, timeout=20):
        """Opens the drop-down list of `combo` with its arrow and clicks the entry `item`."""
        x, y, w, h = self.extents(combo)
        self.xdotool("mousemove", "--sync", x + w - 8, y + h // 2)
        self.xdotool("click", 1)
        self.click(self.find("list item", item, None, timeout=timeout))

    def open_file(self, title, file_name):
        """In the file-open dialog whose title contains `title`, types `file_name` into its
        file name field (labelled in the desktop's language) and opens it."""
        chooser = self.dialog(title)
        name = self.find("text", lambda n: normalized(n).lower().startswith(
            ("имя файла", "file name")), chooser)
        self.type_text(file_name, into=name, replace=True)
        self.key("Return")
        try:
            self.gone(title, 5)
        except Failure:  # the first Return took the completer's suggestion
            self.key("Return")
            self.gone(title, 10)

    def choose_from_context_menu(self, node, submenu, item):
        """Right-clicks `node` (after a left click selects it), walks its popup menu down to
        `submenu`, opens that submenu and walks it down to `item`, then presses Return. The
        menus are walked by keyboard: popup menus are not children of the application on the
        accessibility bus, so their items are only heard taking the focus."""
        self.click(node)
        x, y = self.centre(node)
        self.xdotool("mousemove", "--sync", x, y)
        self.xdotool("click", 3)
        watch = Heard()
        try:
            watch.walk_menu(self, until=submenu)
            since = watch.mark()
            self.key("Right")  # opens the submenu on its first item
            if watch.next(since, "menu item") != item:
                watch.walk_menu(self, until=item)
            self.key("Return")
        finally:
            watch.close()

    def save_file(self, file_name):
        """In the showing file-save dialog (titled, as the main window is, with the
        application's title: found as the dialog with a file name field), types `file_name`
        and saves."""
        def name_field(window):
            return self.find_all("text", lambda n: normalized(n).lower().startswith(
                ("имя файла", "file name")), window, True)

        def chooser():
            for i in range(self.app.childCount):
                child = self.app.getChildAtIndex(i)
                if (child is not None and child.getRoleName() == "dialog" and
                        self.is_showing(child) and name_field(child)):
                    return child
            return None
        window = wait_until(chooser, 20, "a file-save dialog")
        x, y = self.centre(window)
        self.xdotool("mousemove", "--sync", x, y)
        self.type_text(file_name, into=name_field(window)[0], replace=True)
        self.key("Return")
        try:
            wait_until(lambda: chooser() is None, 5, "the file-save dialog to close")
        except Failure:  # the first Return took the completer's suggestion
            self.key("Return")
            wait_until(lambda: chooser() is None, 10, "the file-save dialog to close")

    def key(self, *keys):
        self.xdotool("key", *keys)
        time.sleep(0.2)

    def answer_message_box(self, button, timeout=20):
        """Clicks the button with that caption in the showing message box (or other dialog)."""
        def box_button():
            for i in range(self.app.childCount):
                window = self.app.getChildAtIndex(i)
                if window is None or window.getRoleName() != "dialog":
                    continue
                if not self.is_showing(window):
                    continue
                hits = self.find_all("push button", button, window, showing=True)
                if hits:
                    return hits[0]
            return None
        self.click(wait_until(box_button, timeout, "a message box with the button %r" % button))

    SEND_ERROR = "Извините, произошла ошибка при отправке сообщений"

    def send_outcome(self, timeout=60):
        """After "Да" to a send: waits for its result box and returns the numbers it shows,
        (successful, failed); the error box instead is a Failure. The box stays open."""
        def box():
            return self.find_all(None, lambda n: n and (
                "успешных отправок (запланированных):" in normalized(n) or
                self.SEND_ERROR in normalized(n)), None, True)
        line = normalized(wait_until(box, timeout, "the send's result box")[0].name)
        if self.SEND_ERROR in line:
            raise Failure("the send was reported as failed: %r" % line)
        failed = self.find("label", lambda n: "ошибок отправки:" in normalized(n), None)
        return (int(line.split(":")[-1]), int(normalized(failed.name).split(":")[-1]))

    def dismiss_first_start(self, timeout=20):
        """On a fresh program folder the first-start window comes over the main window:
        close it as a person would. Returns whether it was there."""
        try:
            wait_until(lambda: self._top_window_named("Первый запуск"), timeout,
                       "the first-start window")
        except Failure:
            return False
        self.answer_message_box("Закрыть")  # a dialog like the message boxes
        wait_until(lambda: not self._top_window_named("Первый запуск"), 10,
                   "the first-start window to close")
        return True

    def _top_window_named(self, part):
        for i in range(self.app.childCount):
            child = self.app.getChildAtIndex(i)
            if child is not None and part in child.name and self.is_showing(child):
                return child
        return None

    # ------------------------------------------------------------ diagnostics

    def tree_lines(self, root=None, showing_only=True):
        import pyatspi

        lines = []

        def visit(node, depth):
            try:
                state = node.getState()
                is_showing = state.contains(pyatspi.STATE_SHOWING)
                role_name = node.getRoleName()
                node_name = node.name
            except Exception as e:
                lines.append("  " * depth + "(unreadable: %s)" % e)
                return
            if showing_only and not is_showing and role_name != "application":
                return
            marks = [word for word, st in (("focused", pyatspi.STATE_FOCUSED),
                                           ("checked", pyatspi.STATE_CHECKED))
                     if state.contains(st)]
            if not state.contains(pyatspi.STATE_ENABLED):
                marks.append("disabled")
            lines.append("%s[%s] %r%s" % ("  " * depth, role_name, node_name,
                                          (" " + ",".join(marks)) if marks else ""))
            for i in range(node.childCount):
                child = node.getChildAtIndex(i)
                if child is not None:
                    visit(child, depth + 1)

        if root is None and self.app is None:
            return ["(the program is not on the accessibility bus)"]
        visit(root if root is not None else self.app, 0)
        return lines

    def print_tree(self, root=None):
        log("---- accessible tree (what is showing) ----")
        for line in self.tree_lines(root):
            log(line)
        log("---- end of tree ----")
