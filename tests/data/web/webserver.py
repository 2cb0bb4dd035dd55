#!/usr/bin/env python3
"""A small web server for the Open From Web tests, on loopback.

Prints its port on the first line of standard output, then serves until it is killed.
Every request's path and headers are appended as one JSON line to the log file named
by the first argument, so a test can see what reached the server.
"""
import gzip
import json
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LOG = sys.argv[1]
LOCK = threading.Lock()

PAGES = {
    "/page.html": (200, "text/html; charset=utf-8",
                   "<!DOCTYPE html>\n<html lang=\"en\">\n<head><title>Fetched</title></head>\n"
                   "<body><p>Caf\u00e9 fetched</p></body>\n</html>\n".encode("utf-8")),
    "/fragment.html": (200, "text/html", b"<p>No html tag here</p>\nSecond line\n"),
    "/latin.html": (200, "text/html; charset=iso-8859-1",
                    "<html><body><p>Caf\u00e9</p></body></html>\n".encode("latin-1")),
    # Two addresses that differ only in the trailing "/" name two different pages.
    "/download": (200, "text/html; charset=utf-8", b"<html><body>the download page</body></html>\n"),
    "/download/": (200, "text/html; charset=utf-8", b"<html><body>the download folder</body></html>\n"),
    "/forbidden.html": (403, "text/html", b"<html><body>no</body></html>\n"),
    "/broken.html": (500, "text/html", b"<html><body>oops</body></html>\n"),
    "/missing.html": (404, "text/html", b"<html><body>The page you asked for is not here.</body></html>\n"),
    "/empty.html": (200, "text/html", b""),
}


BOMB = []


def bomb():
    """16 MiB of blanks packed into some 16 KiB: far more out than in. Made when first asked for."""
    with LOCK:
        if not BOMB:
            BOMB.append(gzip.compress(b"<html>" + b" " * (16 * 1024 * 1024), 9))
        return BOMB[0]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self):
        with LOCK, open(LOG, "a", encoding="utf-8") as log:
            log.write(json.dumps({"path": self.path, "headers": dict(self.headers.items())}) + "\n")

    def send(self, status, content_type, body, extra=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        self.record()
        path = self.path
        if path.startswith("http://"):
            path = "/" + path.split("/", 3)[3]
        if path in PAGES:
            self.send(*PAGES[path])
        elif path == "/loop.html":
            self.send(302, "text/html", b"", [("Location", "/loop.html")])
        elif path == "/to-page.html":
            self.send(301, "text/html", b"", [("Location", "/page.html")])
        elif path.startswith("/big/"):
            size = int(path.split("/")[2].split(".")[0])
            self.send(200, "text/html", b"<html>" + b"x" * size)
        elif path == "/bomb.html":
            self.send(200, "text/html", bomb(), [("Content-Encoding", "gzip")])
        elif path == "/broken-gzip.html":
            self.send(200, "text/html", b"\x1f\x8b\x08\x00not gzip at all", [("Content-Encoding", "gzip")])
        elif path == "/silent.html":
            # Takes the request and never answers.
            threading.Event().wait(600)
        else:
            self.send(404, "text/html", b"")


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
