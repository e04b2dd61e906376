"""A new user opens "Контакты" and, through the section's forms, creates an address book, a
group in it and a contact in the group (typing into every field); finds the contact with the
search box, changes its surname, deletes it answering "Да" to the question. The program is
ended with SIGTERM and the saved session holds the book and its group and no contact."""

from vestrel_e2e import Failure, log, normalized, wait_until

BOOK = "Друзья"
DESCRIPTION = "Соседи"
GROUP = "Школа"
PHONE = "9161234567"
FIRST_NAME = "Иван"
SURNAME = "Петров"
NEW_SURNAME = "Сидоров"


def fill(program, window, field, text):
    """Replaces what the field holds by `text`. Under Xvfb a Cyrillic letter is now and then
    lost on its way (see Program.type_text, which types again up to three times); a second
    round of attempts keeps a run from failing on the keyboard rather than on the program."""
    node = program.find("text", field, window)
    try:
        program.type_text(text, node, replace=True)
    except Failure as e:
        log("typing: %s; once more" % e)
        program.type_text(text, node, replace=True)


def finish(program, window, title):
    program.click(program.find("push button", "Готово", window))
    program.gone(title, 20)


def tree_node(program, page, text):
    """The line of the address-book tree showing `text`."""
    tree = program.find(None, "Адресные книги и группы", page)
    return program.find(None, lambda name: normalized(name) == text, tree)


def row_texts(program, page):
    """The texts of the cells on screen in the page (tree lines and contact rows)."""
    return [normalized(c.name) for c in program.find_all("table cell", None, page, True)]


def list_button(program, page, caption):
    """The button under the contact list: the tool buttons over the tree carry the same
    names ("Изменить", "Удалить"), the list's are the rightmost."""
    buttons = [b for b in program.find_all("push button", caption, page, True)
               if program.extents(b)]
    if not buttons:
        raise Failure("no button %r on the page" % caption)
    return max(buttons, key=lambda b: program.extents(b)[0])


def selected_row(program, page, text):
    import pyatspi
    return [c for c in program.find_all("table cell", text, page, True)
            if c.getState().contains(pyatspi.STATE_SELECTED)]


def books_shape(session):
    """Each address book as (name, description, own contacts, [(group, contacts, subgroups)])."""
    return [(b.get("Name"), b.get("Info"), len(b.get("Contacts", [])),
             [(g.get("Name"), len(g.get("Contacts", [])), len(g.get("SubGroups", [])))
              for g in b.get("Groups", [])]) for b in session.get("ABooks", [])]


def end(program):
    code = program.terminate()
    if code != 0:
        raise Failure("the program ended with %d after SIGTERM" % code)
    return program.dump_session()


def run(e2e):
    # What a new program folder starts with (the program adds its own books on a first start).
    first = e2e.start_program()
    first.dismiss_first_start()
    before = books_shape(end(first))
    log("books of a new program folder: %r" % before)

    program = e2e.restart_program(first)
    program.dismiss_first_start(timeout=5)

    main = program.main_window()
    program.click(program.find("push button", "Контакты", main))
    page = program.find("filler", "Контакты", main)
    log("section 'Контакты' open")

    # The address book: the proposed name is replaced by the user's.
    program.click(program.find("push button", "Добавить новую адресную книгу", page))
    title = "Создание новой адресной книги"
    window = program.dialog(title)
    fill(program, window, "Название*:", BOOK)
    fill(program, window, "Описание:", DESCRIPTION)
    finish(program, window, title)
    program.click(tree_node(program, page, BOOK + " (0)"))
    log("book %r created" % BOOK)

    program.click(program.find("push button", "Добавить новую группу", page))
    title = "Создание новой группы"
    window = program.dialog(title)
    fill(program, window, "Название*:", GROUP)
    finish(program, window, title)
    program.click(tree_node(program, page, GROUP + " (0)"))
    log("group %r created" % GROUP)

    program.click(program.find("push button", "Добавить", page))
    title = "Создание нового контакта"
    window = program.dialog(title)
    fill(program, window, "Телефон*:", PHONE)
    fill(program, window, "Имя:", FIRST_NAME)
    fill(program, window, "Фамилия:", SURNAME)
    finish(program, window, title)
    wait_until(lambda: tree_node(program, page, GROUP + " (1)"), 10, "the group to count 1")
    log("contact created")

    program.click(tree_node(program, page, GROUP + " (1)"))
    search = program.find("text", "поиск контактов", page)
    program.type_text(SURNAME[:3].lower(), into=search, replace=True)
    program.key("Return")
    program.find("label", "Найдено записей: 1")  # the search tells how many rows match
    program.answer_message_box("Закрыть")
    wait_until(lambda: selected_row(program, page, "+7" + PHONE), 10,
               "the search to select the row of +7%s" % PHONE)
    if not program.is_enabled(list_button(program, page, "Изменить")):
        raise Failure("'Изменить' is disabled with the found contact selected")
    log("contact found by the search box")

    program.click(list_button(program, page, "Изменить"))
    title = "Редактирование контакта"
    window = program.dialog(title)
    fill(program, window, "Фамилия:", NEW_SURNAME)
    finish(program, window, title)
    wait_until(lambda: any(NEW_SURNAME in t for t in row_texts(program, page)), 10,
               "the row to show %r" % NEW_SURNAME)
    log("surname changed")

    program.click(list_button(program, page, "Удалить"))
    program.answer_message_box("Да")
    wait_until(lambda: tree_node(program, page, GROUP + " (0)"), 10, "the group to count 0")
    log("contact deleted")

    after = books_shape(end(program))
    ours = [b for b in after if b not in before]
    expected = [(BOOK, DESCRIPTION, 0, [(GROUP, 0, 0)])]
    if ours != expected or sorted(after) != sorted(before + expected):
        raise Failure("the saved session holds %r; expected %r and %r"
                      % (after, before, expected))
    log("saved session: %r" % after)
