"""A user sends a prepared mailing in demo mode and presses "Отчеты" in the result box: the
reports section forms today's report, whose counters count every message sent; he opens a row
of the report in its viewer and steps to the next message with "Вперед >>"."""

import pyatspi

from vestrel_e2e import Failure, log, normalized, wait_until

MAILING = "Рассылка 1"


def labels(program, root):
    return [normalized(n.name) for n in program.find_all("label", None, root, True)]


def viewer_phone(program, viewer):
    phones = [t for t in labels(program, viewer) if t.startswith("+")]
    return phones[0] if phones else None


def run(e2e):
    program, main = e2e.start_on_session(lambda first: first.seed_demo())
    recipients, sent = program.send_mailing(main, MAILING)
    log("mailing %r of %d recipients sent: %d successful" % (MAILING, recipients, sent))
    if sent < 2:
        raise Failure("only %d messages went out; the report needs two rows" % sent)
    program.answer_message_box("Отчеты")

    reports = program.find("filler", "Отчеты", main, timeout=30)
    wait_until(lambda: program.counter(reports, "Отправлено :") == str(sent), 60,
               "the report to count %d sent messages" % sent)
    log("counters: %s" % ", ".join(
        "%s %s" % (c, program.counter(reports, c))
        for c in ("Отправлено :", "Доставлено :", "Ошибок :", "Доставляется :")))

    cells = wait_until(lambda: [c for c in program.find_all("table cell", None, reports, True)
                                if normalized(c.name).startswith("+")], 30, "the report's rows")
    program.click(cells[0])
    x, y = program.centre(cells[0])
    program.xdotool("click", "--repeat", "2", "--delay", "80", 1)
    next_button = program.find("push button", "Вперед >>", None, timeout=20)
    viewer = next_button.parent
    while viewer is not None and viewer.getRole() not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME):
        viewer = viewer.parent
    x, y = program.centre(viewer)
    program.xdotool("mousemove", "--sync", x, y)
    before = wait_until(lambda: viewer_phone(program, viewer), 10, "the viewer's phone")
    program.click(next_button)
    after = wait_until(lambda: (viewer_phone(program, viewer) != before
                                and viewer_phone(program, viewer)), 10,
                       "the viewer to step to the next message")
    log("viewer: %s, then %s after 'Вперед >>'" % (before, after))
    program.click(program.find("push button", "Закрыть", viewer))

    if program.terminate() != 0:
        raise Failure("the program did not end cleanly after SIGTERM")
