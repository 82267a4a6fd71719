#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes the one-file page: the built site's index.html with everything it loads inside it, so
that it computes opened from disk (file://), from a mail or a USB stick, without any server or
network, and asks for nothing at all.

- the style sheet as the page's one <style>, its faces as data: URLs;
- the page's modules joined into its one inline module script, in the order of their imports
  (each after what it imports), their import lines and export words taken out;
- the module (WebAssembly) base64-encoded in a data block that main.js decodes (a data block is
  never run);
- the pictures and icons as data: URLs: the pictures' 1x drawings (src) and their vector
  drawings (the <source> for screens above 1x and windows larger than the window's own size);
  the candidates by width go (srcset), since given data: URLs there Chromium takes the largest
  whatever the screen, all being at hand;
- the security policy of the served page made the one file's: its inline script and style by
  their hashes, pictures and faces as data, nothing else (no connection, worker or manifest).

Left out: any preloads (what they ask for is inside), the manifest, the touch icon and the
icons above 32 pixels (installing is the served page's; a tab shows 16 or 32), and disk.js (its
note is for the served page opened from disk).

The licences that go with the files inside (the program's, the faces') head the page as a
comment, as the zip carries them as files.

usage: onefile.py SITE MODULE OUT LICENCE...   (the built site's folder, the module to embed, the
                                               file to write, the licences' texts; the same
                                               files give the same page byte for byte)
"""

import base64
import hashlib
import os
import re
import sys

TYPES = {
    ".woff2": "font/woff2",
    ".jpg": "image/jpeg",
    ".png": "image/png",
    ".svg": "image/svg+xml",
}
MODULE_FILE = "regler317.wasm"


def fail(message):
    sys.exit(f"onefile.py: {message}")


def read(path, binary=False):
    try:
        with open(path, "rb" if binary else "r", **({} if binary else {"encoding": "utf-8"})) as f:
            return f.read()
    except OSError as error:
        fail(f"cannot read {path}: {error.strerror}")


def data_url(site, name):
    extension = os.path.splitext(name)[1]
    if extension not in TYPES:
        fail(f"no type for {name}")
    content = base64.b64encode(read(os.path.join(site, name), binary=True)).decode("ascii")
    return f"data:{TYPES[extension]};base64,{content}"


def style_sheet(site, name):
    """The style sheet with every face it names as a data: URL."""

    def face(match):
        target = match.group(1)
        return match.group(0) if target.startswith("data:") else f'url("{data_url(site, target)}")'

    return re.sub(r'url\("([^"]+)"\)', face, read(os.path.join(site, name)))


IMPORT = re.compile(r'^import \{[^}]*\} from "\./([\w.-]+)";\n', re.M)
DECLARED = re.compile(r"^(?:export )?(?:const|let|class|(?:async )?function\*?) (\w+)", re.M)


def joined_modules(site, entry):
    """The module entry and everything it imports, as one module: each after what it imports.
    Fails on what a plain join would get wrong: another form of import or export, a name
    declared by two of them."""
    order, seen = [], set()

    def visit(name):
        if name in seen:
            return
        seen.add(name)
        source = read(os.path.join(site, name))
        for imported in IMPORT.findall(source):
            visit(imported)
        body = IMPORT.sub("", source)
        if re.search(
            r"^\s*import\b|\bimport\(|\bexport\s+(?!(?:const|let|class|function|async)\b)",
            body,
            re.M,
        ):
            fail(f"{name} imports or exports in a way that cannot be joined")
        order.append(
            (name, re.sub(r"^export (?=const|let|class|function|async)", "", body, flags=re.M))
        )

    visit(entry)
    declared = {}
    for name, body in order:
        for symbol in DECLARED.findall(body):
            if symbol in declared:
                fail(f"{symbol} is declared in both {declared[symbol]} and {name}")
            declared[symbol] = name
    return "".join(f"\n// {name}\n{body}" for name, body in order)


def source_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def policy(served, script, style):
    """The served page's policy for the one file: 'self' becomes the inline script's and style's
    hash, or data: for pictures and faces; what only served files use goes."""
    own = {
        "script-src": source_hash(script),
        "style-src": source_hash(style),
        "img-src": "data:",
        "font-src": "data:",
    }
    dropped = {"connect-src", "manifest-src", "worker-src"}
    directives = []
    for directive in served.split(";"):
        name, *sources = directive.split()
        if name in dropped:
            continue
        if "'unsafe-inline'" in sources:
            fail(f"{name} allows inline sources")
        if "'self'" in sources:
            if name not in own:
                fail(f"no source of the one file for {name} 'self'")
            sources = [own[name] if s == "'self'" else s for s in sources]
            sources = list(dict.fromkeys(sources))  # data: for 'self' where data: was allowed
        directives.append(" ".join([name] + sources))
    return "; ".join(directives)


def main(argv):
    if len(argv) < 5:
        sys.exit(__doc__)
    site, module, out = argv[1:4]
    page = read(os.path.join(site, "index.html"))
    licences = [read(path).strip() for path in argv[4:]]
    if any("-->" in text or "--!>" in text for text in licences):
        fail("a licence holds the end of a comment")
    if not page.startswith("<!DOCTYPE html>\n"):
        fail("index.html does not start with its doctype")
    page = page.replace("\n", "\n<!--\n" + "\n\n".join(licences) + "\n-->\n", 1)

    def take(pattern, what, needed=True):
        nonlocal page
        found = re.findall(pattern, page, re.M)
        if needed and not found:
            fail(f"index.html has no {what}")
        page = re.sub(pattern, "", page, flags=re.M)
        return found

    # What goes: preloads, the manifest, the touch icon and the large icons, disk.js.
    take(r'^<link rel="preload" [^>]*>\n', "preloads", needed=False)
    take(r'^<link rel="manifest" [^>]*>\n', "manifest")
    take(r'^<link rel="apple-touch-icon" [^>]*>\n', "touch icon")
    take(r'^<link rel="icon" [^>]*sizes="(?:[4-9]\d|\d{3,})x[^>]*>\n', "large icons")
    take(r'^<script src="disk\.js"[^>]*></script>\n', "disk.js")

    [sheet] = re.findall(r'<link rel="stylesheet" href="([^"]+)">', page)
    style = style_sheet(site, sheet)
    page = page.replace(f'<link rel="stylesheet" href="{sheet}">', f"<style>{style}</style>")

    [entry] = re.findall(r'<script type="module" src="([^"]+)"></script>', page)
    script = joined_modules(site, entry)
    page = page.replace(
        f'<script type="module" src="{entry}"></script>', f'<script type="module">{script}</script>'
    )

    def one_density(match):
        return re.sub(r' (?:srcset|sizes)="[^"]*"', "", match.group(0))

    pictures = re.findall(r"<img [^>]*>", page)
    page = re.sub(r"<img [^>]*>", one_density, page)
    if not any("srcset=" in picture for picture in pictures):
        fail("index.html has no pictures of several densities")

    # Every file the rest of the page names: pictures (src) and icons (href).
    def inline(match):
        urls = [
            data_url(site, part) if part.startswith("images/") else part
            for part in re.split(r"( +|, )", match.group(2))
        ]
        return f'{match.group(1)}="{"".join(urls)}"'

    page = re.sub(r'\b(src|srcset|href)="([^"]*)"', inline, page)
    if re.search(r'\b(?:src|srcset|href)="(?!data:)', page):
        fail("index.html names a file that onefile.py does not inline")

    encoded = base64.b64encode(read(module, binary=True)).decode("ascii")
    block = (
        f'<script type="application/octet-stream" data-file="{MODULE_FILE}">{encoded}</script>\n'
    )
    if page.count("</body>") != 1:
        fail("index.html has no single </body>")
    page = page.replace("</body>", block + "</body>")

    [served] = re.findall(r'<meta http-equiv="Content-Security-Policy" content="([^"]+)">', page)
    page = page.replace(served, policy(served, script, style))

    with open(out + ".part", "w", encoding="utf-8", newline="\n") as file:
        file.write(page)
    os.replace(out + ".part", out)


if __name__ == "__main__":
    main(sys.argv)
