"""A user saves the customers of an address book into a spreadsheet. In "Контакты" the book's
menu "Экспортировать контакты" › "Microsoft Excel" asks to close the spreadsheet program
("Далее >>"), the file-save dialog opens in the program's Data folder and the user types a name
without an extension; the question whether to overwrite the active sheet is answered "Да", and
the result box names the file (".xls" added) and counts the contacts. openpyxl then reads the
workbook: one row per contact, the last contact first, phones as text."""

import os

from vestrel_e2e import Failure, Heard, Skip, log, normalized, wait_until

BOOK = "Клиенты"
CONTACTS = [("+79001112233", "Иванов"), ("+79002223344", "Петрова"), ("+79003334455", "Сидоров")]
FILE_NAME = "clients"


def file_dialog(program):
    """The showing dialog with a file name field (the save dialog's title is the program's
    own, like the main window's and the message box's)."""
    def named(n):
        return normalized(n).lower().startswith(("имя файла", "file name"))

    def find():
        for i in range(program.app.childCount):
            window = program.app.getChildAtIndex(i)
            if (window is not None and window.getRoleName() == "dialog" and
                    program.is_showing(window) and program.find_all("text", named, window, True)):
                return window
        return None
    window = wait_until(find, 20, "the file-save dialog")
    return window, program.find("text", named, window)


def run(e2e):
    try:
        import openpyxl
    except ImportError:
        raise Skip("openpyxl (python3-openpyxl) is not installed")
    seeded = [(phone, surname, False) for phone, surname in CONTACTS]
    program, main = e2e.start_on_session(lambda first: first.seed_contacts([(BOOK, seeded)]))

    page = program.open_section(main, "Контакты")
    tree = program.find(None, "Адресные книги и группы", page)
    book = program.find(None, lambda n: normalized(n) == BOOK + " (3)", tree)
    program.click(book)
    x, y = program.centre(book)
    program.xdotool("mousemove", "--sync", x, y)
    program.xdotool("click", 3)
    watch = Heard()
    watch.walk_menu(program, until="Экспортировать контакты")
    since = watch.mark()
    program.key("Right")  # opens the submenu on its first item
    if watch.next(since, "menu item") != "Microsoft Excel":
        raise Failure("the export submenu does not start with 'Microsoft Excel'")
    program.key("Return")
    watch.close()
    program.answer_message_box("Далее >>")
    log("export command: question answered")

    dialog, name = file_dialog(program)
    x, y = program.centre(dialog)
    program.xdotool("mousemove", "--sync", x, y)
    program.type_text(FILE_NAME, into=name, replace=True)
    program.key("Return")
    wait_until(lambda: not program.is_showing(dialog), 10, "the file-save dialog to close")
    log("file name given")

    program.find("label", lambda n: "Перезаписать содержимое активного листа?" in normalized(n),
                 None)
    program.answer_message_box("Да")
    program.find("label", "сохранено номеров: 3.", None, timeout=60)
    path = os.path.join(program.home, "Data", FILE_NAME + ".xls")
    shown = program.find("label", lambda n: normalized(n).startswith("в файл:"), None)
    if os.path.basename(path) not in normalized(shown.name):
        raise Failure("the result names %r, not %s" % (normalized(shown.name), path))
    program.answer_message_box("Закрыть")
    log("result box: 3 numbers saved")

    with open(path, "rb") as f:  # a file object: openpyxl goes by content, not by the name
        sheet = openpyxl.load_workbook(f).active
        rows = [[(c.value, c.data_type) for c in row if c.value is not None]
                for row in sheet.iter_rows()]
    expected = [[(phone, "s"), (surname, "s")] for phone, surname in reversed(CONTACTS)]
    if rows != expected:
        raise Failure("the workbook holds %r; expected %r" % (rows, expected))
    log("openpyxl reads %r" % rows)
    if program.terminate() != 0:
        raise Failure("the program ended uncleanly after SIGTERM")
