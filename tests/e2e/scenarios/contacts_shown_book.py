"""A user with the address books "Альфа" and "Бета" and a mailing to one contact of each works
in "Контакты" with the mouse and the keyboard. A right click on "Бета" (its menu closed with
Esc) shows Бета's contacts; a search finds its row, and Delete on it removes that contact from
Бета and from the mailing, nothing else, and turns off the buttons that walked the match. The
arrow keys in the tree show "Альфа" again. The menus open from the keyboard (the menu key on a
tree node, Shift+F10 on a row) and are walked with the arrow keys, each item taking the focus a
screen reader follows: the row's "Переместить контакты в" › "Бета" moves the contact, it is
not copied. The new-contact form's length indicator is read as the length and heard changing.
The saved session holds the result."""

from vestrel_e2e import Failure, Heard, log, normalized, wait_until

ALPHA = "Альфа"
BETA = "Бета"
KEPT = ("+79161110001", "Абрамов")
MOVED = ("+79161110002", "Борисов")
DELETED = ("+79162220003", "Васильев")


def contact_list(program, page):
    """The contact list of the section (the page and its title carry the same name)."""
    return program.find("tree", "Контакты", page)


def shown_phones(program, page):
    """The phones of the rows the contact list shows."""
    rows = program.find_all("table cell", lambda n: normalized(n).startswith("+7"),
                            contact_list(program, page), True)
    return sorted(normalized(r.name) for r in rows)


def tree_node(program, page, text):
    tree = program.find(None, "Адресные книги и группы", page)
    return program.find("table cell", lambda n: normalized(n) == text, tree)


def books(session):
    return {b.get("Name"): sorted(c.get("Phon") for c in b.get("Contacts", []))
            for b in session.get("ABooks", [])}


def run(e2e):
    seeded = [(ALPHA, [KEPT + (False,), MOVED + (False,)]), (BETA, [DELETED + (False,)])]
    mailings = [("Акция", [KEPT[0], DELETED[0]])]
    program, main = e2e.start_on_session(lambda first: first.seed_contacts(seeded, mailings))
    page = program.open_section(main, "Контакты")
    wait_until(lambda: shown_phones(program, page) == [KEPT[0], MOVED[0]], 20,
               "the first book's contacts")
    log("%r shown" % ALPHA)

    watch = Heard()

    # A right click on the other book selects it; its menu is closed without a choice.
    beta = tree_node(program, page, BETA + " (1)")
    x, y = program.centre(beta)
    program.xdotool("mousemove", "--sync", x, y)
    program.xdotool("click", 3)
    since = watch.mark()
    program.key("Down")
    first_item = watch.next(since, "menu item")
    program.key("Escape")
    wait_until(lambda: shown_phones(program, page) == [DELETED[0]], 20,
               "the list to show %r after the right click" % BETA)
    log("a right click on %r shows it (its menu began with %r)" % (BETA, first_item))

    # A search finds the row; its match buttons walk the matches while the rows stay.
    program.type_text(DELETED[1][:5], into=program.find("text", "поиск контактов", page),
                      replace=True)
    program.key("Return")
    program.find("label", "Найдено записей: 1")
    program.answer_message_box("Закрыть")
    next_match = program.find("push button", "Следующее совпадение", page, showing=None)
    if not program.is_enabled(next_match):
        raise Failure("'Следующее совпадение' is off after a search that found a row")

    row = program.find("table cell", DELETED[0], contact_list(program, page))
    program.click(row)
    program.key("Delete")
    program.answer_message_box("Да")
    wait_until(lambda: tree_node(program, page, BETA + " (0)"), 20, "%r to count 0" % BETA)
    log("the shown row deleted from %r" % BETA)
    # The match went with the row: the buttons that walk the matches go off.
    if program.is_enabled(next_match):
        raise Failure("'Следующее совпадение' stays on after its only match was deleted")
    log("the search's match buttons went off with the deleted row")

    # The arrow keys move the selection: the book it lands on is shown.
    program.click(tree_node(program, page, BETA + " (0)"))
    program.key("Up")
    wait_until(lambda: shown_phones(program, page) == [KEPT[0], MOVED[0]], 20,
               "the list to show %r after Up" % ALPHA)
    log("Up in the tree shows %r" % ALPHA)

    # The tree's menu from the menu key, walked with the arrows and closed.
    program.key("Menu")
    heard = watch.walk_menu(program, until="Изменить")
    program.key("Escape")
    log("the menu key opened the tree menu; Down went %r" % heard)

    # The row's menu from Shift+F10: "Переместить контакты в" › "Бета".
    program.click(program.find("table cell", MOVED[0], contact_list(program, page)))
    program.key("shift+F10")
    heard = watch.walk_menu(program, until="Переместить контакты в")
    since = watch.mark()
    program.key("Right")
    if watch.next(since, "menu item") != BETA:
        watch.walk_menu(program, until=BETA)
    program.key("Return")
    program.answer_message_box("Да")
    program.find("label", "Обработанно контактов: 1")
    program.answer_message_box("Закрыть")
    wait_until(lambda: shown_phones(program, page) == [KEPT[0]], 20,
               "the moved row to leave %r" % ALPHA)
    tree_node(program, page, BETA + " (1)")
    log("Shift+F10 opened the row menu (Down went %r); the contact moved to %r" % (heard, BETA))
    watch.close()

    # The new-contact form: the length indicator is read as the length, and heard changing.
    names = Heard("object:property-change:accessible-name")
    program.click(program.find("push button", "Добавить", page))
    title = "Создание нового контакта"
    form = program.dialog(title)
    since = names.mark()
    program.type_text("916", into=program.find("text", "Телефон*:", form))
    names.next(since, "label")  # the indicator's name changed as the digits came
    indicator = program.find("label", "4", form)
    described = normalized(indicator.description)
    if described != "Длина номера":
        raise Failure("the indicator's description is %r" % described)
    names.close()
    program.key("Escape")
    program.gone(title)
    log("the number length is read as '4' (%s)" % described)

    if program.terminate() != 0:
        raise Failure("the program did not end cleanly after SIGTERM")
    session = program.dump_session()
    got = books(session)
    expected = {ALPHA: [KEPT[0]], BETA: [MOVED[0]]}
    if any(got.get(name) != phones for name, phones in expected.items()):
        raise Failure("the saved books hold %r; expected %r" % (got, expected))
    recipients = [[c.get("Phon") for c in m.get("Contacts", [])]
                  for m in session.get("Mailings", []) if m.get("Name") == "Акция"]
    if recipients != [[KEPT[0]]]:
        raise Failure("the mailing's recipients are %r; expected only %s" % (recipients, KEPT[0]))
    log("saved: %r, mailing %r" % (got, recipients[0]))
