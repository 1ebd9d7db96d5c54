#!/usr/bin/env python3
"""A scripted HTTPS service on 127.0.0.1 for the web-service tests.

    loopback_https.py [--wine] [--limit SECONDS] -- COMMAND [ARGS...]

Makes a throwaway certificate authority and server certificates with openssl in a
temporary folder, listens on loopback only, runs COMMAND with the addresses in its
environment, then stops everything, removes the folder and exits with COMMAND's exit
code. --wine hands file names to COMMAND as Windows paths (drive Z:). COMMAND is
killed after --limit seconds (default 120).

Environment given to COMMAND:
    PXLIB_TRANSLATE_HOST, PXLIB_SUMMARY_HOST   127.0.0.1:<port of the main listener>
    PXLIB_CA_BUNDLE, PX_TEST_CA_BUNDLE         the test authority
    PX_TEST_UNTRUSTED_CA                       an authority that signed none of the certificates
    PX_TEST_HTTPS_PORT                         main listener (certificate for 127.0.0.1)
    PX_TEST_WRONG_NAME_PORT                    certificate from the test authority for another name
    PX_TEST_PLAIN_PORT                         plain HTTP, no TLS
    PX_TEST_LATE_TLS_PORT                      the main certificate, but the TLS handshake
                                               starts only after LATE_TLS_HOLD seconds,
                                               unless the client hangs up first
    PX_TEST_CLOSED_PORT                        a port nobody listens on

Every request to a listener is recorded, except the control requests below; each is
answered by the answer named in the path ("/answer/NAME"), by the answer chosen with
"/_answer?name=NAME" (until another is chosen; an empty name goes back to the
defaults), or by the path's default ("/translate_a/single": "translation", "/openai":
"summary", "/echo": the request body, "/pair": the request body once a second
"/pair" request has arrived).

Control requests on the main listener:
    /_answer?name=NAME   answers "ok"
    /_last               {"count": N, "request": {line, method, target, path, query,
                          headers: [[name, value]...], body_hex, listener} or null}
"""

import argparse
import json
import os
import select
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import urllib.parse

SOCKET_TIMEOUT = 10.0  # seconds a connection may stay silent
SLOW_ANSWER_HOLD = 10.0  # seconds the slow answer holds a connection at most
LATE_TLS_HOLD = 5.0  # seconds the late listener keeps silent before its handshake
MAX_BODY = 4 << 20
CAP = 1 << 20

ANSWERS = {
    "plain": (200, b"plain answer"),
    "translation": None,  # names the target language: "Bonjour le monde [tl]"
    "sentences": (
        200,
        b'[[["Bonjour. ","Hello. ",null,null,10],["Comment allez-vous ?","How are you?",null,null,10]],null,"en"]',
    ),
    "summary": (200, '{"id":7,"message":"Résumé: 要約です"}'.encode()),
    "error-page": (500, b"<html><body>Internal Server Error</body></html>"),
    "not-json": (200, b"this is not json"),
    "empty": (200, b""),
    "zero-byte": (200, b'{"message":"before"}\x00after'),
    "at-cap": (200, b"a" * CAP),
    "over-cap": (200, b"a" * (CAP + 1)),
    "redirect": (302, b"moved"),
    # Behaviours rather than bodies:
    "slow": None,
    "drop": None,
}

PATH_DEFAULTS = {"/translate_a/single": "translation", "/openai": "summary"}


class Service:
    def __init__(self):
        self.lock = threading.Lock()
        self.records = []
        self.chosen = ""
        self.pair = threading.Barrier(2, timeout=5)
        self.https_port = 0

    def record(self, request):
        with self.lock:
            self.records.append(request)

    def last(self):
        with self.lock:
            return {"count": len(self.records), "request": self.records[-1] if self.records else None}

    def answer_name(self, path):
        if path.startswith("/answer/"):
            return path[len("/answer/"):]
        with self.lock:
            if self.chosen:
                return self.chosen
        return PATH_DEFAULTS.get(path, "")


def read_request(stream):
    """Reads one request; returns a record or None when the client sent none."""
    line = stream.readline(1 << 16)
    if not line:
        return None
    request_line = line.decode("latin-1").rstrip("\r\n")
    method, target, _version = request_line.split(" ", 2)
    headers = []
    while True:
        line = stream.readline(1 << 16).decode("latin-1")
        if line in ("\r\n", "\n", ""):
            break
        name, _, value = line.rstrip("\r\n").partition(":")
        headers.append([name, value.lstrip(" ")])
    return {"line": request_line, "method": method, "target": target, "headers": headers}


def header(request, name):
    for key, value in request["headers"]:
        if key.lower() == name.lower():
            return value
    return None


def send(conn, status, body, extra=b""):
    reason = {200: b"OK", 302: b"Found", 404: b"Not Found", 500: b"Internal Server Error"}[status]
    head = b"HTTP/1.1 %d %s\r\nContent-Length: %d\r\nConnection: close\r\n%s\r\n" % (status, reason, len(body), extra)
    conn.sendall(head + body)


def hold_until_closed(conn):
    """Keeps the connection silent until the client gives up, at most SLOW_ANSWER_HOLD."""
    select.select([conn], [], [], SLOW_ANSWER_HOLD)


def serve(service, conn, listener):
    stream = conn.makefile("rb")
    request = read_request(stream)
    if request is None:
        return
    if (header(request, "Expect") or "").lower() == "100-continue":
        conn.sendall(b"HTTP/1.1 100 Continue\r\n\r\n")
    length = min(int(header(request, "Content-Length") or 0), MAX_BODY)
    body = stream.read(length) if length else b""
    split = urllib.parse.urlsplit(request["target"])
    request.update(path=split.path, query=split.query, body_hex=body.hex(), listener=listener)

    if split.path == "/_answer":
        with service.lock:
            service.chosen = urllib.parse.parse_qs(split.query).get("name", [""])[0]
        return send(conn, 200, b"ok")
    if split.path == "/_last":
        return send(conn, 200, json.dumps(service.last()).encode())

    service.record(request)
    if split.path == "/echo":
        return send(conn, 200, body)
    if split.path == "/pair":
        service.pair.wait()
        return send(conn, 200, body)
    name = service.answer_name(split.path)
    if name not in ANSWERS:
        return send(conn, 404, b"not found")
    if name == "slow":
        return hold_until_closed(conn)
    if name == "drop":
        return
    if name == "redirect":
        location = b"Location: https://127.0.0.1:%d/answer/plain\r\n" % service.https_port
        return send(conn, 302, ANSWERS[name][1], location)
    if name == "translation":
        language = urllib.parse.parse_qs(split.query).get("tl", ["?"])[0]
        sentence = json.dumps(["Bonjour le monde [%s]" % language, "hello world", None, None, 10])
        return send(conn, 200, ('[[%s],null,"en"]' % sentence).encode())
    status, answer = ANSWERS[name]
    return send(conn, status, answer)


def client_hung_up(raw, seconds):
    """True when the client closes its side within `seconds`, its greeting unread."""
    poll = select.poll()
    poll.register(raw, select.POLLRDHUP)
    return bool(poll.poll(seconds * 1000))


def handle(service, raw, context, listener):
    try:
        if listener == "late-tls" and client_hung_up(raw, LATE_TLS_HOLD):
            return
        raw.settimeout(SOCKET_TIMEOUT)
        conn = context.wrap_socket(raw, server_side=True) if context else raw
        try:
            serve(service, conn, listener)
        finally:
            conn.close()
    except (OSError, ValueError, threading.BrokenBarrierError):
        pass  # a client that refused the certificate, gave up or sent garbage
    finally:
        raw.close()


def listen(service, context, listener):
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.bind(("127.0.0.1", 0))
    sock.listen(16)

    def accept_loop():
        while True:
            try:
                raw, _ = sock.accept()
            except OSError:
                return
            threading.Thread(target=handle, args=(service, raw, context, listener), daemon=True).start()

    threading.Thread(target=accept_loop, daemon=True).start()
    return sock


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_authority(folder, name):
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key", "-out", name + ".pem",
            "-days", "2", "-subj", "/CN=Pointcraft " + name, "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=folder)


def make_server_certificate(folder, name, alt_names):
    with open(os.path.join(folder, name + ".ext"), "w") as ext:
        ext.write("subjectAltName=%s\nbasicConstraints=CA:FALSE\n"
                  "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n" % alt_names)
    openssl("req", "-new", "-key", "server.key", "-out", name + ".csr", "-subj", "/CN=" + name, cwd=folder)
    openssl("x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
            "-out", name + ".pem", "-days", "2", "-extfile", name + ".ext", cwd=folder)


def tls_context(folder, name):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, name + ".pem"), os.path.join(folder, "server.key"))
    return context


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("--limit", type=float, default=120.0)
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="px-https-") as folder:
        make_authority(folder, "ca")
        make_authority(folder, "untrusted")
        openssl("genrsa", "-out", "server.key", "2048", cwd=folder)
        make_server_certificate(folder, "localhost", "IP:127.0.0.1,DNS:localhost,DNS:127.0.0.1")
        make_server_certificate(folder, "wrong-name.invalid", "DNS:wrong-name.invalid")

        service = Service()
        main_listener = listen(service, tls_context(folder, "localhost"), "https")
        wrong_name = listen(service, tls_context(folder, "wrong-name.invalid"), "wrong-name")
        plain = listen(service, None, "plain")
        late_tls = listen(service, tls_context(folder, "localhost"), "late-tls")
        closed = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        closed.bind(("127.0.0.1", 0))  # bound, never listening: connections are refused
        service.https_port = main_listener.getsockname()[1]

        def path(name):
            full = os.path.join(folder, name)
            return "Z:" + full.replace("/", "\\") if args.wine else full

        host = "127.0.0.1:%d" % service.https_port
        env = dict(os.environ,
                   PXLIB_TRANSLATE_HOST=host, PXLIB_SUMMARY_HOST=host,
                   PXLIB_CA_BUNDLE=path("ca.pem"), PX_TEST_CA_BUNDLE=path("ca.pem"),
                   PX_TEST_UNTRUSTED_CA=path("untrusted.pem"),
                   PX_TEST_HTTPS_PORT=str(service.https_port),
                   PX_TEST_WRONG_NAME_PORT=str(wrong_name.getsockname()[1]),
                   PX_TEST_PLAIN_PORT=str(plain.getsockname()[1]),
                   PX_TEST_LATE_TLS_PORT=str(late_tls.getsockname()[1]),
                   PX_TEST_CLOSED_PORT=str(closed.getsockname()[1]))
        for name in ("PXLIB_SUMMARY_PATH", "PXLIB_SUMMARY_TOKEN", "PXLIB_HTTP_CONNECT_TIMEOUT_MS", "PXLIB_HTTP_TIMEOUT_MS"):
            env.pop(name, None)
        child = subprocess.Popen(args.command, env=env)
        try:
            code = child.wait(timeout=args.limit)
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()
            print("loopback_https: %s ran longer than %gs" % (args.command[0], args.limit), file=sys.stderr)
            code = 1
        for sock in (main_listener, wrong_name, plain, late_tls, closed):
            sock.close()
    return code


if __name__ == "__main__":
    sys.exit(main())
