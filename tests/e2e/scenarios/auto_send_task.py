"""A user keeps an auto-send list in a workbook. The menu "Настройки" › "Автоматическая
отправка" opens the auto-send page and tries to start the outside module, which is not
installed here: a message says so. "Создать новую" asks for the workbook (its name holds a
blank); the new-task window shows its sheets, "Готово" stays disabled until the recipients and
the text columns are chosen, and the task then heads the page's list. The task file holds it
with the blank stored as "++", and after a restart the page lists it again."""

import os

from vestrel_e2e import Failure, Skip, log, normalized, wait_until

FILE_NAME = "May list.xlsx"
WINDOW = "Просмотр файла Excel для автоматической отправки"


def column(k):
    return "Лист: 1 Столбец (колонка): %d" % k


def open_page(program, main):
    """The page through the menu; the message about the missing module is closed."""
    program.click(program.find("menu item", "Настройки", main))
    program.click(program.find("menu item", "Автоматическая отправка"))
    program.find("label", lambda n: normalized(n).startswith(
        "Модуль автоматической отправки не найден"), None)
    program.answer_message_box("Закрыть")
    return program.find("filler", "Автоматическая отправка сообщений", main)


def listed(program, page, path):
    tasks = program.find("tree", "Задачи автоматической отправки", page)
    return program.find_all("table cell", lambda n: normalized(n) == path, tasks, True)


def run(e2e):
    try:
        import openpyxl
    except ImportError:
        raise Skip("openpyxl (python3-openpyxl) is not installed")
    program = e2e.start_program()
    program.dismiss_first_start()
    main = program.main_window()
    path = os.path.join(program.home, "Data", FILE_NAME)
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Май"
    sheet.append(["+79001112233", "Добрый день", "10:00"])
    sheet.append(["+79004445566", "Заказ готов", "11:30"])
    book.save(path)

    page = open_page(program, main)
    log("auto-send page open, the missing module told")
    program.click(program.find("push button", "Создать новую", page))
    program.open_file("Выбор файла Excel с информацией об отправке", FILE_NAME)
    window = program.dialog(WINDOW, timeout=30)
    program.find("page tab", "Май", window)
    done = program.find("push button", "Готово", window)
    choosers = sorted(program.find_all("combo box", "столбец не указан", window, True),
                      key=lambda c: program.extents(c)[1])
    if len(choosers) != 3:
        raise Failure("%d column choosers on screen, not 3" % len(choosers))
    recipients, text, _time = choosers
    program.choose(recipients, column(1))
    if program.is_enabled(done):
        raise Failure("'Готово' is enabled before the text column is chosen")
    program.choose(text, column(2))
    wait_until(lambda: program.is_enabled(done), 10, "'Готово' to be enabled")
    program.click(done)
    program.gone(WINDOW, 20)
    wait_until(lambda: listed(program, page, path), 10, "the new task in the list")
    log("task listed: %s" % path)

    if program.terminate() != 0:
        raise Failure("the program ended uncleanly after SIGTERM")
    with open(os.path.join(program.home, "Data", "as.cfg"), "rb") as f:
        lines = f.read().decode("cp1251").splitlines()
    expected = "0~2~~~%s~1~2~0~0" % path.replace(" ", "++")
    if lines != [expected]:
        raise Failure("the task file holds %r; expected %r" % (lines, [expected]))

    program = e2e.restart_program(program)
    program.dismiss_first_start(timeout=5)
    main = program.main_window()
    page = open_page(program, main)
    wait_until(lambda: listed(program, page, path), 10, "the task listed after the restart")
    log("the task is listed after the restart")
    program.terminate()
