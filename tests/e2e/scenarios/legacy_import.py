"""A user of the old mailing program Drobnik brings its customer database along: with the
tree's root selected, the main menu "Управление контактами" › "Контакты" › "Импортировать" › "Drobnik 3.x" asks for
the .mdb file in the Data folder; the result box counts the customers read; the tree shows
the new book "Контакты из Программы Drobnik" with the database's groups. After SIGTERM the
saved session holds the groups, subgroups and contacts, and the database's blacklisted number
is marked on the copy the user already had."""

import os
import shutil

from vestrel_e2e import Failure, log, normalized, wait_until

BOOK = "Контакты из Программы Drobnik"
OWN = "Свои"
# tests/data/mdb/small.mdb: groups "Все клиенты" › "Москва", "Office"; five customers;
# BlackList +79990001122 and 88005553535.
DATABASE = os.path.join(os.path.dirname(__file__), "..", "..", "data", "mdb", "small.mdb")


def outline(group):
    return (group.get("Name"), sorted(c.get("Phon") for c in group.get("Contacts", [])),
            [outline(g) for g in group.get("SubGroups", [])])


def run(e2e):
    program, main = e2e.start_on_session(
        lambda first: first.seed_contacts([(OWN, [("+79990001122", "Чёрный", False)])]))
    shutil.copy(DATABASE, os.path.join(program.home, "Data", "clients.mdb"))
    program.click(program.find("push button", "Контакты", main))
    page = program.find("filler", "Контакты", main)
    tree = program.find(None, "Адресные книги и группы", page)
    # The section opens on the first book; with a book selected the database would go into it.
    program.click(program.find(None, "Адресные книги (1)", tree))

    program.click(program.find("menu item", "Управление контактами", main))
    program.click(program.find("menu item", "Контакты", None))
    program.click(program.find("menu item", "Импортировать", None))
    program.click(program.find("menu item", "Drobnik 3.x", None))
    program.open_file("Выбор файла сданными программы Drobnik", "clients.mdb")
    program.find("label", "Количество загруженных контактов: 5", None, timeout=30)
    program.answer_message_box("Закрыть")
    wait_until(lambda: program.find_all(None, lambda n: normalized(n).startswith(BOOK), tree),
               10, "the book %r in the tree" % BOOK)
    log("database imported")

    if program.terminate() != 0:
        raise Failure("the program ended uncleanly after SIGTERM")
    session = program.dump_session()
    books = {b.get("Name"): b for b in session.get("ABooks", [])}
    if BOOK not in books:
        raise Failure("the saved session has no book %r: %r" % (BOOK, list(books)))
    got = [outline(g) for g in books[BOOK].get("Groups", [])]
    expected = [("Все клиенты", ["+74950000000"],
                 [("Москва", ["+79031112233", "+79161234567"], []),
                  ("Office", ["", "+79265554433"], [])])]
    if got != expected:
        raise Failure("the imported groups are %r; expected %r" % (got, expected))
    own = books[OWN]["Contacts"][0]
    if str(own.get("Status1")) != "1":
        raise Failure("the user's own copy of the blacklisted number is not marked: %r" % own)
    log("saved session: %r" % got)
