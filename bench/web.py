#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Benchmarks of the web page in Debian's headless Chromium, each against the page's floor where
one is fair: a bare page with the same 77 elements at the same places (13 text fields, 2
buttons, 60 labels, 2 empty pictures) in the browser's default faces, no script, no web font,
nothing else. Both are served from 127.0.0.1 by the README's server (frontends/web/serve.py),
keeping its connections open as static servers do, with the two headers that isolate a page
(Cross-Origin-Opener-Policy and -Embedder-Policy), so that performance.now() counts in
microseconds rather than tenths of milliseconds.

  paint    first contentful paint of the page and of the floor, interleaved in each round (the
           order alternating), each a first visit (the browser's cache off, the offline worker
           bypassed), or with --repeat a repeat visit (the page from its offline copy, the floor
           from the browser's cache); the ratio is taken per round. Also when the page's
           calculators were attached (the window no longer busy). With --also, other builds or
           edited copies of the page (variants) are loaded in the same rounds, the order rotating,
           each with its ratio per round to the floor and to the page.
  size     the module and every file of the page: bytes, gzip -9 and what gzip gives in all.
  keys     keystroke to updated fields: typed with real key events into the page and into the
           floor, in blocks that alternate between them; per key, the time from the keydown to
           the end of the input event's handling (the page's handler has run the calculators and
           written the fields; the floor has only its text), and from the edit's beforeinput (the
           browser's own work between the key's two events left out). Keys that the filter
           passes, so that both pages take the same keys.
  disk     the one-file page (ONEFILE, bake/onefile.py) and the floor both opened from disk
           (file://), interleaved in each round as for paint: first contentful paint, the
           ratio per round, when the calculators were attached, and the one file's size. Pages
           from disk cannot be isolated, so performance.now() counts in tenths of milliseconds.
  typing   a long typing run on the page alone: digits and Backspace into every input field, a
           clear button clicked between, with the page's JS heap (after a garbage collection)
           and the module's memory at its start and end.

usage: bench/web.py SITE paint [-n ROUNDS] [--repeat] [--also VARIANT...] | size
                    | keys [-n KEYS] | typing [-n KEYS] | disk ONEFILE [-n ROUNDS]
       (SITE: the built page, build/web/frontends/web/site; VARIANT: a copy of it, edited, or
       another build; ONEFILE: the one-file page, build/web/frontends/web/regler317-1.00.html)
"""

import argparse
import gzip
import html.parser
import os
import re
import shutil
import statistics
import sys
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
for folder in ("frontends/web/tests", "frontends/web", "tools/testing"):
    sys.path.insert(0, os.path.join(HERE, "..", folder))
from browser import Browser, Opened  # noqa: E402
import serve  # noqa: E402
import window_table  # noqa: E402

# Kept from the start of every page: when the window stops being busy, and the module's exports.
WATCH = """
window.bench = { attached: null, exports: null };
new MutationObserver(() => {
  const main = document.getElementById("frm317");
  if (main && !main.hasAttribute("aria-busy") && bench.attached === null) {
    bench.attached = performance.now();
  }
}).observe(document, { subtree: true, attributes: true, attributeFilter: ["aria-busy"] });
const instantiate = WebAssembly.instantiate;
WebAssembly.instantiate = async function (...args) {
  const made = await instantiate.apply(this, args);
  bench.exports = (made.instance ?? made).exports;
  return made;
};
// Keystroke to updated fields: from the keydown, and from the edit's beforeinput, each before
// any handler of the page, to the end of the input event, after every handler of the page.
bench.keys = [];
let down = null, before = null;
addEventListener("keydown", () => { down = performance.now(); }, true);
addEventListener("beforeinput", () => { before = performance.now(); }, true);
addEventListener("input", () => {
  const end = performance.now();
  if (down !== null && before !== null) bench.keys.push([end - down, end - before]);
  down = before = null;
});
"""


class Elements(html.parser.HTMLParser):
    """The window's controls in the page's markup: (tag, id, text or value)."""

    def __init__(self):
        super().__init__()
        self.found, self.open = [], None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        name = attrs.get("id")
        if not name or name == "frm317":
            return
        self.found.append([tag, name, attrs.get("value", "")])
        self.open = self.found[-1] if tag not in ("input", "img") else None

    def handle_data(self, data):
        if self.open is not None:
            self.open[2] += data

    def handle_endtag(self, tag):
        self.open = None


def write_floor(site, folder):
    """The floor: the page's 77 controls as bare elements at the same places."""
    with open(os.path.join(site, "index.html"), encoding="utf-8") as page:
        parser = Elements()
        parser.feed(page.read())
    controls = parser.found
    if len(controls) != 77:
        sys.exit(f"web.py: the page has {len(controls)} controls, not 77")
    body = []
    for tag, name, text in controls:
        text = text.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")
        if tag == "input":
            body.append(f'<input type="text" id="{name}" value="{text}">')
        elif tag == "img":
            body.append(f'<img id="{name}" alt="">')
        elif tag == "button":
            body.append(f'<button type="button" id="{name}">{text}</button>')
        else:
            body.append(f'<span id="{name}">{text}</span>')
    with open(os.path.join(site, "frm317.css"), encoding="utf-8") as css:
        places = re.findall(r"^#\w+ \{ left: .*$", css.read(), re.M)
    os.makedirs(folder)
    with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as out:
        out.write(
            '<!DOCTYPE html>\n<html lang="de">\n<head>\n<meta charset="utf-8">\n'
            '<title>floor</title>\n<link rel="stylesheet" href="floor.css">\n</head>\n<body>\n'
            '<main id="frm317">\n' + "\n".join(body) + "\n</main>\n</body>\n</html>\n"
        )
    width, height = window_table.CLIENT
    with open(os.path.join(folder, "floor.css"), "w", encoding="utf-8") as out:
        out.write(
            "body { margin: 0; }\n"
            f"#frm317 {{ position: relative; width: {width}px; height: {height}px; }}\n"
            "#frm317 > * { position: absolute; box-sizing: border-box; margin: 0; }\n"
            # The page's places grow the fields and buttons by their touch areas: not the floor's.
            "#frm317 > * { --x: 0px; --up: 0px; --lack: 0px; }\n" + "\n".join(places) + "\n"
        )


class Served:
    """The page (at page/), its floor (at floor/) and any variants of the page (at also1/,
    also2/ and so on) served from a scratch folder by the README's server, isolated, from a
    thread while in a with block."""

    def __init__(self, site, variants=()):
        self.root = tempfile.mkdtemp(prefix="regler317-bench-")
        shutil.copytree(site, os.path.join(self.root, "page"))
        for number, variant in enumerate(variants, 1):
            shutil.copytree(variant, os.path.join(self.root, f"also{number}"))
        write_floor(site, os.path.join(self.root, "floor"))

        class Isolated(serve.Handler):
            protocol_version = "HTTP/1.1"

            def end_headers(self):
                self.send_header("Cross-Origin-Opener-Policy", "same-origin")
                self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
                super().end_headers()

            def log_message(self, *args):
                pass

        self.httpd = serve.server(self.root, 0, Isolated)
        base = f"http://127.0.0.1:{self.httpd.server_port}/"
        self.page, self.floor = base + "page/", base + "floor/"
        self.also = [base + f"also{number}/" for number in range(1, len(variants) + 1)]

    def __enter__(self):
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()
        shutil.rmtree(self.root, ignore_errors=True)


def browser():
    b = Browser()
    b.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
    b.driver.execute_cdp_cmd("Network.enable", {})
    return b


def load(b, url, page):
    """Loads url; waits until it painted, and for the page until its calculators are there."""
    b.open(url)
    if page:
        b.wait_until_attached()
    b.wait(
        lambda: b.script("return performance.getEntriesByName('first-contentful-paint').length"),
        f"{url} never painted",
    )
    if not b.script("return crossOriginIsolated"):
        sys.exit("web.py: the page is not isolated; its timer would count tenths of milliseconds")


def quantiles(values):
    ordered = sorted(values)
    return statistics.median(ordered), ordered[min(len(ordered) - 1, int(0.99 * len(ordered)))]


def paint(site, rounds, repeat, variants=()):
    names = ["floor", "page"] + [f"also{n}" for n in range(1, len(variants) + 1)]
    fcp = {name: [] for name in names}
    attached = {name: [] for name in names[1:]}
    with Served(site, variants) as served, browser() as b:
        urls = dict(zip(names, [served.floor, served.page] + served.also))
        if repeat:
            # The pages from their offline copies, the floor from the browser's cache
            # (revalidated).
            for name in names[1:]:
                load(b, urls[name], True)
                b.wait(
                    lambda: b.script("return !!navigator.serviceWorker.controller"),
                    "the page's worker never took over",
                )
            load(b, served.floor, False)
        else:
            b.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
            b.driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
        load(b, served.page, True)  # once unrecorded, to warm the browser up
        for r in range(rounds):
            # Each in every place of the order in turn: floor, page; page, floor; ...
            turn = r % len(names)
            for name in names[turn:] + names[:turn]:
                load(b, urls[name], name != "floor")
                fcp[name].append(
                    b.script(
                        "return performance.getEntriesByName('first-contentful-paint')[0]"
                        ".startTime"
                    )
                )
                if name != "floor":
                    attached[name].append(b.script("return bench.attached"))
    visits = (
        "repeat visits (the page from its offline copy, the floor from the browser's cache)"
        if repeat
        else "first visits (no cache, no offline copy)"
    )
    print(f"first contentful paint, {rounds} rounds, {visits}:")
    for number, variant in enumerate(variants, 1):
        print(f"also{number}: {variant}")
    print("| what | median ms | min ms | max ms |")
    print("|---|---:|---:|---:|")
    rows = [(f"{name} first contentful paint", fcp[name]) for name in names]
    rows += [(f"{name} calculators attached", attached[name]) for name in names[1:]]
    for what, values in rows:
        m = statistics.median(values)
        print(f"| {what} | {m:.1f} | {min(values):.1f} | {max(values):.1f} |")

    def ratio(name, to):
        ratios = [p / f for p, f in zip(fcp[name], fcp[to])]
        return f"median {statistics.median(ratios):.2f} ({min(ratios):.2f} to {max(ratios):.2f})"

    print(f"page / floor per round: {ratio('page', 'floor')}; goal at most 1.10")
    for name in names[2:]:
        print(f"{name} / floor per round: {ratio(name, 'floor')}")
        print(f"{name} / page per round: {ratio(name, 'page')}")


def disk(site, onefile, rounds):
    root = tempfile.mkdtemp(prefix="regler317-bench-")
    try:
        shutil.copy(onefile, root)
        write_floor(site, os.path.join(root, "floor"))
        urls = {
            "floor": Opened(os.path.join(root, "floor", "index.html")).url,
            "page": Opened(os.path.join(root, os.path.basename(onefile))).url,
        }
        fcp = {"floor": [], "page": []}
        attached = []
        with browser() as b:

            def load_from_disk(name):
                b.open(urls[name])
                if name == "page":
                    b.wait_until_attached()
                b.wait(
                    lambda: b.script(
                        "return performance.getEntriesByName('first-contentful-paint').length"
                    ),
                    f"{urls[name]} never painted",
                )
                fcp[name].append(
                    b.script(
                        "return performance.getEntriesByName('first-contentful-paint')[0]"
                        ".startTime"
                    )
                )
                if name == "page":
                    attached.append(b.script("return bench.attached"))

            load_from_disk("page")  # once unrecorded, to warm the browser up
            fcp["page"].clear()
            attached.clear()
            for r in range(rounds):
                for name in ["floor", "page"] if r % 2 == 0 else ["page", "floor"]:
                    load_from_disk(name)
        with open(onefile, "rb") as file:
            content = file.read()
    finally:
        shutil.rmtree(root, ignore_errors=True)
    ratios = [p / f for p, f in zip(fcp["page"], fcp["floor"])]
    print(f"first contentful paint, {rounds} rounds, the one-file page and the floor from disk:")
    print("| what | median ms | min ms | max ms |")
    print("|---|---:|---:|---:|")
    rows = [("floor first contentful paint", fcp["floor"])]
    rows += [("one-file page first contentful paint", fcp["page"])]
    rows += [("one-file page calculators attached", attached)]
    for name, values in rows:
        m = statistics.median(values)
        print(f"| {name} | {m:.1f} | {min(values):.1f} | {max(values):.1f} |")
    print(
        f"one-file page / floor per round: median {statistics.median(ratios):.2f}"
        f" ({min(ratios):.2f} to {max(ratios):.2f})"
    )
    packed = len(gzip.compress(content, 9, mtime=0))
    print(f"the one-file page: {len(content)} bytes, gzip -9 {packed} bytes")


def size(site):
    def gzipped(path):
        with open(path, "rb") as file:
            return len(gzip.compress(file.read(), 9, mtime=0))

    rows, total, total_gz = [], 0, 0
    for folder, _, files in os.walk(site):
        for name in files:
            path = os.path.join(folder, name)
            raw, packed = os.path.getsize(path), gzipped(path)
            rows.append((os.path.relpath(path, site), raw, packed))
            total, total_gz = total + raw, total_gz + packed
    print("| file | bytes | gzip -9 |")
    print("|---|---:|---:|")
    for name, raw, packed in sorted(rows, key=lambda r: -r[1]):
        print(f"| {name} | {raw} | {packed} |")
    print(f"| all {len(rows)} files | {total} | {total_gz} |")
    module = next(r for r in rows if r[0] == "regler317.wasm")
    print(f"module gzipped: {module[2] / 1000:.1f} KB; goal at most 100 KB")


# What each block of keys types: digits and Backspace, which the filter passes, into fields of
# both groups.
BLOCK = [("txtR2", "480", 3), ("txtR1C", "5", 1), ("txtVin", "12", 2), ("txtILC", "25", 2)]


def type_block(b, keys):
    """Types about keys keys into the fields of BLOCK, each run taken back with Backspace."""
    typed = 0
    while typed < keys:
        for field, digits, erase in BLOCK:
            b.focus(field)
            b.press("End")
            b.type(digits)
            for _ in range(erase):
                b.press("Backspace")
            typed += len(digits) + erase


def keys(site, count):
    # Blocks of at most 200 keys, the page's and the floor's alternating in their order.
    block = min(200, count)
    times = {"floor": [], "page": []}
    with Served(site) as served, browser() as b:
        for r in range(-(-count // block)):
            for name in ("floor", "page") if r % 2 == 0 else ("page", "floor"):
                load(b, getattr(served, name), name == "page")
                type_block(b, block)
                times[name] += b.script("return bench.keys")
    print(f"keystroke to updated fields, {len(times['page'])} keys each, in microseconds:")
    print("| from | page | median | p99 |")
    print("|---|---|---:|---:|")
    medians = {}
    for column, start in enumerate(("keydown", "beforeinput")):
        for name in ("floor", "page"):
            median, p99 = quantiles([t[column] for t in times[name]])
            medians[start, name] = median
            print(f"| {start} | {name} | {1000 * median:.1f} | {1000 * p99:.1f} |")
    for start in ("keydown", "beforeinput"):
        added = 1000 * (medians[start, "page"] - medians[start, "floor"])
        print(f"from the {start}, the page adds {added:.1f} us at the median; goal at most 200 us")


def memory(b, page):
    """The JS heap in use after a garbage collection, and the page's module memory (0 for the
    floor, which has none)."""
    b.driver.execute_cdp_cmd("HeapProfiler.enable", {})
    b.driver.execute_cdp_cmd("HeapProfiler.collectGarbage", {})
    heap = b.driver.execute_cdp_cmd("Runtime.getHeapUsage", {})
    module = b.script("return bench.exports.memory.buffer.byteLength") if page else 0
    return heap["usedSize"], module


def typing_run(b, url, page, count):
    """Types count keys into url's fields the same way each time; the memory at the start, after
    the first pass (first-use costs are in by then), at each quarter and at the end."""
    fields = "txtIadj txtR1 txtR2 txtVout txtILmax txtVin txtVrefC txtR1C txtILC txtVinC txtVoutC"
    fields = fields.split()
    marks = [count * q // 4 for q in (1, 2, 3)]
    load(b, url, page)
    seen = [("start", memory(b, page))]
    typed = 0
    while typed < count:
        for i, field in enumerate(fields):
            b.focus(field)
            b.press("End")
            b.type("1234567890")
            b.press("Backspace")
            b.type(",5")
            typed += 13
            if i % 3 == 2:
                b.click("btC" if field in fields[:6] else "btCC")
        if len(seen) == 1:
            seen.append((f"after {typed} keys", memory(b, page)))
        while marks and typed >= marks[0] and typed < count:
            marks.pop(0)
            seen.append((f"after {typed} keys", memory(b, page)))
    seen.append((f"end, after {typed} keys", memory(b, page)))
    if not all(isinstance(t, str) for t in b.texts().values()):
        sys.exit("web.py: the fields could not be read after the run")
    return typed, seen


def typing(site, count):
    """The same long run on the floor and on the page, each in a browser of its own: what the
    floor's heap gains is the browser's and the driver's (every script the driver runs stays in
    the page's heap)."""
    with Served(site) as served:
        with browser() as b:
            floor = typing_run(b, served.floor, False, count)
        with browser() as b:
            typed, seen = typing_run(b, served.page, True, count)
    print(f"long typing run: {typed} keys, the clear buttons between; the floor the same keys")
    print("| when | page JS heap used, KiB | floor JS heap used, KiB | module memory, KiB |")
    print("|---|---:|---:|---:|")
    for (when, (heap, module)), (_, (floor_heap, _)) in zip(seen, floor[1]):
        print(f"| {when} | {heap / 1024:.0f} | {floor_heap / 1024:.0f} | {module / 1024:.0f} |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("site")
    sub = parser.add_subparsers(dest="benchmark", required=True)
    paint_args = sub.add_parser("paint")
    paint_args.add_argument("-n", type=int, default=41, dest="count")
    paint_args.add_argument("--repeat", action="store_true")
    paint_args.add_argument("--also", nargs="+", default=[], metavar="VARIANT")
    sub.add_parser("size")
    disk_args = sub.add_parser("disk")
    disk_args.add_argument("onefile")
    disk_args.add_argument("-n", type=int, default=41, dest="count")
    sub.add_parser("keys").add_argument("-n", type=int, default=4000, dest="count")
    sub.add_parser("typing").add_argument("-n", type=int, default=30000, dest="count")
    args = parser.parse_args()
    if args.benchmark == "size":
        size(args.site)
    elif args.benchmark == "paint":
        paint(args.site, args.count, args.repeat, args.also)
    elif args.benchmark == "disk":
        disk(args.site, args.onefile, args.count)
    else:
        {"keys": keys, "typing": typing}[args.benchmark](args.site, args.count)


if __name__ == "__main__":
    main()
