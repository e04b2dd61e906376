"""A user keeps customers in a spreadsheet saved as semicolon-separated text. In "Контакты"
the address book's menu "Импортировать контакты" › "Microsoft Excel" asks to close the
spreadsheet program ("Далее >>"), the file dialog opens in the program's Data folder and the
user types the file's name; in the import window the user picks the phone, surname and
first-name columns, skips the header row and presses "Готово". The result box counts the
contacts added; after SIGTERM the saved session's book holds exactly the file's contacts."""

import os

from vestrel_e2e import Failure, log, normalized, wait_until

BOOK = "Импорт"
FILE_NAME = "clients.csv"
# A header, a quoted surname holding ";", a phone written with blanks and brackets, and a
# row whose phone is missing (not imported).
CSV = ("Фамилия;Телефон;Имя\r\n"
       "\"Иванов; старший\";89001112233;Иван\r\n"
       "Петрова;+7 (900) 222-33-44;Анна\r\n"
       "Сидоров;;Пётр\r\n"
       "Кузнецов;9003334455;Олег\r\n")
EXPECTED = sorted([("+79001112233", "Иванов; старший", "Иван"),
                   ("+79002223344", "Петрова", "Анна"),
                   ("+79003334455", "Кузнецов", "Олег")])


def column(k):
    return "Столбец (колонка): %d" % k


def run(e2e):
    program, main = e2e.start_on_session(lambda first: first.seed_contacts([(BOOK, [])]))
    with open(os.path.join(program.home, "Data", FILE_NAME), "w", encoding="utf-8") as f:
        f.write(CSV)

    program.click(program.find("push button", "Контакты", main))
    page = program.find("filler", "Контакты", main)
    tree = program.find(None, "Адресные книги и группы", page)
    book = program.find(None, lambda n: normalized(n) == BOOK + " (0)", tree)
    program.choose_from_context_menu(book, "Импортировать контакты", "Microsoft Excel")
    program.answer_message_box("Далее >>")
    log("import command: question answered")

    program.open_file("Выбор файла Excel с информацией о контактах", FILE_NAME)
    log("file chosen in the Data folder")

    window = program.dialog("Импорт данных из Excel")
    done = program.find("push button", "Готово", window)
    if program.is_enabled(done):
        raise Failure("'Готово' is enabled before a phone column is chosen")
    # A combo box reads as the entry it shows; the column choosers stand one under another:
    # phone, surname, first name, patronymic, birth date.
    choosers = sorted(program.find_all("combo box", "столбец не указан", window, True),
                      key=lambda c: program.extents(c)[1])
    if len(choosers) != 5:
        raise Failure("%d column choosers on screen, not 5" % len(choosers))
    phone, surname, first_name = choosers[:3]
    program.choose(phone, column(2))
    program.choose(surname, column(1))
    program.choose(first_name, column(3))
    program.type_text("1", into=program.find("text", "Отступить строк", window), replace=True)
    if not program.find_all("combo box", BOOK, window, True):
        raise Failure("the import does not offer the book %r first" % BOOK)
    program.click(done)
    program.find("label", "Количество загруженных контактов: 3", None, timeout=30)
    program.answer_message_box("Закрыть")
    program.gone("Импорт данных из Excel", 20)
    wait_until(lambda: program.find_all(None, lambda n: normalized(n) == BOOK + " (3)", tree),
               10, "the book to count 3")
    log("import done: the book counts 3")

    if program.terminate() != 0:
        raise Failure("the program ended uncleanly after SIGTERM")
    session = program.dump_session()
    books = [b for b in session.get("ABooks", []) if b.get("Name") == BOOK]
    if len(books) != 1:
        raise Failure("the saved session holds %d books named %r" % (len(books), BOOK))
    got = sorted((c.get("Phon"), c.get("LName"), c.get("FName"))
                 for c in books[0].get("Contacts", []))
    if got != EXPECTED:
        raise Failure("the saved book holds %r; expected %r" % (got, EXPECTED))
    log("saved session: %r" % got)
