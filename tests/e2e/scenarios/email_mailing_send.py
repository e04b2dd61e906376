"""A user whose book "Клиенты" holds three customers, two of them with e-mail addresses (one a
mailbox the mail server refuses), creates an e-mail mailing with "Создать новую" and "E-Mail
рассылка", picks the book in the recipient dialog, types the subject and the letter (the
account's address is its sender), sends it in demo mode (the letters go to the sandbox's mail
sink over SMTPS) and answers "Да". The summary counts one letter sent and one refused; its
"Отчеты" opens the e-mail page of the reports, which lists both addresses with their results.
The saved session holds the run's record."""

from xml.sax.saxutils import escape

from vestrel_e2e import Failure, log, normalized, wait_until

BOOK = "Клиенты"
MAILING = "Письма"
SUBJECT = "Novosti"
TEXT = "Zdravstvujte!"
CUSTOMERS = [("+79001112201", "Анна", "ann@example.ru"),
             ("+79001112202", "Борис", "reject@example.ru"),
             ("+79001112203", "Вера", "")]


def seed(first):
    """The demo session with one book of the three customers and no mailings."""
    first.seed_demo()
    text = first.cli("decode", first.session_file)
    contacts = "".join(
        "<Contact><Phon>%s</Phon><FName>%s</FName><MName/><LName/><BDate>30.12.1899</BDate>"
        "<F1/><F2/><F3>30.12.1899</F3><Info/><Status>0</Status><Status1>0</Status1>"
        "<MCnt>0</MCnt><EMail>%s</EMail></Contact>" % (phone, escape(name), email)
        for phone, name, email in CUSTOMERS)
    books = ("<ABook><Name>%s</Name><Info/><Status>0</Status><Contacts>%s</Contacts><Groups/>"
             "</ABook>" % (BOOK, contacts))

    def replace(text, tag, inner):
        start, end = text.index("<%s>" % tag), text.index("</%s>" % tag)
        return text[:start] + "<%s>%s" % (tag, inner) + text[end:]

    first.seed_session_xml(replace(replace(text, "ABooks", books), "Mailings", ""))


def run(e2e):
    program, main = e2e.start_on_session(seed)
    page = program.open_section(main, "Рассылки")
    tree = program.new_mailing(page, MAILING, email=True)
    log("e-mail mailing %r created" % MAILING)
    program.pick_book(page, tree, MAILING, BOOK, len(CUSTOMERS))
    log("%d recipients picked" % len(CUSTOMERS))

    # The account's address is the new mailing's sender; with no other sender address in the
    # settings there is nothing to choose in the sender box.
    sender = program.find("combo box", "demo@example.ru", page)
    if program.is_enabled(sender):
        raise Failure("the sender box offers a choice of one address")
    program.type_text(SUBJECT, program.find("text", lambda n: "Тема" in normalized(n), page),
                      replace=True)
    letter = program.find("text", "Текст письма", page)
    program.type_text(TEXT, letter, replace=True)
    wait_until(lambda: program.field_text(letter) == TEXT, 10, "the letter's text")

    send = program.find("push button", "Отправить сообщение", page, timeout=30)
    program.click(send)
    program.answer_message_box("Да")
    summary = wait_until(lambda: program.find_all(
        None, lambda n: n and "успешных отправок: 1" in normalized(n), None, True), 60,
        "the summary of the letters")
    failed = program.find("label", lambda n: "ошибок отправки:" in normalized(n), None)
    if not normalized(failed.name).endswith(": 1"):
        raise Failure("the summary reads %r" % normalized(failed.name))
    program.find("label", lambda n: normalized(n).startswith("reject@example.ru:"), None)
    log("summary: %s, %s" % (normalized(summary[0].name), normalized(failed.name)))
    program.answer_message_box("Отчеты")

    reports = program.find("filler", "Отчеты", main, timeout=30)
    wait_until(lambda: program.counter(reports, "Отправлено :") == "2", 30,
               "the e-mail report to count 2 letters")
    if program.counter(reports, "Ошибок :") != "1":
        raise Failure("the e-mail report counts %r errors" % program.counter(reports, "Ошибок :"))
    cells = {normalized(c.name) for c in program.find_all("table cell", None, reports, True)}
    for shown in ("ann@example.ru", "reject@example.ru", "Отправлено", "Отклонено"):
        if shown not in cells:
            raise Failure("the e-mail report shows no %r: %s" % (shown, sorted(cells)))
    log("e-mail report: 2 letters, 1 error")

    if program.terminate() != 0:
        raise Failure("the program did not end cleanly after SIGTERM")
    session = program.dump_session()
    records = session.get("SEmlMessages", [])
    lines = [r.get("Contacts") for r in records if r.get("Sign") == "demo@example.ru"]
    if lines != [["ann@example.ru=2", "reject@example.ru=5"]]:
        raise Failure("the saved session holds the e-mail records %r" % records)
    log("saved record: %s" % lines[0])
