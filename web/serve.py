#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 and prints its address.

The page's files are sent gzip-compressed to browsers that accept it (as any web server would),
so what a player downloads is what the address shows. "/" is the game's page.
Usage: serve.py [--port N] FOLDER
"""
import argparse
import gzip
import http.server
import os
import socketserver
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
}


def handler_for(folder):
    compressed = {}  # path -> (mtime, gzip bytes)

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            name = self.path.split("?", 1)[0].lstrip("/") or "lotbreak.html"
            path = os.path.realpath(os.path.join(folder, name))
            # Only the build folder's own files, never a path that climbs out of it.
            if not path.startswith(os.path.realpath(folder) + os.sep) or not os.path.isfile(path):
                self.send_error(404)
                return
            with open(path, "rb") as file:
                body = file.read()
            encoding = None
            if "gzip" in self.headers.get("Accept-Encoding", ""):
                mtime = os.path.getmtime(path)
                if compressed.get(path, (None,))[0] != mtime:
                    compressed[path] = (mtime, gzip.compress(body, 9))
                body = compressed[path][1]
                encoding = "gzip"
            self.send_response(200)
            self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-cache")
            if encoding:
                self.send_header("Content-Encoding", encoding)
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, format, *args):
            pass

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("folder")
    options = parser.parse_args()
    socketserver.TCPServer.allow_reuse_address = True
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler_for(options.folder))
    except OSError:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler_for(options.folder))
    print(f"web: the game is at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
