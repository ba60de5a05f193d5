"""The guides as the release's zips carry them: one HTML page each, made from the Markdown by
scripts/make_release.py, that a centre's Windows opens in its browser with nothing beside it.
Read back in headless Chromium: every picture of the Markdown is on the page and drawn, the
page fetches nothing, every in-page and cross-page link has its target, and printing uses the
print styles. The pages, screenshots and a printed PDF stay in EAR_TEST_SHOTS (CTest:
guide-pages/ of the build folder) for a person to look at; without it they go to a temporary
folder that is removed at the end.

    guide_pages_test.py [test_name...]
"""
import base64
import os
import re
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import test_counts  # noqa: E402
import browser  # noqa: E402
import harness  # noqa: E402
try:
    import make_release  # noqa: E402
    import markdown  # noqa: E402,F401
except ImportError:  # an interpreter of its own (pyenv) does not look in Debian's packages
    sys.path.append("/usr/lib/python3/dist-packages")
    import make_release  # noqa: E402

_shared = {}


def pages():
    """{name in the zip: path} of the pages, written once into a folder as the zip lays them."""
    if "pages" not in _shared:
        folder = os.environ.get("EAR_TEST_SHOTS")
        if folder:
            shutil.rmtree(folder, ignore_errors=True)
        else:
            folder = _shared["temporary"] = tempfile.mkdtemp(prefix="ear-guides-")
        written = {}
        for name, data in make_release.guide_files().items():
            path = os.path.join(folder, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
            written[name] = path
        print("pages and screenshots in " + folder)
        _shared.update(pages=written, folder=folder)
    return _shared["pages"]


def chromium():
    if not browser.available():
        raise test_counts.Skipped("no chromium at " + browser.CHROMIUM)
    if "browser" not in _shared:
        _shared["browser"] = browser.Chromium(width=1280, height=1000)
        _shared["browser"].call("Network.enable")
    return _shared["browser"]


def test_each_page_holds_every_picture_and_fetches_nothing():
    for guide in make_release.GUIDES:
        name = guide[:-3] + ".html"
        b = chromium()
        before = len(b.events("Network.requestWillBeSent"))
        url = "file://" + pages()[name]
        b.open(url)
        fetched = [e["request"]["url"] for e in b.events("Network.requestWillBeSent")[before:]]
        assert [u for u in fetched if not u.startswith("data:")] == [url], (name, fetched)
        shown = b.evaluate("[...document.images].map(i => [i.alt, i.src.slice(0, 22), i.complete, i.naturalWidth])")
        with open(os.path.join(ROOT, guide), encoding="utf-8") as f:
            alts = re.findall(r"!\[([^\]]*)\]\(", f.read())
        assert [s[0] for s in shown] == alts, (name, shown)
        for alt, src, complete, width in shown:
            assert src.startswith("data:image/") and complete and width > 0, (name, alt, src, width)


def test_every_link_has_its_target():
    ids = {}
    for name, path in pages().items():
        with open(path, encoding="utf-8") as f:
            text = f.read()
        ids[name] = set(re.findall(r'\sid="([^"]+)"', text))
        _shared.setdefault("links", {})[name] = re.findall(r'<a[^>]*\shref="([^"]*)"', text)
    checked = 0
    for name, links in _shared["links"].items():
        for link in links:
            if re.match(r"[a-z]+://", link):
                continue
            page, _, anchor = link.partition("#")
            target = os.path.normpath(os.path.join(os.path.dirname(name), page)) if page else name
            assert target in ids, (name, link, "no such page in the zip")
            assert not anchor or anchor in ids[target], (name, link, "no such place on the page")
            checked += 1
    assert checked > 20, checked


def test_the_pictures_are_drawn():
    b = chromium()
    for name, path in sorted(pages().items()):
        b.open("file://" + path)
        rect = b.evaluate("(() => { const i = document.images[0]; i.scrollIntoView();"
                          " const r = i.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()")
        shot = os.path.join(_shared["folder"], os.path.basename(name) + ".png")
        with open(shot, "wb") as f:
            f.write(base64.b64decode(b.call("Page.captureScreenshot", format="png")["data"]))
        png = harness.Png(shot)
        x, y, w, h = (int(v) for v in rect)
        colours = {png.pixel(i, j) for j in range(y + 2, min(y + 122, png.height), 2)
                   for i in range(x + 2, min(x + w - 2, png.width), 2)}
        # A screenshot of a screen, drawn: many colours, not one blank or broken-image box.
        assert w > 300 and len(colours) > 16, (name, rect, len(colours))


def test_printing_uses_the_print_styles():
    b = chromium()
    name = "docs/ja/operation-guide.html"
    b.open("file://" + pages()[name])
    b.call("Emulation.setEmulatedMedia", media="print")
    try:
        printed = b.evaluate("[getComputedStyle(document.body).maxWidth,"
                             " getComputedStyle(document.querySelector('table')).breakInside,"
                             " getComputedStyle(document.querySelector('h2')).breakAfter]")
    finally:
        b.call("Emulation.setEmulatedMedia", media="")
    assert printed == ["none", "avoid", "avoid"], printed
    pdf = b.call("Page.printToPDF", paperWidth=8.27, paperHeight=11.69, printBackground=True)
    data = base64.b64decode(pdf["data"])
    with open(os.path.join(_shared["folder"], "operation-guide.pdf"), "wb") as f:
        f.write(data)
    assert data.startswith(b"%PDF") and data.count(b"/Type /Page\n") + data.count(b"/Type/Page") > 3


def close():
    if "browser" in _shared:
        _shared.pop("browser").close()
    if "temporary" in _shared:
        shutil.rmtree(_shared.pop("temporary"), ignore_errors=True)


if __name__ == "__main__":
    try:
        test_counts.main_functions(globals())
    finally:
        close()
