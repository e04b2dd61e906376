"""A keyboard user with a screen reader sends a prepared mailing in demo mode and opens the
report from the result box. On a row of the sent-message report Shift+F10 opens its menu and
the arrows walk it; Tab reaches "Распечатать (Microsoft Excel)", Space opens its menu and the
arrows walk that one too. Every step puts the focus a screen reader follows on a menu item;
Escape closes each menu without a choice."""

import os
import subprocess

from vestrel_e2e import Failure, Heard, log, normalized, wait_until

MAILING = "Рассылка 1"
PRINT = "Распечатать (Microsoft Excel)"


def heard_items(program, watch, presses=3):
    """Presses Down `presses` times; each must put the focus on a menu item."""
    heard = []
    for _ in range(presses):
        since = watch.mark()
        program.key("Down")
        heard.append(watch.next(since, "menu item"))
    return heard


def run(e2e):
    first = e2e.start_program()
    first.dismiss_first_start()
    if first.terminate() != 0:
        raise Failure("the first run did not end cleanly")
    subprocess.run([os.path.join(first.bin_dir, "vestrel-cli"), "demo", first.session_file],
                   check=True, timeout=60, stdout=subprocess.DEVNULL)

    program = e2e.restart_program(first)
    program.dismiss_first_start(timeout=5)
    main = program.main_window()
    program.find("label", lambda n: normalized(n).endswith(" СМС"), main, timeout=60)
    program.click(program.find("push button", "Рассылки", main))
    page = program.find("filler", "Рассылки", main)
    tree = program.find(None, "Рассылки", page)
    program.click(program.find(None, lambda n: normalized(n).startswith(MAILING + " ("), tree))
    program.click(program.find("push button", "Отправить сообщение", page, timeout=30))
    program.answer_message_box("Да")
    wait_until(lambda: program.find_all(
        None, lambda n: n and "успешных отправок (запланированных):" in normalized(n), None,
        True), 60, "the result box")
    program.answer_message_box("Отчеты")
    reports = program.find("filler", "Отчеты", main, timeout=30)
    rows = wait_until(lambda: [c for c in program.find_all("table cell", None, reports, True)
                               if normalized(c.name).startswith("+")], 60, "the report's rows")
    log("report formed: %d rows on screen" % len(rows))

    watch = Heard()
    program.click(rows[0])
    program.key("shift+F10")
    heard = heard_items(program, watch, 2)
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
    program.key("space")
    heard = heard_items(program, watch, 2)
    if not {"Общий отчет", "Отчет по контактам"} & set(heard):
        raise Failure("the print menu's items were not heard: %r" % heard)
    program.key("Escape")
    log("Space on %r: Down went %r" % (PRINT, heard))
    watch.close()

    if program.terminate() != 0:
        raise Failure("the program did not end cleanly after SIGTERM")
