"""A new user of the installed package (tests/package runs this against the unpacked .deb,
as a user of its own): the program keeps the user's data in $XDG_DATA_HOME/vestrel, private
to the user, never beside the installed programs. The user sends the demo mailing and ends the
program; the next start goes on with the same session."""

import os
import stat

from vestrel_e2e import Failure, Skip, log, normalized

MAILING = "Рассылка 1"


def private_folder(path):
    mode = stat.S_IMODE(os.stat(path).st_mode)
    if mode != 0o700:
        raise Failure("%s has mode %o, not 700" % (path, mode))


def contents(session):
    """The names of the session's books and mailings."""
    return ([b.get("Name") for b in session.get("ABooks", [])],
            [m.get("Name") for m in session.get("Mailings", [])])


def run(e2e):
    if not e2e.installed:
        raise Skip("runs against an installed package (run.py --installed)")
    home = os.path.expanduser("~")
    data = os.path.join(os.environ.get("XDG_DATA_HOME") or os.path.join(home, ".local", "share"),
                        "vestrel")
    state = os.path.join(os.environ.get("XDG_STATE_HOME") or os.path.join(home, ".local", "state"),
                         "vestrel")
    if os.path.exists(data):
        raise Failure("the user is not new: %s exists" % data)

    program, main = e2e.start_on_session(lambda first: first.seed_demo())
    recipients, sent = program.send_mailing(main, MAILING)
    log("mailing %r of %d recipients: %d sent" % (MAILING, recipients, sent))
    if sent < 1:
        raise Failure("nothing was sent")
    program.answer_message_box("Закрыть")
    if program.terminate() != 0:
        raise Failure("the program did not end cleanly after SIGTERM")

    session = os.path.join(data, "Data", "Sessions", "last.vsx")
    if not os.path.isfile(session):
        raise Failure("no session under the user's data folder %s" % data)
    private_folder(data)
    private_folder(state)
    with open(os.path.join(state, "vestrel.log"), encoding="utf-8", errors="replace") as f:
        if "main window ready" not in f.read():
            raise Failure("the log in %s does not record the start" % state)
    program_folder = os.path.realpath(os.path.join(e2e.bin_dir, "vestrel"))
    beside = os.listdir(os.path.dirname(program_folder))
    if "Data" in beside or "Reports" in beside:
        raise Failure("the program wrote beside the installed programs: %s" % beside)
    log("session %s (%d bytes), folders 0700" % (session, os.path.getsize(session)))

    saved = contents(program.dump_session())
    again = e2e.restart_program(program)
    again.dismiss_first_start(timeout=5)
    again.main_window()
    if again.terminate() != 0:
        raise Failure("the next run did not end cleanly")
    found = contents(again.dump_session())
    if found != saved or MAILING not in found[1]:
        raise Failure("the next start did not go on with the session: %s, then %s"
                      % (saved, found))
    log("the next start went on with the session: books %s, mailings %s" % found)
