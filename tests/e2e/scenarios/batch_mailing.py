"""A demo user sends a batch mailing: a spreadsheet saved as semicolon-separated text holds a
phone and a text per row. The main window's "Пакетная рассылка из Excel (формат CSV)" asks to
close the spreadsheet program ("Далее >>"), the file dialog opens in the program's Data folder
and the user types the file's name; in the import window (batch mode) the user picks the phone
and the text column, skips the header row and presses "Продолжить". The batch window lists
the pairs checked and counts their SMS; the user chooses the signature, sends, answers "Да",
and the service's answer reaches the outcome box. The program then ends cleanly."""

import os

from vestrel_e2e import Failure, log, normalized, wait_until

FILE_NAME = "batch.csv"
CSV = ("Телефон;Текст\r\n"
       "89001112233;Добрый день, Иван! Ваш заказ готов.\r\n"
       "+7 (900) 222-33-44;Скидка 10% до пятницы\r\n"
       ";строка без телефона\r\n")
SIGN = "Demo"


def column(k):
    return "Столбец (колонка): %d" % k


def run(e2e):
    program, main = e2e.start_on_session(lambda first: first.seed_demo())
    with open(os.path.join(program.home, "Data", FILE_NAME), "w", encoding="utf-8") as f:
        f.write(CSV)

    program.click(program.find(None, "Пакетная рассылка из Excel (формат CSV)", main))
    program.answer_message_box("Далее >>")
    program.open_file("Выбор файла Excel с информацией о пакетной рассылке", FILE_NAME)
    log("file chosen")

    window = program.dialog("Импорт данных из Excel")
    program.find("label", "Импорт данных из Excel для пакетной рассылки", window)
    # The phone chooser first, the text chooser under it (a combo box reads as its entry).
    choosers = sorted(program.find_all("combo box", "столбец не указан", window, True),
                      key=lambda c: program.extents(c)[1])
    if len(choosers) != 2:
        raise Failure("%d column choosers on screen in batch mode, not 2" % len(choosers))
    program.choose(choosers[0], column(1))
    program.choose(choosers[1], column(2))
    program.type_text("1", into=program.find("text", "Отступить строк", window), replace=True)
    program.click(program.find("push button", "Продолжить", window))

    batch = program.dialog("Пакетная рассылка")
    wait_until(lambda: program.find_all("table cell", "+79001112233", batch, True), 20,
               "the first pair in the batch list")
    program.find("table cell", "+79002223344", batch)
    program.choose(program.find("combo box", None, batch), SIGN)
    send = program.find("push button",
                        lambda n: normalized(n).startswith("Отправить сообщения ("), batch)
    wait_until(lambda: program.is_enabled(send), 10, "the send button to be enabled")
    log("batch window: %r" % normalized(send.name))
    program.click(send)
    program.answer_message_box("Да")
    program.find("label", "Отправка сообщений выполнена.", None, timeout=60)
    program.answer_message_box("Закрыть")
    program.gone("Пакетная рассылка", 20)
    log("batch sent: the outcome box reached")

    if program.terminate() != 0:
        raise Failure("the program ended uncleanly after SIGTERM")
