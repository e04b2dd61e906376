"""A new user opens every section through the navigation labels, then on the settings page
ticks "Скрыть информационный блок": the header of every section disappears. The program
is ended with SIGTERM and the saved session keeps the option (Set2)."""

from vestrel_e2e import Failure, log, wait_until

# Navigation label and the title of the page it opens (the page's accessible name, and the
# title label of its header).
SECTIONS = [
    ("Рассылки", "Рассылки"),
    ("Контакты", "Контакты"),
    ("Отчеты", "Отчеты"),
    ("Настройки", "Настройки"),
    ("Техническая поддержка", "Справка и техническая поддержка"),
    ("Счета", "Оплата и счета"),
]


def open_section(program, label, page_title):
    """Clicks the navigation label and waits for its page; returns the page."""
    nav = program.find("push button", label, program.main_window())
    program.click(nav)
    page = program.find("filler", page_title, program.main_window())
    log("section %r open" % page_title)
    return page


def header_labels(program, page, page_title):
    """The title of the page's header: a label with the page's own name inside the page."""
    return program.find_all("label", page_title, page, showing=False)


def run(e2e):
    program = e2e.start_program()
    program.dismiss_first_start()

    for label, title in SECTIONS:
        page = open_section(program, label, title)
        headers = header_labels(program, page, title)
        if not headers or not all(program.is_showing(h) for h in headers):
            raise Failure("the header of %r is not shown" % title)

    settings = open_section(program, "Настройки", "Настройки")
    option = program.find("check box", "Скрыть информационный блок", settings)
    if program.is_checked(option):
        raise Failure("'Скрыть информационный блок' is ticked in a new program folder")
    program.click(option)
    wait_until(lambda: program.is_checked(option), 5, "the option to be ticked")

    for label, title in SECTIONS:
        page = open_section(program, label, title)
        headers = header_labels(program, page, title)
        if not headers:
            raise Failure("the header of %r is gone from the page instead of hidden" % title)
        wait_until(lambda: not any(program.is_showing(h) for h in headers), 5,
                   "the header of %r to hide" % title)

    code = program.terminate()
    if code != 0:
        raise Failure("the program ended with %d after SIGTERM" % code)
    session = program.dump_session()
    if session.get("Set2") is not True:
        raise Failure("the saved session has Set2 = %r, not true" % session.get("Set2"))
    if session.get("Set1") is not False:
        raise Failure("the saved session has Set1 = %r, not false" % session.get("Set1"))
    log("saved session: Set2 true")
