#!/usr/bin/python3
# An FTP server on 127.0.0.1 for the tests, on a free port it prints on its first line.
# Users: "agencia"/"segredo" may write anywhere under the root; "leitor"/"leitor" may only read.
# --parar-depois N: the server stops reading an upload after N bytes (a stalled transfer).
# --tls CERTIFICADO: the server offers TLS (AUTH TLS) with that certificate and key.
import argparse
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

p = argparse.ArgumentParser()
p.add_argument("raiz")
p.add_argument("--parar-depois", type=int, default=0)
p.add_argument("--tls")
a = p.parse_args()

autorizador = DummyAuthorizer()
autorizador.add_user("agencia", "segredo", a.raiz, perm="elradfmwMT")
autorizador.add_user("leitor", "leitor", a.raiz, perm="elr")


class DadosParados(TLS_DTPHandler if a.tls else DTPHandler):
    def handle_read(self):
        if a.parar_depois and self.tot_bytes_received >= a.parar_depois:
            self.ioloop.unregister(self._fileno)  # never read again: the client's sends pile up
            return
        super().handle_read()

    handle_read_event = handle_read


class Sessao(TLS_FTPHandler if a.tls else FTPHandler):
    authorizer = autorizador
    certfile = a.tls
    dtp_handler = DadosParados
    passive_ports = None


servidor = FTPServer(("127.0.0.1", 0), Sessao)
print(servidor.address[1], flush=True)
servidor.serve_forever(handle_exit=True)
