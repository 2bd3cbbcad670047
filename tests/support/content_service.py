#!/usr/bin/env python3
"""A stand-in for the online content service, for tests on 127.0.0.1.

Serves category lists, content lists, content files (zip archives), thumbnails
(PNG) and takes print logs below /kw-contents/dlc/v10/vrnsvc/. Prints
"PORT <n>" once it listens on an ephemeral port, appends one JSON line per
request to --log (method, request line, headers, the body's JSON when it has
one) and follows cues from --cues: a JSON list of objects whose "match" is a
substring of the request target; the first that matches decides the reply:

  status     HTTP status (default 200)
  body       reply text ("{origin}" becomes http(s)://127.0.0.1:<port>)
  json       reply object, sent as JSON (placeholders as for body)
  delay      seconds to wait before replying
  stall      true: never reply (until the server stops)
  chunked    list of texts sent as chunks of a chunked body
  redirect   target for a 302 (placeholders as for body)
  file       path of a file whose bytes are the reply

--tls-cert and --tls-key serve HTTPS instead of HTTP.
"""
import argparse
import io
import json
import signal
import ssl
import struct
import sys
import threading
import time
import zipfile
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

BASE = "/kw-contents/dlc/v10/vrnsvc/"
STOP = threading.Event()
LOG_LOCK = threading.Lock()


def png(width=2, height=2):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + b"\xff\x00\x00" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def label_archive(content_id):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr("content.txt", "label %s\n" % content_id)
    return out.getvalue()


def category_list(origin, query):
    return {"errorCode": "0", "list": [
        {"categoryId": "cat%d" % n, "categoryName": "category%d" % n, "displayName": "Category %d" % n,
         "thumbnailUrl": "%s%sthumbnail?id=cat%d" % (origin, BASE, n), "releaseDate": "2026-01-0%d" % n}
        for n in (1, 2, 3)]}


def content_list(origin, query):
    category = query.get("categoryId", [""])[0]
    return {"errorCode": "0", "list": [
        {"contentId": "%s-c%d" % (category, n), "displayName": "Content %d" % n,
         "thumbnailUrl": "%s%sthumbnail?id=%s-c%d" % (origin, BASE, category, n), "version": "1",
         "releaseDate": "2026-02-0%d" % n}
        for n in (1, 2, 3)]}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    cues = []
    log_path = None
    origin = ""

    def log_message(self, *args):
        pass

    def handle_one(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        try:
            parsed = json.loads(body) if body else None
        except ValueError:
            parsed = None
        if self.log_path:
            entry = {"method": self.command, "target": self.path, "line": self.requestline,
                     "headers": {k: v for k, v in self.headers.items()}, "json": parsed}
            with LOG_LOCK, open(self.log_path, "a") as log:
                log.write(json.dumps(entry) + "\n")
        cue = next((c for c in self.cues if c.get("match", "") in self.path), {})
        if cue.get("stall"):
            while not STOP.wait(0.05):
                pass
            return
        if cue.get("delay"):
            time.sleep(float(cue["delay"]))
        fill = lambda text: text.replace("{origin}", self.origin)
        if "redirect" in cue:
            self.send_response(int(cue.get("status", 302)))
            self.send_header("Location", fill(cue["redirect"]))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        status = int(cue.get("status", 200))
        if "chunked" in cue:
            self.send_response(status)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for part in cue["chunked"]:
                data = fill(part).encode()
                self.wfile.write(b"%x\r\n%s\r\n" % (len(data), data))
                self.wfile.flush()
                time.sleep(0.02)
            self.wfile.write(b"0\r\n\r\n")
            return
        if "file" in cue:
            with open(cue["file"], "rb") as f:
                self.reply(status, f.read(), "application/octet-stream")
        elif "body" in cue:
            self.reply(status, fill(cue["body"]).encode(), cue.get("content_type", "text/html"))
        elif "json" in cue:
            self.reply(status, fill(json.dumps(cue["json"])).encode(), "application/json")
        else:
            self.default_reply(status)

    def default_reply(self, status):
        url = urlsplit(self.path)
        query = parse_qs(url.query, keep_blank_values=True)
        word = url.path[len(BASE):] if url.path.startswith(BASE) else None
        if word == "categoryList":
            self.reply(status, json.dumps(category_list(self.origin, query)).encode(), "application/json")
        elif word == "contentList":
            self.reply(status, json.dumps(content_list(self.origin, query)).encode(), "application/json")
        elif word == "content":
            self.reply(status, label_archive(query.get("id", [""])[0]), "application/octet-stream")
        elif word == "thumbnail":
            self.reply(status, png(), "image/png")
        elif word == "printlog" and self.command == "POST":
            self.reply(status, b'{"errorCode": "0"}', "application/json")
        else:
            self.reply(404, b"<html><body>not found</body></html>", "text/html")

    def reply(self, status, data, content_type):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        self.handle_one()

    def do_POST(self):
        self.handle_one()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log")
    parser.add_argument("--cues")
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    args = parser.parse_args()
    Handler.log_path = args.log
    if args.cues:
        with open(args.cues) as f:
            Handler.cues = json.load(f)
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    scheme = "http"
    if args.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls_cert, args.tls_key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    port = server.server_address[1]
    Handler.origin = "%s://127.0.0.1:%d" % (scheme, port)

    def stop(*_):
        STOP.set()
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    print("PORT %d" % port, flush=True)
    server.serve_forever(poll_interval=0.05)
    server.server_close()


if __name__ == "__main__":
    sys.exit(main())
