"""A user sends a prepared mailing in demo mode and closes the result box. In "Отчеты" he forms
the report of "вчера" from the server (the service is asked from the day before yesterday to
today), then the report of "сегодня" from what the program holds, and so on, switching days
and sources: every report of "сегодня" counts each sent message once, every report of
"вчера" counts none."""

from vestrel_e2e import Failure, log, normalized, wait_until

MAILING = "Рассылка 1"
SENT = "Отправлено :"


def run(e2e):
    program, main = e2e.start_on_session(lambda first: first.seed_demo())
    page = program.open_section(main, "Рассылки")
    tree = program.find(None, "Рассылки", page)
    program.click(program.find(None, lambda n: normalized(n).startswith(MAILING + " ("), tree))
    program.click(program.find("push button", "Отправить сообщение", page, timeout=30))
    program.answer_message_box("Да")
    sent, failed = program.send_outcome()
    program.answer_message_box("Закрыть")
    log("mailing %r sent: %d successful, %d failed" % (MAILING, sent, failed))
    if sent < 1:
        raise Failure("nothing went out")

    reports = program.open_section(main, "Отчеты")
    server = program.find("check box", "Запросить данные с сервера", reports)
    form = program.find("push button", "Сформировать отчет по рассылкам", reports)

    def report(period, from_server, expected):
        program.click(program.find(None, period, reports))
        if program.is_checked(server) != from_server:
            program.click(server)
        wait_until(lambda: program.is_checked(server) == from_server, 10,
                   "'Запросить данные с сервера' to be %s" % ("on" if from_server else "off"))
        program.click(form)
        # Each report here changes the count, so the new value shows that it is formed.
        wait_until(lambda: program.counter(reports, SENT) == str(expected), 60,
                   "the report of %r (%s) to count %d sent; it shows %r"
                   % (period, "server" if from_server else "program", expected,
                      program.counter(reports, SENT)))
        log("%s from the %s: %s %s" % (period, "server" if from_server else "program", SENT,
                                       program.counter(reports, SENT)))

    total = sent + failed
    report("вчера", True, 0)
    report("сегодня", False, total)
    report("вчера", False, 0)
    report("сегодня", True, total)
    report("вчера", True, 0)
    report("сегодня", True, total)
    report("вчера", False, 0)
    report("сегодня", False, total)

    if program.terminate() != 0:
        raise Failure("the program did not end cleanly after SIGTERM")
