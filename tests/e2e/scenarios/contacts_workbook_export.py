"""A user saves the customers of an address book into a spreadsheet. In "Контакты" the book's
menu "Экспортировать контакты" › "Microsoft Excel" asks to close the spreadsheet program
("Далее >>"), the file-save dialog opens in the program's Data folder and the user types a name
without an extension; the question whether to overwrite the active sheet is answered "Да", and
the result box names the file (".xls" added) and counts the contacts. openpyxl then reads the
workbook: one row per contact, the last contact first, phones as text."""

import os

from vestrel_e2e import Failure, Skip, log, normalized

BOOK = "Клиенты"
CONTACTS = [("+79001112233", "Иванов"), ("+79002223344", "Петрова"), ("+79003334455", "Сидоров")]
FILE_NAME = "clients"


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
    program.choose_from_context_menu(book, "Экспортировать контакты", "Microsoft Excel")
    program.answer_message_box("Далее >>")
    log("export command: question answered")
    program.save_file(FILE_NAME)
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
