#!/usr/bin/env python3
"""A small HTTP proxy for the Open From Web tests, on loopback.

Arguments: log file, user, password. Prints its port on the first line of standard
output. A request without the right Proxy-Authorization gets 407; an accepted one is
passed to the origin server without the proxy's credentials. Every request's headers are
appended to the log file as one JSON line.
"""
import base64
import json
import sys
import urllib.request
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LOG, USER, PASSWORD = sys.argv[1], sys.argv[2], sys.argv[3]
EXPECTED = "Basic " + base64.b64encode(f"{USER}:{PASSWORD}".encode()).decode()
DIRECT = urllib.request.build_opener(urllib.request.ProxyHandler({}))


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        with open(LOG, "a", encoding="utf-8") as log:
            log.write(json.dumps({"path": self.path, "headers": dict(self.headers.items())}) + "\n")
        if self.headers.get("Proxy-Authorization") != EXPECTED:
            body = b"proxy login needed"
            self.send_response(407)
            self.send_header("Proxy-Authenticate", 'Basic realm="test proxy"')
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        headers = {k: v for k, v in self.headers.items()
                   if k.lower() not in ("proxy-authorization", "proxy-connection", "connection", "host")}
        request = urllib.request.Request(self.path, headers=headers)
        try:
            with DIRECT.open(request, timeout=30) as answer:
                status, reason, body = answer.status, answer.reason, answer.read()
                content_type = answer.headers.get("Content-Type", "text/html")
        except urllib.error.HTTPError as error:
            status, reason, body = error.code, error.reason, error.read()
            content_type = error.headers.get("Content-Type", "text/html")
        self.send_response(status, reason)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
