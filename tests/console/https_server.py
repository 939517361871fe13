#!/usr/bin/env python3
"""The HTTPS server of the console tests, on 127.0.0.1 only.

Usage: https_server.py FOLDER

Makes a certificate for 127.0.0.1 in FOLDER (cert.pem, key.pem) with openssl, listens on a free port
and prints that port on one line. A request for /PATH is answered from the file FOLDER/www/PATH, with
status 404 when there is none. FOLDER/www/PATH.meta may hold the lines "status N", "type TEXT"
(the Content-Type; none when TEXT is empty), "location URL" (a Location header, for a redirect) and
"trickle": after the body, one more byte every 0.2 s, for as long as the client stays. Every
requested path is appended to FOLDER/requests.log before the answer.
"""

import http.server
import os
import ssl
import subprocess
import sys
import time


def make_certificate(folder):
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
         "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
         "-keyout", os.path.join(folder, "key.pem"), "-out", os.path.join(folder, "cert.pem")],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def read_meta(path):
    meta = {"status": 200, "type": "text/plain", "location": "", "trickle": False}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as lines:
            for line in lines:
                key, _, value = line.rstrip("\n").partition(" ")
                if key == "status":
                    meta["status"] = int(value)
                elif key == "type":
                    meta["type"] = value
                elif key == "location":
                    meta["location"] = value
                elif key == "trickle":
                    meta["trickle"] = True
    return meta


class Handler(http.server.BaseHTTPRequestHandler):
    folder = ""

    def do_GET(self):
        with open(os.path.join(self.folder, "requests.log"), "a", encoding="utf-8") as log:
            log.write(self.path + "\n")
        page = os.path.join(self.folder, "www", self.path.lstrip("/"))
        meta = read_meta(page + ".meta")
        if ".." in self.path or not os.path.isfile(page):
            meta["status"], body = 404, b"no such page"
        else:
            with open(page, "rb") as content:
                body = content.read()
        self.send_response(meta["status"])
        if meta["type"]:
            self.send_header("Content-Type", meta["type"])
        if meta["location"]:
            self.send_header("Location", meta["location"])
        # A trickled body never reaches its announced length.
        self.send_header("Content-Length", str(len(body) + (1000000 if meta["trickle"] else 0)))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()
        deadline = time.monotonic() + 120
        while meta["trickle"] and time.monotonic() < deadline:
            time.sleep(0.2)
            try:
                self.wfile.write(b"x")
                self.wfile.flush()
            except OSError:
                return

    def log_message(self, format, *args):
        pass


def main():
    folder = sys.argv[1]
    make_certificate(folder)
    Handler.folder = folder
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem"))
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
