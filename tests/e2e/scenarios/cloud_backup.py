"""A user keeps a copy of the address books on the service and brings it back. In demo mode,
the main menu "Управление контактами" › "Резервирование (BackUp)" › "Сохранить в облако", answered "Да",
reports each book with its count; "Восстановить из облака", answered "Да", reports the
contacts restored, and the tree shows the books again as new books "BK <time>: name" beside
the old ones, which stay as they were. After SIGTERM the saved session holds both."""

from vestrel_e2e import Failure, log, normalized, wait_until

BOOKS = [("Клиенты", [("+79001112233", "Иванов", False), ("+79002223344", "Петрова", False)]),
         ("Партнёры; ~*%", [("+79003334455", "Сидоров", False)])]


def backup_command(program, main, caption):
    program.click(program.find("menu item", "Управление контактами", main))
    program.click(program.find("menu item", "Резервирование (BackUp)", None))
    program.click(program.find("menu item", caption, None))


def run(e2e):
    program, main = e2e.start_on_session(lambda first: first.seed_contacts(BOOKS))
    program.click(program.find("push button", "Контакты", main))
    page = program.find("filler", "Контакты", main)
    tree = program.find(None, "Адресные книги и группы", page)

    backup_command(program, main, "Сохранить в облако")
    program.answer_message_box("Да")
    program.find("label", "Успешно сохранены контакты:", None, timeout=60)
    program.find("label", lambda n: normalized(n) == "Партнёры; ~*% (1);", None)
    program.answer_message_box("Закрыть")
    log("saved to the service")

    backup_command(program, main, "Восстановить из облака")
    program.answer_message_box("Да")
    program.find("label", "Количество восстановленных контактов: 3", None, timeout=60)
    program.answer_message_box("Закрыть")
    wait_until(lambda: len(program.find_all(
        None, lambda n: normalized(n).startswith("BK ") and "Партнёры; ~*%" in normalized(n),
        tree)) == 1, 10, "the restored book in the tree")
    log("restored")

    if program.terminate() != 0:
        raise Failure("the program ended uncleanly after SIGTERM")
    session = program.dump_session()
    got = {b.get("Name"): sorted((c.get("Phon"), c.get("LName")) for c in b.get("Contacts", []))
           for b in session.get("ABooks", [])}
    expected = {name: sorted((p, s) for p, s, _ in contacts) for name, contacts in BOOKS}
    old = {name: contacts for name, contacts in got.items() if not name.startswith("BK ")}
    if old != expected:
        raise Failure("the old books changed: %r" % old)
    restored = {name.split(": ", 1)[1]: contacts for name, contacts in got.items()
                if name.startswith("BK ")}
    if restored != expected:
        raise Failure("the restored books are %r; expected copies of %r" % (restored, expected))
    log("saved session: %r" % got)
