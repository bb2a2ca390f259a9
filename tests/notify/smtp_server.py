"""A real SMTP server for the mail tests (aiosmtpd), run with Debian's own python3.

Listens on 127.0.0.1 on a free port and prints "PORT <n>" on its first line. Every accepted
message is written to the folder as <n>.eml (the bytes received) with <n>.json beside it
(envelope sender, recipients, the login used and whether the channel was encrypted).

Options choose the server's behaviour:
  --user U --password P   accept AUTH LOGIN/PLAIN with this login (any other fails with 535)
  --plain-only            offer AUTH PLAIN only
  --auth-in-clear         offer AUTH without TLS
  --starttls CERT KEY     offer STARTTLS with this certificate
  --implicit-tls CERT KEY the connection is TLS from the start (like port 465)
  --refuse-rcpt           answer 550 to every RCPT TO
  --refuse-message        answer 554 to the message text
  --silent-after-mail     stop answering after MAIL FROM
  --drop-after-mail       close the connection on MAIL FROM
"""
import argparse
import asyncio
import json
import logging
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult


class Handler:
    def __init__(self, args):
        self.args = args
        self.count = 0

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if self.args.drop_after_mail:
            server.transport.close()
            return "421 closing"
        if self.args.silent_after_mail:
            await asyncio.sleep(3600)
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.args.refuse_rcpt:
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.args.refuse_message:
            return "554 5.6.0 Message refused"
        self.count += 1
        base = os.path.join(self.args.folder, str(self.count))
        with open(base + ".eml.part", "wb") as f:
            f.write(envelope.original_content)
        login = session.auth_data.decode() if isinstance(session.auth_data, bytes) else None
        with open(base + ".json", "w") as f:
            json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos, "login": login,
                       "tls": session.ssl is not None}, f)
        os.rename(base + ".eml.part", base + ".eml")
        return "250 OK queued"


def authenticator(args):
    def check(server, session, envelope, mechanism, auth_data):
        ok = (auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        return AuthResult(success=ok, handled=False, auth_data=auth_data.login if ok else None)
    return check


def tls_context(cert, key):
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--plain-only", action="store_true")
    parser.add_argument("--auth-in-clear", action="store_true")
    parser.add_argument("--starttls", nargs=2)
    parser.add_argument("--implicit-tls", nargs=2)
    parser.add_argument("--refuse-rcpt", action="store_true")
    parser.add_argument("--refuse-message", action="store_true")
    parser.add_argument("--silent-after-mail", action="store_true")
    parser.add_argument("--drop-after-mail", action="store_true")
    args = parser.parse_args()
    # Refused handshakes and deprecation notes are expected here; the tests check outcomes.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    handler = Handler(args)
    in_clear = args.auth_in_clear or bool(args.implicit_tls)
    kwargs = {"hostname": "calidora-test", "auth_require_tls": not in_clear}
    if args.user:
        kwargs["authenticator"] = authenticator(args)
    if args.plain_only:
        kwargs["auth_exclude_mechanism"] = ["LOGIN"]
    if args.starttls:
        kwargs["tls_context"] = tls_context(*args.starttls)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(handler, loop=loop, **kwargs), "127.0.0.1", 0,
        ssl=tls_context(*args.implicit_tls) if args.implicit_tls else None)
    print("PORT", server.sockets[0].getsockname()[1], flush=True)
    # End with the test: stdin closes when the test's QProcess goes.
    await loop.run_in_executor(None, sys.stdin.read)
    server.close()


if __name__ == "__main__":
    asyncio.run(main())
