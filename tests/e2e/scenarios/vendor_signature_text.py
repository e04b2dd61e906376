"""A user whose mailings are signed with the vendor's signature "VESTREL" (the demo content)
opens "Рассылки" and selects them: the editor shows, disabled, the vendor's test text that
such a mailing sends. He picks his own signature "Demo" for "Рассылка 1": the editor shows the
mailing's own text again, to be edited. After SIGTERM the saved session holds every mailing's
own text, the one he only looked at included."""

from vestrel_e2e import Failure, log, normalized, wait_until

TEST_TEXT = "Тестовая отправка из программы Vestrel"
SIGN = "Demo"
CHANGED = "Рассылка 1"
VIEWED = "Рассылка 3"


def texts(session):
    return {m.get("Name"): (m.get("Text"), m.get("Sign")) for m in session.get("Mailings", [])}


def run(e2e):
    before = {}

    def seed(first):
        first.seed_demo()
        before.update(texts(first.dump_session()))

    # The start-up account check brings the account's signatures, "VESTREL" among them.
    program, main = e2e.start_on_session(seed)
    for name in (CHANGED, VIEWED):
        if before.get(name, (None, None))[1] != "VESTREL":
            raise Failure("the demo mailing %r is not signed VESTREL: %r" % (name, before))
    page = program.open_section(main, "Рассылки")
    tree = program.find(None, "Рассылки", page)
    editor = program.find("text", "Текст сообщения", page)
    for name in (VIEWED, CHANGED):
        program.click(program.find(None, lambda n: normalized(n).startswith(name + " ("), tree))
        wait_until(lambda: (program.field_text(editor) == TEST_TEXT
                            and not program.is_enabled(editor)), 20,
                   "the disabled editor to show the test text for %r; it shows %r"
                   % (name, program.field_text(editor)))
        log("%r shows the test text, editor disabled" % name)

    program.choose(program.find("combo box", None, page), SIGN)
    own = before[CHANGED][0]
    wait_until(lambda: program.is_enabled(editor) and program.field_text(editor) == own, 20,
               "the editor to show %r's own text %r; it shows %r"
               % (CHANGED, own, program.field_text(editor)))
    log("with %r the editor shows %r" % (SIGN, program.field_text(editor)))

    if program.terminate() != 0:
        raise Failure("the program did not end cleanly after SIGTERM")
    after = texts(program.dump_session())
    if after.get(CHANGED) != (own, SIGN):
        raise Failure("%r was saved as %r, not (%r, %r)"
                      % (CHANGED, after.get(CHANGED), own, SIGN))
    if after.get(VIEWED) != before[VIEWED]:
        raise Failure("%r was saved as %r, not %r" % (VIEWED, after.get(VIEWED), before[VIEWED]))
    log("saved: %r %r, %r %r" % (CHANGED, after[CHANGED], VIEWED, after[VIEWED]))
