#!/usr/bin/env python3
"""Serves a built web folder on 127.0.0.1 only, as a static host would: the right types
(application/wasm above all), gzip for the files that shrink (the program, scripts, the
page), and no long caching of the service worker, so that a new build is picked up.

    python3 serve.py build-web [--port 8000]
"""
import argparse
import functools
import gzip
import http.server
import os
import socketserver
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".html": "text/html; charset=utf-8",
    ".css": "text/css",
    ".json": "application/json",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}
COMPRESSED = {".wasm", ".js", ".html", ".css", ".json", ".webmanifest", ".txt", ".data"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    cache = {}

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
        ext = os.path.splitext(path)[1]
        if (ext in COMPRESSED and os.path.isfile(path)
                and "gzip" in self.headers.get("Accept-Encoding", "")):
            st = os.stat(path)
            key = (path, st.st_mtime_ns, st.st_size)
            etag = f'"{st.st_mtime_ns:x}-{st.st_size:x}-gz"'
            if self.headers.get("If-None-Match") == etag:
                self.send_response(304)
                self.send_header("ETag", etag)
                self.end_headers()
                return
            body = self.cache.get(key)
            if body is None:
                with open(path, "rb") as f:
                    body = gzip.compress(f.read(), 6)
                self.cache[key] = body
            self.send_response(200)
            self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("ETag", etag)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("folder")
    ap.add_argument("--port", type=int, default=8000)
    a = ap.parse_args()
    handler = functools.partial(Handler, directory=os.path.abspath(a.folder))
    with Server(("127.0.0.1", a.port), handler) as httpd:
        print(f"serve: http://127.0.0.1:{httpd.server_address[1]}/", flush=True)
        httpd.serve_forever()


if __name__ == "__main__":
    main()
