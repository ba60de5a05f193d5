"""The pictures of the guides and the README are what scripts/screenshots.py makes now: each one
shown is made by the script, and a fresh run differs from it by a few pixels at most (a caret)."""
import glob
import os
import re
import subprocess
import sys

import browser
import harness

DOCS = os.path.join(harness.SOURCE_DIR, "docs")
# Pixels that may differ by more than FUZZ in colour: a caret is 1 x 16, a changed word hundreds.
SPREAD = 100
FUZZ = "20%"


def shown_pictures():
    """The PNG files in docs/ that the README or a guide shows."""
    names = set()
    for page in [os.path.join(harness.SOURCE_DIR, "README.md"), *glob.glob(os.path.join(DOCS, "ja", "*.md"))]:
        with open(page, encoding="utf-8") as f:
            names |= set(re.findall(r"\]\((?:\.\./|docs/)([\w.-]+\.png)\)", f.read()))
    return names


def differing_pixels(a, b):
    """Pixels of a and b apart by more than FUZZ; None when their sizes differ."""
    p = subprocess.run(["compare", "-metric", "AE", "-fuzz", FUZZ, a, b, "null:"], capture_output=True, text=True)
    if p.returncode > 1:  # not comparable: another size
        return None
    return float(p.stderr.split()[0])


def test_every_picture_shown_is_what_the_script_makes_now():
    if not browser.available():
        harness.skip("chromium is not installed (scripts/install-deps.sh): the page's picture cannot be made")
    out = harness.temp_dir("guide-pictures")
    run = subprocess.run([sys.executable, os.path.join(harness.SOURCE_DIR, "scripts", "screenshots.py"), "--out", out],
                         capture_output=True, text=True, timeout=1200)
    assert run.returncode == 0, run.stdout + run.stderr
    shown = shown_pictures()
    assert shown, "no picture found in the guides"
    assert shown <= set(os.listdir(out)), "scripts/screenshots.py does not make %s" % sorted(shown - set(os.listdir(out)))
    stale = {}
    for name in sorted(shown):
        diff = differing_pixels(os.path.join(DOCS, name), os.path.join(out, name))
        if diff is None or diff > SPREAD:
            stale[name] = "another size" if diff is None else "%d pixels differ" % diff
    assert not stale, "docs/ pictures that the script no longer makes (run scripts/screenshots.py, look at them " \
                      "and commit them; this run's are in %s): %s" % (out, stale)


if __name__ == "__main__":
    harness.main(globals())
