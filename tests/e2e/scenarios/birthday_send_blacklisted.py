"""A user's birthday mailing goes to three customers, one of them on the blacklist, each
born on another day. He ticks "Задать условие:", chooses "как в контактах" in the conditions
dialog and sends: the date of the blacklisted customer (the first the program sends) has
nobody to send to and is passed over; the other two are scheduled, and the result box counts
both, with no error box."""

from vestrel_e2e import Failure, log, normalized

MAILING = "Дни рождения"


def contact(phone, first, last, born, blacklisted=False):
    return ("<Contact><Phon>%s</Phon><FName>%s</FName><MName/><LName>%s</LName>"
            "<BDate>%s</BDate><F1/><F2/><F3>30.12.1899</F3><Info/><Status>0</Status>"
            "<Status1>%d</Status1><MCnt>0</MCnt><EMail/></Contact>"
            % (phone, first, last, born, 1 if blacklisted else 0))


# Send times go in descending text order: "20.05.1985" (the blacklisted Олег) first.
CONTACTS = "".join([
    contact("+79001112201", "Анна", "Петрова", "12.04.1990"),
    contact("+79001112202", "Олег", "Сидоров", "20.05.1985", blacklisted=True),
    contact("+79001112203", "Пётр", "Иванов", "03.02.1979"),
])

SESSION = """<Structure><Session><Date>01.01.2024</Date><Login>demo</Login><Pswd>demo</Pswd>
<PrgPswd>0</PrgPswd><EMail/><Ver>1.07.7.3</Ver><Status>0</Status><Treaty/>
<ActiveSMSC>-1</ActiveSMSC><Proxy_Server/><Proxy_Port/><Proxy_User/><Proxy_Pass/><Set1>0</Set1>
<Set2>0</Set2><b_cloud_date>01.01.1900</b_cloud_date><b_local_date>01.01.1900</b_local_date>
<b_local_path/>
<ABooks><ABook><Name>Клиенты</Name><Info/><Status>0</Status><Contacts>%(contacts)s</Contacts>
<Groups/></ABook></ABooks>
<Mailings><Mailing><Name>%(mailing)s</Name><Sign>Demo</Sign><Date>01.01.2024</Date>
<Text>%%I, с днем рождения!</Text><Text1/><Status>0</Status><SEMail/><REMail/>
<Contacts>%(contacts)s</Contacts></Mailing></Mailings>
<Templates/><Macroses/><SMessages/><SEmlMessages/><Tickets/><Invoices/><SMSCs/>
</Session></Structure>""" % {"contacts": CONTACTS, "mailing": MAILING}


def seed(first):
    first.seed_session_xml(SESSION)
    mailings = [m for m in first.dump_session().get("Mailings", []) if m.get("Name") == MAILING]
    if not mailings or len(mailings[0].get("Contacts", [])) != 3:
        raise Failure("the seeded session has no mailing %r of three recipients" % MAILING)


def run(e2e):
    program, main = e2e.start_on_session(seed)
    page = program.open_section(main, "Рассылки")
    tree = program.find(None, "Рассылки", page)
    program.click(program.find(None, lambda n: normalized(n) == MAILING + " (3)", tree))

    program.click(program.find("check box", "Задать условие:", page))
    title = "Условия отправки"
    window = program.dialog(title)
    program.choose(program.find("combo box", None, window), "как в контактах")
    program.click(program.find("push button", "Готово", window))
    program.gone(title)
    program.find("push button", "Отправка: как в контактах", page)
    log("conditions: send on each recipient's own date")

    program.click(program.find("push button", "Отправить сообщение", page, timeout=30))
    program.answer_message_box("Да")
    outcome = program.send_outcome()
    log("result box: %d successful, %d failed" % outcome)
    if outcome != (2, 0):
        raise Failure("the result box does not count the two scheduled messages")
    program.answer_message_box("Закрыть")

    if program.terminate() != 0:
        raise Failure("the program did not end cleanly after SIGTERM")
