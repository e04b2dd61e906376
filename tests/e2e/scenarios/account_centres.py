"""A new user in demo mode sees the demo balance in SMS in the header; through the main menu
"Настройки" > "Выбрать СМС-Центр (Сервис отправки)" he chooses SMSC and the header shows that
gateway's balance in roubles; back on the vendor's service he changes his credentials in the
dialog "Изменение учетных данных" and is told they were changed. After SIGTERM the saved
session holds the new login."""

from vestrel_e2e import Failure, log, normalized, wait_until

NEW_LOGIN = "shop24"
NEW_PASSWORD = "pass24"


def balance_label(program, main, unit):
    return program.find("label", lambda n: normalized(n).endswith(" " + unit), main, timeout=60)


def choose_centre(program, main, centre):
    program.click(program.find("menu item", "Настройки", main))
    program.click(program.find("menu item", "Выбрать СМС-Центр (Сервис отправки)", None))
    program.click(program.find("menu item", centre, None))


def run(e2e):
    program = e2e.start_program()
    program.dismiss_first_start()
    main = program.main_window()

    shown = balance_label(program, main, "СМС")
    log("vendor balance: %r" % shown.name)

    choose_centre(program, main, "SMSC")
    shown = balance_label(program, main, "Руб.")
    log("SMSC balance: %r" % shown.name)

    choose_centre(program, main, "Vestrel")
    balance_label(program, main, "СМС")
    log("back on the vendor's service")

    program.click(program.find("menu item", "Настройки", main))
    program.click(program.find("menu item", "Изменить учетные данные (логин и пароль)", None))
    title = "Изменение учетных данных"
    window = program.dialog(title)
    program.type_text(NEW_LOGIN,
                      program.find("text", "Имя пользователя для отправки (login):", window),
                      replace=True)
    program.type_text(NEW_PASSWORD, program.find("password text", "Пароль для отправки:", window),
                      replace=True)
    program.type_text(NEW_PASSWORD,
                      program.find("password text", "Подтверждение пароля:", window),
                      replace=True)
    program.click(program.find("push button", "Отправить запрос", window))
    program.answer_message_box("Да")
    program.find("label", "Учетные данные успешно изменены", None, timeout=30)
    program.answer_message_box("Закрыть")
    log("credentials changed")

    code = program.terminate()
    if code != 0:
        raise Failure("the program ended with %d after SIGTERM" % code)
    login = program.dump_session().get("Login")
    if login != NEW_LOGIN:
        raise Failure("the saved session holds the login %r, not %r" % (login, NEW_LOGIN))
    log("saved login: %r" % login)
