#!/usr/bin/python3
# An SMTP server on 127.0.0.1 for the tests, on a free port it prints on its first line. Every
# message received is kept in the folder given as NNN.eml (as it came) and NNN.json (the envelope,
# the headers decoded and every part of the message with its bytes in base64), read back by
# Python's own mail parser. With --utilizador and --palavra the server asks for that login and
# refuses any other; with --tls CERTIFICADO it offers STARTTLS with that certificate and key.
import argparse
import base64
import email
import json
import os
import socket
import ssl
import time
import warnings
from email import policy

warnings.filterwarnings("ignore")  # AUTH without TLS is what the tests want

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

p = argparse.ArgumentParser()
p.add_argument("caixa")
p.add_argument("--utilizador")
p.add_argument("--palavra")
p.add_argument("--tls")
a = p.parse_args()


class Caixa:
    recebidas = 0

    async def handle_DATA(self, server, session, envelope):
        Caixa.recebidas += 1
        base = os.path.join(a.caixa, "%03d" % Caixa.recebidas)
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        msg = email.message_from_bytes(envelope.original_content or envelope.content, policy=policy.default)
        partes = []
        for parte in (msg.iter_parts() if msg.is_multipart() else [msg]):
            partes.append({
                "tipo": parte.get_content_type(),
                "charset": parte.get_content_charset(),
                "codificacao": parte.get("Content-Transfer-Encoding", ""),
                "disposicao": str(parte.get("Content-Disposition", "")),
                "nome": parte.get_filename(),
                "dados": base64.b64encode(parte.get_payload(decode=True) or b"").decode(),
            })
        info = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "autenticado": bool(session.authenticated),
            "from": str(msg["From"]),
            "to": str(msg["To"]),
            "subject": str(msg["Subject"]),
            "date": str(msg["Date"]),
            "partes": partes,
        }
        with open(base + ".tmp", "w", encoding="utf-8") as f:
            json.dump(info, f, ensure_ascii=False)
        os.rename(base + ".tmp", base + ".json")
        return "250 OK"


def autenticar(server, session, envelope, mechanism, auth_data):
    if (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == a.utilizador
            and auth_data.password.decode() == a.palavra):
        return AuthResult(success=True)
    return AuthResult(success=False, handled=False)


s = socket.socket()
s.bind(("127.0.0.1", 0))
porta = s.getsockname()[1]
s.close()
opcoes = {}
if a.utilizador:
    opcoes = dict(authenticator=autenticar, auth_require_tls=False, auth_required=True)
if a.tls:
    contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    contexto.load_cert_chain(a.tls)
    opcoes["tls_context"] = contexto
servidor = Controller(Caixa(), hostname="127.0.0.1", port=porta, **opcoes)
servidor.start()
print(porta, flush=True)
while True:
    time.sleep(3600)
