"""A keyboard user with a screen reader sends a prepared mailing in demo mode and opens the
report from the result box. On a row of the sent-message report Shift+F10 opens its menu and
the arrows walk it; Tab reaches "Распечатать (Microsoft Excel)", whose own command Space would
run: the menu key opens the menu behind its arrow, and the arrows walk that one too. Every step
puts the focus a screen reader follows on a menu item; Escape closes each menu without a
choice."""

from vestrel_e2e import Failure, Heard, log, normalized, wait_until

MAILING = "Рассылка 1"
PRINT = "Распечатать (Microsoft Excel)"


def run(e2e):
    program, main = e2e.start_on_session(lambda first: first.seed_demo())
    program.send_mailing(main, MAILING)
    program.answer_message_box("Отчеты")
    reports = program.find("filler", "Отчеты", main, timeout=30)
    rows = wait_until(lambda: [c for c in program.find_all("table cell", None, reports, True)
                               if normalized(c.name).startswith("+")], 60, "the report's rows")
    log("report formed: %d rows on screen" % len(rows))

    watch = Heard()
    program.click(rows[0])
    program.key("shift+F10")
    heard = watch.walk_menu(program, 2)
    program.key("Escape")
    log("Shift+F10 on a report row: Down went %r" % heard)

    # Tab until the print button has the focus, as a keyboard user reaches it.
    for _ in range(30):
        since = watch.mark()
        program.key("Tab")
        try:
            if watch.next(since, "push button", timeout=3) == PRINT:
                break
        except Failure:
            continue
    else:
        raise Failure("Tab never reached %r (heard %r)" % (PRINT, watch.events[-30:]))
    program.key("Menu")
    heard = watch.walk_menu(program, 2)
    if not {"Общий отчет", "Отчет по контактам"} & set(heard):
        raise Failure("the print menu's items were not heard: %r" % heard)
    program.key("Escape")
    log("the menu key on %r: Down went %r" % (PRINT, heard))
    watch.close()

    if program.terminate() != 0:
        raise Failure("the program did not end cleanly after SIGTERM")
