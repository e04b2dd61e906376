"""A user in demo mode opens "Счета", presses "Сформировать новый счет", picks 100 SMS, types
his e-mail and orders the invoice; it is listed as "Заказан". He prints it from "Печать счета"
as an HTML page and as a Word 2003 document: both land in Data/Acts under the invoice's number
and date, with its number, sum and the sum in words, and the HTML page is opened."""

import glob
import os

from vestrel_e2e import Failure, log, normalized, wait_until

EMAIL = "shop@example.ru"


def run(e2e):
    program = e2e.start_program()
    program.dismiss_first_start()
    main = program.main_window()
    program.find("label", lambda n: normalized(n).endswith(" СМС"), main, timeout=60)

    program.click(program.find("push button", "Счета", main))
    page = program.find("filler", "Оплата и счета", main, timeout=30)
    order = program.find("push button", "Сформировать новый счет", page, timeout=30)
    wait_until(lambda: program.is_enabled(order), 30, "ordering to be offered")
    program.click(order)
    # The editable box is read by its value (its field by "Количество СМС"): 50 at first.
    program.choose(program.find("combo box", "50", page), "100")
    program.find("label", "100 * 0,95 = 95", page)
    program.type_text(EMAIL, program.find("text", "E-mail:", page), replace=True)
    program.click(program.find("push button", "Заказать счет", page))
    program.answer_message_box("Да")
    ordered = program.find("label", lambda n: normalized(n).startswith("Cчет №")
                           and normalized(n).endswith(" заказан"), None, timeout=30)
    number = normalized(ordered.name)[len("Cчет №"):-len(" заказан")]
    program.answer_message_box("Закрыть")
    log("invoice %s ordered" % number)
    wait_until(lambda: program.find_all("table cell", "Заказан", page, True), 20,
               "the ordered invoice's row")

    acts = os.path.join(program.home, "Data", "Acts")
    for item, ext in (("[Локально] В форме .html", "html"),
                      ("[Локально] В форме Microsoft Word 2003 .doc", "doc")):
        # The documents are behind the button's arrow.
        x, y, w, h = program.extents(program.find("push button", "Печать счета", page))
        program.xdotool("mousemove", "--sync", x + w - 6, y + h // 2)
        program.xdotool("click", 1)
        program.click(program.find("menu item", item, None))
        files = wait_until(lambda: glob.glob(os.path.join(acts, "%s_*.%s" % (number, ext))), 20,
                           "the %s document in Data/Acts" % ext)
        with open(files[0], encoding="utf-8") as f:
            text = f.read()
        for value in (number, "Девяносто пять", "рублей 00 копеек"):
            if value not in text:
                raise Failure("the %s document lacks %r" % (ext, value))
        log("printed: %s" % os.path.basename(files[0]))
    program.wait_output("vestrel: open file://" + acts, 10)

    if program.terminate() != 0:
        raise Failure("the program did not end cleanly after SIGTERM")
