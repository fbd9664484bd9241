#!/usr/bin/env python3
"""Serves a built web folder on 127.0.0.1 only, as a static host would: the right types
(application/wasm above all), the build's pre-compressed copies (NAME.br for a browser that
takes brotli, else NAME.gz; gzip made here for a file without them) with
Content-Encoding and Vary: Accept-Encoding, and no long caching, so that a new build is
picked up (ETag answers "not modified" for what the browser has).

    python3 serve.py build-web [--port 8000] [--slow KBIT:MS]

--slow stands for a phone's network in a browser that cannot be slowed down itself
(WebKit's): each answer waits MS, then comes at KBIT kbit/s (each on its own: answers at
the same time do not share the rate, as they would on a phone).
"""
import argparse
import functools
import gzip
import http.server
import os
import socketserver
import sys
import time

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".html": "text/html; charset=utf-8",
    ".css": "text/css",
    ".json": "application/json",
    ".png": "image/png",
    ".webp": "image/webp",
    ".txt": "text/plain; charset=utf-8",
}
COMPRESSED = {".wasm", ".js", ".html", ".css", ".json", ".webmanifest", ".txt", ".data"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    cache = {}
    slow = None  # (bytes a second, seconds before the answer) under --slow

    def log_message(self, fmt, *args):
        if os.environ.get("POMRIN_SERVE_LOG"):
            sys.stderr.write("serve: " + fmt % args + "\n")

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().do_GET()
        ext = os.path.splitext(path)[1]
        accepts = {e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")}
        encoding, source = None, path
        # A copy older than its file (the file was changed after the build) is not used.
        fresh = lambda p: os.path.isfile(p) and os.stat(p).st_mtime_ns >= os.stat(path).st_mtime_ns
        if "br" in accepts and fresh(path + ".br"):
            encoding, source = "br", path + ".br"
        elif "gzip" in accepts and fresh(path + ".gz"):
            encoding, source = "gzip", path + ".gz"
        elif "gzip" in accepts and ext in COMPRESSED:
            encoding = "gzip"
        st = os.stat(source)
        etag = f'"{st.st_mtime_ns:x}-{st.st_size:x}-{encoding or "id"}"'
        if self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return
        if source == path and encoding == "gzip":
            key = (path, st.st_mtime_ns, st.st_size)
            body = self.cache.get(key)
            if body is None:
                with open(path, "rb") as f:
                    body = gzip.compress(f.read(), 6)
                self.cache[key] = body
        else:
            with open(source, "rb") as f:
                body = f.read()
        if self.slow:
            time.sleep(self.slow[1])
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", etag)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if not self.slow:
            self.wfile.write(body)
            return
        step = 16384
        for at in range(0, len(body), step):
            self.wfile.write(body[at:at + step])
            time.sleep(min(step, len(body) - at) / self.slow[0])


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("folder")
    ap.add_argument("--port", type=int, default=8000)
    ap.add_argument("--slow", help="KBIT:MS, a phone's network: each answer at KBIT kbit/s after MS")
    a = ap.parse_args()
    if a.slow:
        kbit, ms = (float(v) for v in a.slow.split(":"))
        Handler.slow = (kbit * 1000 / 8, ms / 1000)
    handler = functools.partial(Handler, directory=os.path.abspath(a.folder))
    with Server(("127.0.0.1", a.port), handler) as httpd:
        print(f"serve: http://127.0.0.1:{httpd.server_address[1]}/", flush=True)
        httpd.serve_forever()


if __name__ == "__main__":
    main()
