#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Serves the page's folder on 127.0.0.1 and prints its address; Ctrl+C stops it.

usage: serve.py SITE [PORT]   (PORT 0 takes a free one; default 8317)

Any static server does; this one names every file's type as the page needs it (a module script
as JavaScript, the module as application/wasm, so that it compiles while it loads) and asks the
browser to check each file again, so that a rebuilt page shows at the next load.
"""

import functools
import http.server
import sys

DEFAULT_PORT = 8317

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".woff2": "font/woff2",
    ".jpg": "image/jpeg",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = TYPES
    # Each answer goes out as its headers, then its body, in two writes: with Nagle's algorithm
    # the body would wait for the client's delayed acknowledgement of the headers (some 40 ms).
    disable_nagle_algorithm = True

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def server(site, port=0, handler=Handler):
    """A server of the folder site on 127.0.0.1, not yet serving."""
    return http.server.ThreadingHTTPServer(
        ("127.0.0.1", port), functools.partial(handler, directory=site)
    )


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit(__doc__)
    try:
        httpd = server(argv[1], int(argv[2]) if len(argv) == 3 else DEFAULT_PORT)
    except OSError as error:
        sys.exit(f"serve.py: cannot serve on 127.0.0.1: {error}")
    print(f"http://127.0.0.1:{httpd.server_port}/", flush=True)
    with httpd:
        try:
            httpd.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main(sys.argv)
