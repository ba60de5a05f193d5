"""The launcher and earcheck act only on the files they are given, wherever they are placed: a
place the launcher cannot name exactly in Shift-JIS, nor on cmd's command line, is refused at
start with one box before anything is touched; earcheck never opens a look-alike of a name it
was given, nor writes previews into any package of its run."""
import os
import shutil
import subprocess
import sys

import harness
import wizard
from test_earcheck_preview import earcheck

sys.path.insert(0, os.path.join(harness.SOURCE_DIR, "tools", "earcheck"))
import testlib  # noqa: E402

REFUSED = "このフォルダーからは起動できません。"
ADVICE = "C:\\試験"


def place(top, rel):
    """TOP/rel/ExamAutoRunner with its package and executable; returns that folder."""
    folder = os.path.join(top, rel, "ExamAutoRunner")
    os.makedirs(folder)
    harness.make_package(folder)
    shutil.copy(harness.exe("launcher"), os.path.join(folder, "ExamAutoRunner.exe"))
    return folder


def leftover_batch(folder, marker):
    """An ExamAutoRunner.BAT in folder that leaves marker if it ever runs."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "ExamAutoRunner.BAT"), "wb") as f:
        f.write(('@echo ran>"%s"\r\n' % harness.winpath(marker)).encode("cp932"))


def refused_untouched(parent, decoy, reason, shot):
    """Starts the launcher in TOP/parent/ExamAutoRunner: one box, then nothing under TOP changed."""
    top = harness.temp_dir("place")
    folder = place(top, parent)
    if decoy:
        decoy(top)
    before = testlib.snapshot(top)
    launcher = harness.run_wine(os.path.join(folder, "ExamAutoRunner.exe"), cwd=top,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    boxes = harness.message_boxes(timeout=15)
    assert len(boxes) == 1, (boxes, harness.scene())
    box = boxes[0]
    harness.screenshot(shot)
    lines = box["text"].split("\r\n")
    assert (box["title"], lines[0], lines[1]) == ("エラー", REFUSED, ""), box
    assert reason in lines[2] and ADVICE in "".join(lines[3:]), box["text"]
    assert [b["text"] for b in box["buttons"] if b["visible"]] == ["OK"], box
    assert not harness.windows(title=wizard.BACKDROP) and not harness.windows(title=wizard.TITLE)
    harness.wdrive("click", box["hwnd"], "--id", 1)
    assert launcher.wait(timeout=20) == 0
    assert testlib.snapshot(top) == before


def test_a_place_the_launcher_cannot_name_exactly_is_refused_untouched():
    cases = [
        # (parent of the launcher's folder, what a look-alike path would reach, words of the reason)
        # The system's ANSI form of "café" is "cafe", of "a¥..¥x" "a\..\x", i.e. TOP\x.
        ("café", lambda top: place(top, "cafe"), "シフト JIS"),
        ("a¥..¥x", lambda top: place(top, "x"), "シフト JIS"),
        ("p" * 200, None, "深すぎます"),
        # cmd expands %OS% in the batch's path on its command line: TOP\Windows_NT\ExamAutoRunner.BAT.
        ("%OS%", lambda top: leftover_batch(os.path.join(top, "Windows_NT"), os.path.join(top, "ran.txt")),
         "「%」"),
    ]
    shots = harness.temp_dir("place-boxes")
    failed = []
    for n, (parent, decoy, reason) in enumerate(cases):
        try:
            refused_untouched(parent, decoy, reason, os.path.join(shots, "%d.png" % n))
        except AssertionError as e:
            failed.append((parent[:20], str(e)[:300]))
        harness.tidy_up()
    assert not failed, failed


def test_a_single_percent_sign_in_the_parent_keeps_working():
    # Wine's cmd drops the "%" from the batch's %0, so that its "DEL %0" misses; Windows keeps it.
    # Only the launcher's own part, up to the batch's start, is shown here.
    top = harness.temp_dir("place-percent")
    folder = place(top, "100%完了")
    launcher = harness.run_wine(os.path.join(folder, "ExamAutoRunner.exe"), cwd=top,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wizard.press(wizard.TITLE, "閉じる", timeout=30)
    assert launcher.wait(timeout=30) == 0
    assert not os.path.exists(os.path.join(folder, "##TMP##"))
    assert not harness.message_boxes(timeout=0.5)


def test_earcheck_never_opens_a_look_alike_of_its_arguments():
    parent, folder = wizard.install("place-html")
    out = harness.temp_dir("place-html-out")
    with open(os.path.join(out, "resume.html"), "wb") as f:
        f.write(b"the user's own")
    before = testlib.snapshot(out)
    rc, _, err = earcheck("--html", harness.winpath(os.path.join(out, "résumé.html")), harness.winpath(folder))
    assert rc == 2, (rc, err)
    assert "表せない文字" in err, err
    assert testlib.snapshot(out) == before


def test_earcheck_preview_writes_into_no_package_of_its_run():
    first = wizard.install("place-preview-1")[1]
    second = wizard.install("place-preview-2")[1]
    inside = os.path.join(first, "##TMP##", "previews")
    before = [testlib.snapshot(first), testlib.snapshot(second)]
    rc, _, err = earcheck("--preview", harness.winpath(inside), harness.winpath(os.path.join(first, "##TMP##")),
                          harness.winpath(os.path.join(second, "##TMP##")))
    assert rc == 2, (rc, err)
    assert "パッケージの中にあるため" in err, err
    assert [testlib.snapshot(first), testlib.snapshot(second)] == before, err


if __name__ == "__main__":
    harness.main(globals())
