"""A user in demo mode opens "Техническая поддержка", presses "Отправить запрос службе
технической поддержки", writes his question and sends it; the program thanks
him and the request is listed as "Отправлен" with its text shown beside the list."""

from vestrel_e2e import Failure, log, normalized, wait_until

QUESTION = "Как оплатить счет картой?"


def run(e2e):
    program = e2e.start_program()
    program.dismiss_first_start()
    main = program.main_window()
    program.find("label", lambda n: normalized(n).endswith(" СМС"), main, timeout=60)

    program.click(program.find("push button", "Техническая поддержка", main))
    page = program.find("filler", "Справка и техническая поддержка", main, timeout=30)
    program.find("label", "Запросов не зарегистрированно", page)
    program.click(program.find("push button", "Отправить запрос службе технической поддержки",
                               page))
    dialog = program.dialog("Запрос службе поддержки")
    memo = program.find("text", "Введите текст запроса*:", dialog)
    program.type_text(QUESTION, memo)
    program.click(program.find("push button", "Отправить запрос", dialog))
    program.answer_message_box("Да")
    program.find("label", lambda n: normalized(n).startswith(
        "Ваш запрос успешно отправлен"), None, timeout=30)
    program.answer_message_box("Закрыть")
    program.gone("Запрос службе поддержки")
    log("request sent")

    wait_until(lambda: program.find_all("table cell", "Отправлен", page, True), 20,
               "the request's row")
    program.find("label", "Пожелание: " + QUESTION, page)
    log("request listed with its text")

    if program.terminate() != 0:
        raise Failure("the program did not end cleanly after SIGTERM")
