#!/usr/bin/env python3
"""Serves the site folder (build/web/site) on 127.0.0.1 as a host should: the brotli or gzip copy
of a file where the browser takes it (Content-Encoding, with the file's own type, and Vary), the
types the page needs (application/wasm for the streaming compile, the manifest's), and caching
that keeps the files but asks again on each visit (no-cache, Last-Modified, 304 when unchanged).
Only files inside the folder are served; nothing is listed.

    python3 web/serve_site.py FOLDER [--port N]
"""
import argparse
import email.utils
import http.server
import os
import posixpath
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class SiteHandler(http.server.BaseHTTPRequestHandler):
    folder = "."

    def resolve(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        path = posixpath.normpath(path).lstrip("/")
        if path in ("", "."):
            path = "index.html"
        full = os.path.realpath(os.path.join(self.folder, path))
        root = os.path.realpath(self.folder)
        if not full.startswith(root + os.sep) or not os.path.isfile(full):
            return None
        return full

    def do_HEAD(self):
        self.respond(body=False)

    def do_GET(self):
        self.respond(body=True)

    def respond(self, body):
        full = self.resolve()
        if full is None or full.endswith((".br", ".gz")):
            self.send_error(404)
            return
        stat = os.stat(full)
        modified = email.utils.formatdate(int(stat.st_mtime), usegmt=True)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.send_header("Last-Modified", modified)
                    self.end_headers()
                    return
            except (TypeError, ValueError):
                pass
        accepts = self.headers.get("Accept-Encoding", "")
        served, encoding = full, None
        for name, suffix in ENCODINGS:
            if name in accepts and os.path.isfile(full + suffix):
                served, encoding = full + suffix, name
                break
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(full)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(os.path.getsize(served)))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Last-Modified", modified)
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if body:
            with open(served, "rb") as f:
                self.wfile.write(f.read())


def main():
    parser = argparse.ArgumentParser(description="Serves the game's site folder on 127.0.0.1.")
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    SiteHandler.folder = args.folder
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), SiteHandler)
    print("serve_site: %s on http://127.0.0.1:%d/" % (args.folder, args.port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
