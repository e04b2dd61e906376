"""A user works through a proxy and switches between the maker's service and the SMSC gateway.

He sets the proxy in "Задать параметры прокси-сервера" (the test's own logging proxy on
127.0.0.1), takes over the service account "defualt" with "Сменить пользователя", and gives
the mailing "Рассылка 1" a send condition ("как в контактах"). Then he chooses SMSC from the
main menu: the mailing editor no longer offers "Задать условие:", and his send goes out at once
through the gateway: every message counts as sent, none as waiting. In "Отчеты" the page
" Запланированные к отправке" is gone and "Запросить данные с сервера" is off; back on the
maker's service both return. Through all of it the proxy's log shows that no request to the
maker's scripts carried the gateway's login or password, while the gateway got its own."""

import http.client
import http.server
import os
import subprocess
import threading
import urllib.parse

from vestrel_e2e import Failure, log, normalized, wait_until

MAILING = "Рассылка 1"
VENDOR_LOGIN = "defualt"
VENDOR_PASSWORD = "907153"
GATEWAY_LOGIN = "demo"  # the demo account the look-alike gateways know
GATEWAY_PASSWORD = "demo"


class LoggingProxy:
    """A forward HTTP proxy that writes down every request's target and form fields."""

    def __init__(self):
        self.seen = []
        self.lock = threading.Lock()
        proxy = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.0"  # one request per connection, closed after it

            def carry(self):
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length) if length else b""
                target = urllib.parse.urlsplit(self.path)
                # Form fields of the body, and of the query for a request that has one.
                fields = {}
                for text in (target.query, body.decode("utf-8", "replace")):
                    for k, v in urllib.parse.parse_qsl(text, keep_blank_values=True):
                        fields[k] = v
                with proxy.lock:
                    proxy.seen.append((self.path, fields))
                headers = {k: v for k, v in self.headers.items()
                           if not k.lower().startswith("proxy-") and k.lower() != "connection"}
                upstream = http.client.HTTPConnection(target.hostname, target.port or 80,
                                                      timeout=30)
                path = target.path + ("?" + target.query if target.query else "")
                upstream.request(self.command, path, body=body or None, headers=headers)
                answer = upstream.getresponse()
                data = answer.read()
                self.send_response(answer.status)
                for k, v in answer.getheaders():
                    if k.lower() not in ("connection", "transfer-encoding", "content-length"):
                        self.send_header(k, v)
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)
                upstream.close()

            do_GET = carry
            do_POST = carry

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def requests(self):
        with self.lock:
            return list(self.seen)

    def clear(self):
        with self.lock:
            self.seen.clear()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def seed_session(program):
    """An existing user's address books and mailings: the demo content of vestrel-cli."""
    subprocess.run([os.path.join(program.bin_dir, "vestrel-cli"), "demo", program.session_file],
                   check=True, timeout=60, stdout=subprocess.DEVNULL)


def balance_shown(program, main, unit):
    return program.find("label", lambda n: normalized(n).endswith(" " + unit), main, timeout=60)


def choose_centre(program, main, centre):
    program.click(program.find("menu item", "Настройки", main))
    program.click(program.find("menu item", "Выбрать СМС-Центр (Сервис отправки)", None))
    program.click(program.find("menu item", centre, None))


def tab_on_screen(program, root, name):
    """A page tab the user can see: a hidden tab stays "showing" but has no place."""
    return any(program.on_screen(t) for t in program.find_all("page tab", name, root, True))


def open_mailing(program, main):
    program.click(program.find("push button", "Рассылки", main))
    page = program.find("filler", "Рассылки", main)
    tree = program.find(None, "Рассылки", page)
    node = program.find(None, lambda n: normalized(n).startswith(MAILING + " ("), tree)
    program.click(node)
    return page, int(normalized(node.name)[len(MAILING) + 2:-1])


def use_proxy(program, main, port):
    program.click(program.find("push button", "Настройки", main))
    settings = program.find("filler", "Настройки", main)
    program.click(program.find("page tab", "Интерфейс и безопасность", settings))
    program.click(program.find("push button", "Задать параметры прокси-сервера", settings))
    title = "Параметры прокси-сервера"
    window = program.dialog(title)
    program.type_text("127.0.0.1", program.find("text", "Имя сервера:", window), replace=True)
    program.type_text(str(port), program.find("text", "Порт :", window), replace=True)
    program.click(program.find("push button", "Готово", window))
    program.gone(title)
    return settings


def take_over_vendor_account(program, settings, proxy):
    program.click(program.find("page tab", "Отправка сообщений", settings))
    program.type_text(VENDOR_LOGIN,
                      program.find("text", "Имя пользователя для отправки (login):", settings),
                      replace=True)
    program.type_text(VENDOR_PASSWORD, program.find("password text", "Пароль для отправки:",
                                                    settings), replace=True)
    program.click(program.find("push button", "Сменить пользователя", settings))
    wait_until(lambda: program.find_all(
        None, lambda n: n and "желаете сменить пользователя" in normalized(n), None, True), 30,
        "the question whether to take the account over")
    # From here on the maker's service knows the user as "defualt".
    proxy.clear()
    program.answer_message_box("Да")


def run(e2e):
    first = e2e.start_program()
    first.dismiss_first_start()
    if first.terminate() != 0:
        raise Failure("the first run did not end cleanly")
    seed_session(first)

    proxy = LoggingProxy()
    try:
        scenario(e2e, first, proxy)
    finally:
        proxy.stop()


def scenario(e2e, first, proxy):
    program = e2e.restart_program(first)
    program.dismiss_first_start(timeout=5)
    main = program.main_window()
    balance_shown(program, main, "СМС")

    settings = use_proxy(program, main, proxy.port)
    wait_until(lambda: proxy.requests(), 60, "the balance refresh through the proxy")
    log("proxy 127.0.0.1:%d set" % proxy.port)
    take_over_vendor_account(program, settings, proxy)
    wait_until(lambda: program.find_all("label", lambda n: normalized(n) == "100 СМС", main,
                                        True), 60, "the balance of %r" % VENDOR_LOGIN)
    log("service account %r taken over" % VENDOR_LOGIN)

    page, recipients = open_mailing(program, main)
    program.click(program.find("check box", "Задать условие:", page))
    title = "Условия отправки"
    window = program.dialog(title)
    program.click(program.find("combo box", None, window))  # "Дата и время отправки"
    program.click(program.find("list item", "как в контактах", None))
    program.click(program.find("push button", "Готово", window))
    program.gone(title)
    program.find(None, lambda n: n and "как в контактах" in normalized(n), page)
    log("%r (%d recipients) sends on each contact's date" % (MAILING, recipients))

    choose_centre(program, main, "SMSC")
    balance_shown(program, main, "Руб.")
    page, _ = open_mailing(program, main)
    if program.find_all("check box", "Задать условие:", page, True):
        raise Failure("the mailing editor offers send conditions with a gateway active")
    log("SMSC active: no send conditions offered")

    send = program.find("push button", "Отправить сообщение", page, timeout=30)
    program.click(send)
    program.answer_message_box("Да")
    box = wait_until(lambda: program.find_all(
        None, lambda n: n and "успешных отправок (запланированных):" in normalized(n), None, True),
        120, "the result box")
    sent = int(normalized(box[0].name).split(":")[-1].split()[0])
    if sent != recipients:
        raise Failure("%d of %d recipients went out" % (sent, recipients))
    program.answer_message_box("Отчеты")

    reports = program.find("filler", "Отчеты", main, timeout=30)
    wait_until(lambda: len([c for c in program.find_all("table cell", None, reports, True)
                            if normalized(c.name).startswith("+")]) == sent, 60,
               "the report to list %d messages sent at once" % sent)
    if tab_on_screen(program, reports, "Запланированные к отправке"):
        raise Failure("the scheduled page is offered with a gateway active")
    from_server = program.find("check box", "Запросить данные с сервера", reports)
    if program.is_checked(from_server):
        raise Failure("'Запросить данные с сервера' stays checked with a gateway active")
    log("report: %d messages sent through SMSC, no scheduled page" % sent)

    choose_centre(program, main, "Vestrel")  # the "Настройки" menu opens that section
    balance_shown(program, main, "СМС")
    program.click(program.find("push button", "Отчеты", main))
    reports = program.find("filler", "Отчеты", main, timeout=30)
    wait_until(lambda: tab_on_screen(program, reports, "Запланированные к отправке"), 20,
               "the scheduled page to come back")
    program.click(program.find("page tab", "Запланированные к отправке", reports))
    wait_until(lambda: program.is_checked(
        program.find("check box", "Запросить данные с сервера", reports, showing=False)), 20,
        "'Запросить данные с сервера' to be checked again")
    log("back on the maker's service: scheduled page and server download offered again")

    if program.terminate() != 0:
        raise Failure("the program did not end cleanly after SIGTERM")

    vendor, gateway = [], []
    for url, fields in proxy.requests():
        (vendor if "/program/vestrel/" in url else gateway).append((url, fields))
    for url, fields in vendor:
        script = urllib.parse.urlsplit(url).path.rsplit("/", 1)[-1]
        for name, value in (("login", VENDOR_LOGIN), ("passwd", VENDOR_PASSWORD)):
            if name in fields and fields[name] != value:
                raise Failure("%s carried %s=%r" % (script, name, fields[name]))
    if not vendor:
        raise Failure("no request to the maker's scripts went through the proxy")
    gateway_sends = [f for u, f in gateway if urllib.parse.urlsplit(u).path.endswith("/send.php")]
    if len(gateway_sends) != recipients or any(f.get("login") != GATEWAY_LOGIN or
                                               f.get("psw") != GATEWAY_PASSWORD
                                               for f in gateway_sends):
        raise Failure("the gateway got %d sends with its account" % len(gateway_sends))
    log("proxy: %d requests to the maker's scripts, all as %r; %d to the gateway"
        % (len(vendor), VENDOR_LOGIN, len(gateway)))
