#!/usr/bin/env python3
"""A real FTP server on 127.0.0.1 for the upload tests (pyftpdlib).

Prints "PORT <n>" once it listens, logs every command it receives (the password of
PASS left out) to --log, and stops when its standard input closes.

With --certificates FOLDER alone it only makes the test certificates (ca.pem, server.pem,
server.key) in FOLDER, for the TLS server of the tests (vsftpd).
"""
import argparse
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def make_certificates(folder):
    """A CA and a server certificate for 127.0.0.1 signed by it; returns (cert, key)."""
    from OpenSSL import crypto

    def certificate(serial, name, issuer, issuer_key, extensions):
        key = crypto.PKey()
        key.generate_key(crypto.TYPE_RSA, 2048)
        cert = crypto.X509()
        cert.set_version(2)
        cert.set_serial_number(serial)
        cert.get_subject().CN = name
        cert.gmtime_adj_notBefore(-3600)
        cert.gmtime_adj_notAfter(86400)
        cert.set_issuer(issuer.get_subject() if issuer else cert.get_subject())
        cert.set_pubkey(key)
        cert.add_extensions([crypto.X509Extension(*e) for e in extensions])
        cert.sign(issuer_key or key, "sha256")
        return cert, key

    ca, ca_key = certificate(1, "Upload Test CA", None, None,
                             [(b"basicConstraints", True, b"CA:TRUE"),
                              (b"keyUsage", True, b"keyCertSign, cRLSign")])
    server, server_key = certificate(2, "127.0.0.1", ca, ca_key,
                                     [(b"subjectAltName", False, b"IP:127.0.0.1"),
                                      (b"extendedKeyUsage", False, b"serverAuth")])
    with open(os.path.join(folder, "ca.pem"), "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, ca))
    cert = os.path.join(folder, "server.pem")
    key = os.path.join(folder, "server.key")
    with open(cert, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, server))
    with open(key, "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, server_key))
    return cert, key


def full_disk_filesystem(limit):
    """A file system whose files take at most limit bytes, then fail as a full disk does."""
    import errno
    from pyftpdlib.filesystems import AbstractedFS

    class Limited:
        def __init__(self, file):
            self._file = file
            self._written = 0

        def write(self, data):
            room = limit - self._written
            if len(data) > room:
                self._file.write(data[:max(room, 0)])
                self._written = limit
                raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))
            self._written += len(data)
            return self._file.write(data)

        def __getattr__(self, name):
            return getattr(self._file, name)

    class FullDisk(AbstractedFS):
        def open(self, filename, mode):
            file = super().open(filename, mode)
            return Limited(file) if ("w" in mode or "a" in mode) else file

    return FullDisk


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--certificates":
        make_certificates(sys.argv[2])
        return
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", default="webmaster")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--perm", default="elradfmw")
    parser.add_argument("--log", required=True)
    parser.add_argument("--full-after", type=int, default=0, help="bytes a stored file takes before the disk is full")
    args = parser.parse_args()

    log = open(args.log, "a", buffering=1)

    class LoggingHandler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            shown = "PASS ****" if cmd == "PASS" else line
            log.write(shown + "\n")
            return super().pre_process_command(line, cmd, arg)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm=args.perm)
    LoggingHandler.authorizer = authorizer
    LoggingHandler.passive_ports = None
    if args.full_after:
        LoggingHandler.abstracted_fs = full_disk_filesystem(args.full_after)

    server = FTPServer(("127.0.0.1", 0), LoggingHandler)
    print("PORT %d" % server.address[1], flush=True)

    def stop_on_eof():
        sys.stdin.read()
        server.close_all()
        os._exit(0)

    threading.Thread(target=stop_on_eof, daemon=True).start()
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
