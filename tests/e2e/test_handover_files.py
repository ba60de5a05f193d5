"""The hand-over writes only the package's own files, and hands the exam only what reached the
disk: on a full volume the entries that were not written stop it before the package is hidden
or renamed; a package that is a link to a master copy, or a settings file that is hard-linked
to a master's, is refused before anything is written, and the master stays as it was. (A
symbolic link to a file shows as a plain file under Wine: only Windows shows that case.)"""
import errno
import os
import shutil

import harness
import test_registration as reg
import test_registration_edges as edges

WRITE_FAILED = "システム情報の書き込みに失敗しました。"
DEPLOY_FAILED = "受験プログラムの展開に失敗しました。"


def small_volume(size):
    """A fresh tmpfs of this size (mount's form: "4m"), unmounted whatever happens."""
    point = harness.temp_dir("volume")
    return edges.mounted(point, ["mount", "-t", "tmpfs", "-o", "size=" + size, "tmpfs", point])


def fill(folder):
    """Writes a file into folder until its volume has no room left."""
    fd = os.open(os.path.join(folder, "filler"), os.O_WRONLY | os.O_CREAT)
    try:
        while True:
            os.write(fd, b"\0" * 4096)
    except OSError as e:
        assert e.errno == errno.ENOSPC, e
    finally:
        os.close(fd)


def register(parent, folder, report):
    launcher = reg.start(parent, folder, report=report)
    screen = reg.open_registration()
    reg.fill(screen, KaiCdEdt="12345", JuBanEdt="678")
    reg.enter(screen, "JuBanEdt")
    return launcher


def test_a_full_volume_stops_the_hand_over_before_the_package_is_renamed():
    with small_volume("4m") as parent:
        folder = os.path.join(parent, "launcher")
        os.makedirs(folder)
        harness.make_package(folder, mode="venue")
        shutil.copy(harness.exe("launcher"), os.path.join(folder, "ExamAutoRunner.exe"))
        fill(parent)
        before = reg.tree(parent, skip=("filler",))
        report = os.path.join(harness.temp_dir("report"), "report.txt")
        register(parent, folder, report)
        title, text = reg.box(timeout=30)
        # The detail names the first file whose value did not reach the disk.
        system = harness.winpath(folder) + "\\##TMP##\\system\\"
        assert title == "エラー", text
        assert text in ["%s\r\n\r\n%s%s に書き込めません" % (WRITE_FAILED, system, ini)
                        for ini in ("system.ini", "shiken.ini")], text
        assert not harness.message_boxes(timeout=1.5)
        # Nothing renamed, no batch, no exam started with empty entries (shiken.ini may have been
        # made, empty).
        shiken = os.path.join("launcher", "##TMP##", "system", "shiken.ini")
        after = reg.tree(parent, skip=("filler",))
        assert set(after) - {shiken} == set(before), sorted(set(after) ^ set(before))
        assert not os.path.exists(report)


def link_the_package(parent, folder):
    package, master = os.path.join(folder, "##TMP##"), os.path.join(parent, "master")
    os.rename(package, master)
    os.symlink(master, package)


def hard_link_system_ini(parent, folder):
    system_ini, master = os.path.join(folder, "##TMP##", "system", "system.ini"), os.path.join(parent, "master.ini")
    os.rename(system_ini, master)
    os.link(master, system_ini)


def test_a_package_or_settings_file_of_a_master_copy_is_refused_and_the_master_stays():
    for arrange in (link_the_package, hard_link_system_ini):
        parent, folder = reg.install(arrange.__name__, mode="venue")
        arrange(parent, folder)
        before = reg.tree(parent)
        report = os.path.join(harness.temp_dir("report"), "report.txt")
        register(parent, folder, report)
        assert reg.box(timeout=30) == ("エラー", DEPLOY_FAILED), arrange.__name__
        assert not harness.message_boxes(timeout=1.5), arrange.__name__
        assert reg.tree(parent) == before, arrange.__name__
        assert os.path.islink(os.path.join(folder, "##TMP##")) == (arrange is link_the_package)
        assert not os.path.exists(report)
        harness.tidy_up()


if __name__ == "__main__":
    harness.main(globals())
