"""A user whose number +79163330004 stands in "Альфа" unflagged and in "Бета" blacklisted (as
an earlier version could leave it) looks at "Бета" filtered to one name, opens the blacklist
window from the settings and finds the number checked: sending skips it, so the window must not
offer to clear it. He searches the window's list, with a screen reader's "Toggle" also
blacklists +79161110001, and presses "Готово". The contacts section still shows "Бета"
filtered, the saved session holds both numbers blacklisted on every copy, recipients too.
Then, in the recipient dialog of a mailing, "Toggle" on the book "Альфа" makes its contacts
recipients, as Space does."""

from vestrel_e2e import Failure, log, normalized, wait_until

ALPHA = "Альфа"
BETA = "Бета"
MIXED = "+79163330004"
TICKED = "+79161110001"
OTHER = ("+79162220003", "Васильев")


def toggle(node):
    """A screen reader's "Toggle" on the cell."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Toggle" not in names:
        raise Failure("%r offers no Toggle (actions %r)" % (node.name, names))
    action.doAction(names.index("Toggle"))


def copies(session, phone):
    """Status1 of every copy of the phone: books, groups and mailing recipients."""
    found = []

    def walk(owner):
        found.extend(str(c.get("Status1")) for c in owner.get("Contacts", [])
                     if c.get("Phon") == phone)
        for g in owner.get("Groups", []) + owner.get("SubGroups", []):
            walk(g)
    for b in session.get("ABooks", []):
        walk(b)
    for m in session.get("Mailings", []):
        walk(m)
    return found


def run(e2e):
    seeded = [(ALPHA, [(MIXED, "Жуков", False), (TICKED, "Абрамов", False)]),
              (BETA, [(MIXED, "Жуков", True), OTHER + (False,)])]
    program, main = e2e.start_on_session(
        lambda first: first.seed_contacts(seeded, [("Акция", [MIXED])]))
    page = program.open_section(main, "Контакты")
    tree = program.find(None, "Адресные книги и группы", page)
    program.click(program.find("table cell", BETA + " (2)", tree))
    contacts = program.find("tree", "Контакты", page)
    program.type_text("Васил", into=program.find("text", "поиск контактов", page),
                      replace=True)
    program.click(program.find("check box", "Отфильтровать (наложить фильтр)", page))
    wait_until(lambda: [normalized(c.name) for c in program.find_all(
        "table cell", lambda n: normalized(n).startswith("+7"), contacts, True)] == [OTHER[0]],
        20, "the filter to keep %s" % OTHER[0])
    log("%r shown, filtered to %s" % (BETA, OTHER[0]))

    settings = program.open_section(main, "Настройки")
    # The main window's own page tabs are hidden (no place on the screen): the settings' one.
    program.click(wait_until(lambda: next((t for t in program.find_all(
        "page tab", "Контакты", settings, True) if program.on_screen(t)), None), 20,
        "the settings page tab 'Контакты'"))
    program.click(program.find("push button", "Черный список", settings))
    window = program.dialog("Черный список")
    rows = program.find("tree", lambda n: normalized(n).startswith("Контакты ["), window)
    if normalized(rows.name) != "Контакты [3/1]:":
        raise Failure("the window counts %r; expected 3 rows, 1 checked" % rows.name)
    mixed = program.find("table cell", MIXED, rows)
    if not program.is_checked(mixed):
        raise Failure("%s is blacklisted in %r but its row is not checked" % (MIXED, BETA))
    log("%s checked: one of its copies is blacklisted" % MIXED)

    # The window's own search row; its answer comes in the message box over the window.
    program.type_text("Жук", into=program.find("text", "поиск контактов", window), replace=True)
    program.key("Return")
    program.find("label", "Найдено записей: 1")
    program.answer_message_box("Закрыть")
    window = program.dialog("Черный список")
    log("the window's search found the number")

    toggle(program.find("table cell", TICKED, rows))
    wait_until(lambda: normalized(rows.name) == "Контакты [3/2]:", 10,
               "the window to count 2 checked rows")
    if not program.is_checked(program.find("table cell", TICKED, rows)):
        raise Failure("Toggle did not check %s" % TICKED)
    log("Toggle checked %s" % TICKED)
    program.click(program.find("push button", "Готово", window))
    program.gone("Черный список")

    program.click(program.find("push button", "Контакты", main))
    if not program.find_all("check box", "Снять фильтр", page, True):
        raise Failure("the contacts section dropped its filter")
    shown = [normalized(c.name) for c in program.find_all(
        "table cell", lambda n: normalized(n).startswith("+7"), contacts, True)]
    if shown != [OTHER[0]] or not program.find_all("table cell", BETA + " (2)", tree, True):
        raise Failure("the contacts section shows %r; expected %r of %r" % (shown, OTHER[0], BETA))
    log("the contacts section kept its place")

    # The recipient dialog: "Toggle" on a book makes its contacts recipients.
    mailings = program.open_section(main, "Рассылки")
    mailing_tree = program.find(None, "Рассылки", mailings)
    program.click(program.find(None, lambda n: normalized(n) == "Акция (1)", mailing_tree))
    program.click(program.find("push button", "Задать адресаты", mailings))
    title = "Формирование списка контактов для рассылки"
    dialog = program.dialog(title)
    books = program.find(None, "Адресные книги", dialog)
    toggle(program.find("table cell", lambda n: normalized(n).startswith(ALPHA + " "), books))
    wait_until(lambda: program.is_checked(program.find(
        "table cell", lambda n: normalized(n).startswith(ALPHA + " "), books)), 10,
        "the book %r to be checked" % ALPHA)
    program.click(program.find("push button", "Готово", dialog))
    program.gone(title)
    program.find(None, lambda n: normalized(n) == "Акция (2)", mailing_tree)
    log("Toggle on %r made its contacts recipients" % ALPHA)

    if program.terminate() != 0:
        raise Failure("the program did not end cleanly after SIGTERM")
    session = program.dump_session()
    for phone in (MIXED, TICKED):
        flags = copies(session, phone)
        if not flags or set(flags) != {"1"}:
            raise Failure("the copies of %s are saved with Status1 %r" % (phone, flags))
    if set(copies(session, OTHER[0])) != {"0"}:
        raise Failure("%s was blacklisted too" % OTHER[0])
    recipients = sorted(c.get("Phon") for m in session.get("Mailings", [])
                        if m.get("Name") == "Акция" for c in m.get("Contacts", []))
    if recipients != sorted([MIXED, TICKED]):
        raise Failure("the mailing's recipients are %r" % recipients)
    log("saved: every copy blacklisted; recipients %r" % recipients)
