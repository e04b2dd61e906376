"""Walks what a screen reader finds in the first-start window and on every section of the
main window (the six navigation sections, the inner pages of the settings section and the
auto-send page, opened from the menu) and reports every control on screen without an
accessible name. The windows are named by their captions.

Controls are the objects a user operates: buttons, boxes, fields, lists, trees, tables, page
tabs, menu commands and links. Labels name themselves by their text; pictures that act as
buttons are checked by the accessibility walk of the GUI tests (they are images here)."""

from vestrel_e2e import Failure, log, normalized

CONTROL_ROLES = {
    "push button", "toggle button", "check box", "radio button", "combo box", "text",
    "password text", "entry", "spin button", "slider", "list", "list box", "tree",
    "tree table", "table", "page tab", "menu item", "check menu item", "radio menu item",
    "link",
}

SECTIONS = [
    ("Рассылки", "Рассылки"),
    ("Контакты", "Контакты"),
    ("Отчеты", "Отчеты"),
    ("Настройки", "Настройки"),
    ("Техническая поддержка", "Справка и техническая поддержка"),
    ("Счета", "Оплата и счета"),
]


def nameless_controls(program, root):
    """(path, role) of every showing control under `root` with an empty name."""
    import pyatspi

    found = []

    def visit(node, path):
        try:
            if not node.getState().contains(pyatspi.STATE_SHOWING):
                return
            role = node.getRoleName()
            name = normalized(node.name)
        except Exception:
            return
        here = path + ["%s %r" % (role, name) if name else role]
        if role in CONTROL_ROLES and not name:
            found.append(" > ".join(here))
        if role == "table cell":
            return
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                visit(child, here)

    visit(root, [])
    return found


def run(e2e):
    program = e2e.start_program()
    problems = {}

    def walk(what, window):
        for entry in nameless_controls(program, window):
            problems.setdefault(entry, what)
        log("walked %s" % what)

    welcome = program.window("Первый запуск")
    if welcome.getRoleName() != "dialog":
        raise Failure("the first-start window is a %r, not a dialog" % welcome.getRoleName())
    walk("the first-start window", welcome)
    program.dismiss_first_start()
    window = program.main_window()
    if not normalized(window.name).startswith("Vestrel v."):
        raise Failure("the main window is named %r, not by its caption" % window.name)

    for label, title in SECTIONS:
        program.click(program.find("push button", label, window))
        program.find("filler", title, window)
        walk(title, window)
        if title == "Настройки":
            settings = program.find("filler", title, window)
            for tab in program.find_all("page tab", None, settings, showing=True):
                if not program.on_screen(tab):
                    continue
                program.click(tab)
                walk("%s / %s" % (title, normalized(tab.name)), window)

    # The auto-send page has no navigation label: the "Настройки" menu opens it, and tries to
    # start the auto-send module, which is not installed here.
    program.click(program.find("menu item", "Настройки", window))
    program.click(program.find("menu item", "Автоматическая отправка"))
    program.answer_message_box("Закрыть")
    program.find("filler", "Автоматическая отправка сообщений", window)
    walk("Автоматическая отправка сообщений", window)

    if problems:
        lines = ["%s   (section %s)" % (entry, section) for entry, section in
                 sorted(problems.items())]
        raise Failure("controls without an accessible name:\n  " + "\n  ".join(lines))
    program.terminate()
