"""A user with an address book ("Клиенты") opens "Рассылки", creates a mailing through
"Создать новую", picks the book's contacts in the recipient dialog, types a text with a first
name insert, sends it and answers "Да" to the confirmation. The result box counts one
successful send per recipient whose phone is off the blacklist. The program is ended with
SIGTERM and the saved session holds the mailing with its text and recipients."""

from vestrel_e2e import Failure, log, normalized, wait_until

BOOK = "Клиенты"
MAILING = "Акция"
TEXT = "Hello"
SIGN = "Demo"


def book_phones(session, name):
    """The phones of the book `name` (its own contacts and those of its groups) and the
    phones blacklisted anywhere in the session."""
    def contacts_of(group):
        found = list(group.get("Contacts", []))
        for sub in group.get("SubGroups", []):
            found += contacts_of(sub)
        return found

    everyone, book = [], None
    for b in session.get("ABooks", []):
        contacts = list(b.get("Contacts", []))
        for g in b.get("Groups", []):
            contacts += contacts_of(g)
        everyone += contacts
        if b.get("Name") == name:
            book = contacts
    if book is None:
        raise Failure("the seeded session has no book %r" % name)
    blacklisted = {c.get("Phon") for c in everyone if str(c.get("Status1")) == "1"}
    return {c.get("Phon") for c in book}, blacklisted


def end(program):
    code = program.terminate()
    if code != 0:
        raise Failure("the program ended with %d after SIGTERM" % code)
    return program.dump_session()


def run(e2e):
    first = e2e.start_program()
    first.dismiss_first_start()
    end(first)
    first.seed_demo()
    phones, blacklisted = book_phones(first.dump_session(), BOOK)
    sendable = len(phones - blacklisted)
    log("book %r: %d phones, %d of them sendable" % (BOOK, len(phones), sendable))

    program = e2e.restart_program(first)
    program.dismiss_first_start(timeout=5)
    main = program.main_window()
    # The start-up account check brings the balance and the sender signatures.
    program.find("label", lambda name: normalized(name).endswith(" СМС"), main, timeout=60)
    log("balance shown")

    program.click(program.find("push button", "Рассылки", main))
    page = program.find("filler", "Рассылки", main)
    tree = program.new_mailing(page, MAILING)
    log("mailing %r created" % MAILING)
    program.pick_book(page, tree, MAILING, BOOK, len(phones))
    log("%d recipients picked" % len(phones))

    # The vendor's own signature is for test sends only: the user picks the account's own.
    combo = program.find("combo box", None, page)
    program.choose(combo, SIGN)
    wait_until(lambda: normalized(combo.name) == SIGN, 10, "the signature %r" % SIGN)
    editor = program.find("text", "Текст сообщения", page)
    wait_until(lambda: program.is_enabled(editor), 10, "the text editor to be enabled")
    program.type_text(TEXT, editor, replace=True)
    program.click(program.find(None, "Дополнительные настройки", page))
    program.click(program.find("push button", "Вставить имя", page))
    wait_until(lambda: "%I" in program.field_text(editor), 10, "the insert in the text")
    log("text: %r" % program.field_text(editor))

    send = program.find("push button", "Отправить сообщение", page, timeout=30)
    if not program.is_enabled(send):
        raise Failure("the send button is disabled")
    program.click(send)
    program.answer_message_box("Да")
    expected = "успешных отправок (запланированных): %d" % sendable
    wait_until(lambda: program.find_all(None, lambda n: n and expected in normalized(n),
                                        None, True),
               60, "the result box to read %r" % expected)
    program.answer_message_box("Закрыть")
    log("result box: %s" % expected)

    session = end(program)
    mailings = [m for m in session.get("Mailings", []) if m.get("Name") == MAILING]
    if len(mailings) != 1:
        raise Failure("the saved session holds %d mailings named %r" % (len(mailings), MAILING))
    saved = mailings[0]
    recipients = {c.get("Phon") for c in saved.get("Contacts", [])}
    if recipients != phones or "%I" not in saved.get("Text", ""):
        raise Failure("the saved mailing holds %d recipients and the text %r"
                      % (len(recipients), saved.get("Text")))
    log("saved mailing: %d recipients, text %r" % (len(recipients), saved.get("Text")))
