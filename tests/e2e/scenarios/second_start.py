"""A user whose program is open starts it again from the menu: the second start ends at once
after asking the running program to bring its window forward, so no second window opens on
the same session (two of them would each save over the other's work). The first program
goes on as before and saves when it ends."""

import pyatspi

from vestrel_e2e import Failure, log, normalized, wait_until


def vestrel_applications():
    desktop = pyatspi.Registry.getDesktop(0)
    found = []
    for i in range(desktop.childCount):
        child = desktop.getChildAtIndex(i)
        if child is not None and child.name == "Vestrel":
            found.append(child)
    return found


def main_windows(program):
    """The program's showing windows titled as the main window (the loader, hidden by now,
    has the same title)."""
    return [w for w in (program.app.getChildAtIndex(i) for i in range(program.app.childCount))
            if w is not None and normalized(w.name).startswith("Vestrel v.")
            and w.getState().contains(pyatspi.STATE_SHOWING)]


def run(e2e):
    program = e2e.start_program()
    program.dismiss_first_start()
    program.main_window()

    code, output = program.start_second()
    log("second start: exit %d, %r" % (code, output.strip()))
    if code != 0 or "already running" not in output:
        raise Failure("the second start did not hand over to the running program: exit %d, %r"
                      % (code, output))
    wait_until(lambda: "a later start asked for the window" in program.output(), 20,
               "the running program to hear the second start")
    wait_until(lambda: len(vestrel_applications()) == 1, 20,
               "a single Vestrel on the accessibility bus")
    if len(main_windows(program)) != 1:
        raise Failure("the running program shows %d main windows" % len(main_windows(program)))

    # The first program still works and is the one that saves the session.
    main = program.main_window()
    program.open_section(main, "Рассылки")
    if program.terminate() != 0:
        raise Failure("the program did not end cleanly after SIGTERM")
    if not program.dump_session().get("Mailings"):
        raise Failure("the saved session lost its mailings")
