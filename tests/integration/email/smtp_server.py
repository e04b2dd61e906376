#!/usr/bin/python3
"""An SMTP server for the e-mail sender's integration tests, on 127.0.0.1 only.

TLS from the first byte (--mode implicit), STARTTLS required (--mode starttls) or no TLS at
all (--mode plain, which offers no STARTTLS) with the given certificate, at most TLS 1.1 with
--old-tls; AUTH PLAIN/LOGIN required with one user and password; RCPT TO of the --reject
addresses answered 550, of the --busy addresses 451; with --letters-per-connection N, MAIL FROM
after N letters on one connection answered 421 (the client is to come back on a new one).
Every letter taken is written to --out as
NNNN.eml (the bytes received) and NNNN.json (the envelope and what Python's e-mail parser reads
from it); every connection adds a line to --out/connections. Prints the port on the first line
of its output and serves until it is terminated.
"""
import argparse
import asyncio
import email
import email.policy
import json
import os
import ssl
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Handler:
    def __init__(self, out, reject, busy, per_connection):
        self.out = out
        self.reject = {a.lower() for a in reject}
        self.busy = {a.lower() for a in busy}
        self.per_connection = per_connection
        self.count = 0

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if self.per_connection and getattr(session, 'letters', 0) >= self.per_connection:
            return '421 4.7.0 Too many messages on this connection, come back later'
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return '250 OK'

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.reject:
            return '550 5.1.1 <%s>: Recipient address rejected' % address
        if address.lower() in self.busy:
            return '451 4.3.0 <%s>: Try again later' % address
        envelope.rcpt_tos.append(address)
        return '250 2.1.5 OK'

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        session.letters = getattr(session, 'letters', 0) + 1
        base = os.path.join(self.out, '%04d' % self.count)
        raw = envelope.content
        with open(base + '.eml', 'wb') as f:
            f.write(raw)
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        def box(header):
            h = msg[header]
            if h is None:
                return None
            a = h.addresses[0]
            return {'name': a.display_name, 'address': a.addr_spec}
        record = {
            'mail_from': envelope.mail_from,
            'rcpt_tos': envelope.rcpt_tos,
            'auth': getattr(session, 'auth_data', None),
            'header_names': list(msg.keys()),
            'subject': str(msg['subject']),
            'from': box('from'),
            'to': box('to'),
            'reply_to': box('reply-to'),
            'message_id': str(msg['message-id']),
            'date': str(msg['date']),
            'content_type': msg.get_content_type(),
            'charset': msg.get_content_charset(),
            'transfer_encoding': str(msg['content-transfer-encoding']),
            'body': msg.get_content(),
            'defects': [str(d) for d in msg.defects] +
                       [str(d) for k in msg.keys() for d in msg[k].defects],
            'bare_line_feeds': raw.replace(b'\r\n', b'').count(b'\n'),
        }
        with open(base + '.json', 'w', encoding='utf-8') as f:
            json.dump(record, f, ensure_ascii=False)
        return '250 2.0.0 Message accepted'


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--cert', required=True)
    ap.add_argument('--key', required=True)
    ap.add_argument('--mode', choices=['implicit', 'starttls', 'plain'], default='implicit')
    ap.add_argument('--user', required=True)
    ap.add_argument('--password', required=True)
    ap.add_argument('--reject', action='append', default=[])
    ap.add_argument('--busy', action='append', default=[])
    ap.add_argument('--old-tls', action='store_true')
    ap.add_argument('--letters-per-connection', type=int, default=0)
    ap.add_argument('--out', required=True)
    a = ap.parse_args()

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(a.cert, a.key)
    if a.old_tls:
        context.set_ciphers('DEFAULT:@SECLEVEL=0')
        with warnings.catch_warnings():
            warnings.simplefilter('ignore', DeprecationWarning)
            context.minimum_version = ssl.TLSVersion.TLSv1
            context.maximum_version = ssl.TLSVersion.TLSv1_1
    handler = Handler(a.out, a.reject, a.busy, a.letters_per_connection)

    def authenticator(server, session, envelope, mechanism, data):
        ok = (isinstance(data, LoginPassword) and data.login == a.user.encode() and
              data.password == a.password.encode())
        if not ok:
            return AuthResult(success=False, handled=False)  # aiosmtpd then answers 535
        return AuthResult(success=True, auth_data=data.login.decode())

    def factory():
        with open(os.path.join(a.out, 'connections'), 'a') as f:
            f.write('1\n')
        if a.mode == 'implicit':
            return SMTP(handler, hostname='mail.test', authenticator=authenticator,
                        auth_required=True, auth_require_tls=False)
        if a.mode == 'plain':
            return SMTP(handler, hostname='mail.test', authenticator=authenticator,
                        auth_required=True, auth_require_tls=False)
        return SMTP(handler, hostname='mail.test', tls_context=context, require_starttls=True,
                    authenticator=authenticator, auth_required=True, auth_require_tls=True)

    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(loop.create_server(
        factory, '127.0.0.1', 0, ssl=context if a.mode == 'implicit' else None))
    print(server.sockets[0].getsockname()[1], flush=True)
    loop.run_forever()


if __name__ == '__main__':
    main()
