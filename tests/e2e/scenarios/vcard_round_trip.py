"""A user moves customers between address books through a vCard file. With the book
"Клиенты" selected in "Контакты", the main menu "Управление контактами" › "Контакты" › "Экспортировать" › "vCard 3.0"
asks for a file name in the Data folder; the result box counts the cards written. Then, on
the empty book "Копия", the tree menu "Импортировать контакты" › "vCard" reads the file
back: the result box counts the contacts added and the tree shows them. After SIGTERM the
saved session's "Копия" holds the same phones and names; the file is a vCard that
python3-vobject reads with every name and number."""

import os

from vestrel_e2e import Failure, log, normalized, wait_until

SOURCE, TARGET = "Клиенты", "Копия"
CONTACTS = [("+79001112233", "Иванов", False), ("+79002223344", "Петрова-Водкина", False)]
FILE_NAME = "clients.vcf"


def tree_node(program, tree, text):
    return program.find(None, lambda n: normalized(n) == text, tree)


def run(e2e):
    program, main = e2e.start_on_session(
        lambda first: first.seed_contacts([(SOURCE, CONTACTS), (TARGET, [])]))
    program.click(program.find("push button", "Контакты", main))
    page = program.find("filler", "Контакты", main)
    tree = program.find(None, "Адресные книги и группы", page)
    program.click(tree_node(program, tree, SOURCE + " (2)"))

    program.click(program.find("menu item", "Управление контактами", main))
    program.click(program.find("menu item", "Контакты", None))
    program.click(program.find("menu item", "Экспортировать", None))
    program.click(program.find("menu item", "vCard 3.0", None))
    program.save_file(FILE_NAME)
    program.find("label", "сохранено номеров: 2", None, timeout=30)
    program.answer_message_box("Закрыть")
    path = os.path.join(program.home, "Data", FILE_NAME)
    if not os.path.isfile(path):
        raise Failure("no %s in the Data folder after the export" % FILE_NAME)
    log("exported: %s" % path)

    program.choose_from_context_menu(tree_node(program, tree, TARGET + " (0)"),
                                     "Импортировать контакты", "vCard")
    program.open_file("Выбор файла vCard с информацией о контактах", FILE_NAME)
    program.find("label", "Контактов импортированно: 2", None, timeout=30)
    program.answer_message_box("Закрыть")
    wait_until(lambda: program.find_all(None, lambda n: normalized(n) == TARGET + " (2)", tree),
               10, "the book %r to count 2" % TARGET)
    log("imported into %r" % TARGET)

    if program.terminate() != 0:
        raise Failure("the program ended uncleanly after SIGTERM")
    session = program.dump_session()
    books = {b.get("Name"): b for b in session.get("ABooks", [])}
    got = sorted((c.get("Phon"), c.get("LName")) for c in books[TARGET].get("Contacts", []))
    expected = sorted((phone, surname) for phone, surname, _ in CONTACTS)
    if got != expected:
        raise Failure("the saved %r holds %r; expected %r" % (TARGET, got, expected))
    source = sorted((c.get("Phon"), c.get("LName")) for c in books[SOURCE].get("Contacts", []))
    if source != expected:
        raise Failure("the exported book changed: %r" % source)

    try:
        import vobject
    except ImportError:
        log("python3-vobject missing: the file is not read by a peer here")
        return
    with open(path, encoding="utf-8") as f:
        cards = list(vobject.readComponents(f.read()))
    read = sorted((c.tel.value, c.n.value.family) for c in cards)
    if read != expected:
        raise Failure("python3-vobject reads %r from the file; expected %r" % (read, expected))
    log("saved session and the file agree: %r" % got)
