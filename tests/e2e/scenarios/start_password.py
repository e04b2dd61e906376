"""A user protects the program with a start password on the settings page, ends it, and on
the next start types the password into the loader to get to the main window."""

import time

from vestrel_e2e import Failure, log, wait_until

# Latin letters and digits: a password field cannot be read back, and a Cyrillic letter that
# xdotool has to map for a moment can get lost on a busy machine (see Program.type_text).
PASSWORD = "tajna2024"


def run(e2e):
    program = e2e.start_program()
    program.dismiss_first_start()
    window = program.main_window()
    program.click(program.find("push button", "Настройки", window))
    ask = program.find("check box", "Запрашивать пароль при запуске программы", window)
    program.click(ask)
    wait_until(lambda: program.is_checked(ask), 5, "the password option to be ticked")
    field = program.find("password text", "Пароль для запуска программы:", window)
    program.type_text(PASSWORD, into=field)
    if program.terminate() != 0:
        raise Failure("the program did not end cleanly on SIGTERM")
    stored = program.dump_session().get("PrgPswd")
    if stored != "1" + PASSWORD:
        raise Failure("the saved start password is %r, not %r" % (stored, "1" + PASSWORD))

    again = e2e.restart_program(program, wait_ready=False)
    loader = again.window("Vestrel v.")
    again.find("label", "Введите пароль для запуска программы", loader, timeout=60)
    again.type_text(PASSWORD[:-1], into=again.find("password text", "Пароль:", loader))
    time.sleep(1)
    if again.find_all("label", "Авторизация успешна", loader):
        raise Failure("the loader let the user in with a part of the password")
    again.type_text(PASSWORD[-1], into=again.find("password text", "Пароль:", loader))
    again.find("label", "Авторизация успешна", loader)
    again.wait_ready()
    again.dismiss_first_start()  # "Больше не показывать" was not ticked the first time
    again.main_window()
    log("the start password let the user in")
    if again.terminate() != 0:
        raise Failure("the program did not end cleanly on SIGTERM")
