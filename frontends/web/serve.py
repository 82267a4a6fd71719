#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Serves the page's folder on 127.0.0.1 and prints its address; Ctrl+C stops it.

usage: serve.py SITE [PORT]   (PORT 0 takes a free one; default 8317)

Any static server does; this one names every file's type as the page needs it (a module script
as JavaScript, the module as application/wasm, so that it compiles while it loads) and asks the
browser to check each file again, so that a rebuilt page shows at the next load. It sends the
headers a static host should send: the page's own security policy, which its <meta> element
states, with what only a header can say (no site may frame the page), and no guessing of types.
"""

import functools
import html.parser
import http.server
import os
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
    ".svg": "image/svg+xml",
    ".txt": "text/plain; charset=utf-8",
}


# What a <meta> element cannot say: framing is ruled by headers alone.
FRAME_ANCESTORS = "frame-ancestors 'none'"


class _PolicyParser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.policy = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "meta" and (attrs.get("http-equiv") or "").lower() == "content-security-policy":
            self.policy = attrs.get("content")


def security_policy(site):
    """The header's policy for the page in site: its <meta> element's, and no framing."""
    parser = _PolicyParser()
    try:
        with open(os.path.join(site, "index.html"), encoding="utf-8") as page:
            parser.feed(page.read())
    except (OSError, UnicodeError) as error:
        raise ValueError(f"cannot read the page: {error}") from None
    if not parser.policy:
        raise ValueError(f"{site}/index.html states no Content-Security-Policy")
    return f"{parser.policy.rstrip('; ')}; {FRAME_ANCESTORS}"


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = TYPES
    # Each answer goes out as its headers, then its body, in two writes: with Nagle's algorithm
    # the body would wait for the client's delayed acknowledgement of the headers (some 40 ms).
    disable_nagle_algorithm = True
    policy = None

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        if self.policy:
            self.send_header("Content-Security-Policy", self.policy)
        super().end_headers()


def server(site, port=0, handler=Handler, policy=None):
    """A server of the folder site on 127.0.0.1, not yet serving; policy, if given, is sent as
    the Content-Security-Policy header of every answer."""
    if policy:
        handler = type(handler.__name__, (handler,), {"policy": policy})
    return http.server.ThreadingHTTPServer(
        ("127.0.0.1", port), functools.partial(handler, directory=site)
    )


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit(__doc__)
    try:
        policy = security_policy(argv[1])
        httpd = server(argv[1], int(argv[2]) if len(argv) == 3 else DEFAULT_PORT, policy=policy)
    except ValueError as error:
        sys.exit(f"serve.py: {error}")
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
