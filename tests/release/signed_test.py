"""A signed release, and anyone rebuilding it: scripts/release.sh with a throwaway CA's
code-signing certificate (made here by openssl), once from a PKCS#12 file and once from a key
on a SoftHSM token (reusing that build), time-stamped by osslsigncode itself with the CA's
time-stamping key (there is no network). Every exe of both zips verifies against the CA; a
signature the CA does not vouch for stops the release; the signed earcheck.exe and launcher
still run under Wine; NOTICES.txt names every Debian package whose files the link maps show;
and a second copy of the tree, built afresh with --attach and the published signatures, gives
the same zips and SHA256SUMS byte for byte.

    signed_test.py [test_name...]     (EAR_REPRO_KEEP=1 keeps the work folder)

Two release builds (win64 and win32 each), registered under the label "release". Measured on
the 2-core machine while five other builds shared it: 59 minutes (the two release.sh builds
1644 s and 1729 s; signing and verifying the four exes again 8 s; the notices 67 s; Wine 64 s);
on an idle machine the builds take about 3 minutes each, so about 8 minutes in all.
"""
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import test_counts  # noqa: E402
from reproducible_test import copy_tree, project_version, PRESETS  # noqa: E402

SOFTHSM = "/usr/lib/softhsm/libsofthsm2.so"
# Not every osslsigncode stamps by itself (2.9 of Debian 12's backports does; check its help
# rather than its version). Without it the signatures here carry no time stamp, and say so.
STAMPS = "-TSA-certs" in subprocess.run(["osslsigncode", "--help"], capture_output=True, text=True).stdout
EXES = ("ExamAutoRunner.exe", "earcheck.exe")
_s = {}


def run(args, **kw):
    r = subprocess.run(args, capture_output=True, text=True, **kw)
    assert r.returncode == 0, f"{args}: {r.stdout}{r.stderr}"
    return r.stdout


def make_pki(d):
    """A root CA, a code-signing certificate and a time-stamping certificate it issued."""
    os.makedirs(d)
    ossl = lambda *a: run(["openssl", *a], cwd=d)  # noqa: E731
    ossl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "30",
         "-subj", "/CN=EAR Test Root", "-addext", "basicConstraints=critical,CA:TRUE",
         "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    for name, cn, usage in (("sign", "EAR Test Publisher", "codeSigning"), ("tsa", "EAR Test TSA", "critical,timeStamping")):
        ossl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", f"{name}.key", "-out", f"{name}.csr", "-subj", f"/CN={cn}")
        with open(os.path.join(d, f"{name}.ext"), "w") as f:
            f.write(f"basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage={usage}\n")
        ossl("x509", "-req", "-in", f"{name}.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
             "-out", f"{name}.pem", "-days", "30", "-extfile", f"{name}.ext")
    with open(os.path.join(d, "pass"), "w") as f:
        f.write("test password\n")
    ossl("pkcs12", "-export", "-inkey", "sign.key", "-in", "sign.pem", "-certfile", "ca.pem", "-out", "sign.p12",
         "-passout", "file:pass")
    for out, parts in (("chain.pem", ("sign.pem", "ca.pem")), ("tsa-chain.pem", ("tsa.pem", "ca.pem"))):
        with open(os.path.join(d, out), "w") as f:
            f.write("".join(open(os.path.join(d, p)).read() for p in parts))
    # A second root, which vouches for nothing of ours.
    ossl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "other.key", "-out", "other.pem", "-days", "30",
         "-subj", "/CN=Another Root", "-addext", "basicConstraints=critical,CA:TRUE")
    return d


def make_token(d, pki):
    """A SoftHSM token holding the code-signing key; {environment}."""
    os.makedirs(os.path.join(d, "tokens"))
    conf = os.path.join(d, "softhsm2.conf")
    with open(conf, "w") as f:
        f.write(f"directories.tokendir = {d}/tokens\nobjectstore.backend = file\nlog.level = ERROR\n")
    environment = dict(os.environ, SOFTHSM2_CONF=conf)
    run(["softhsm2-util", "--init-token", "--free", "--label", "ear-test", "--pin", "2468", "--so-pin", "1357"], env=environment)
    run(["openssl", "pkcs8", "-topk8", "-nocrypt", "-in", os.path.join(pki, "sign.key"), "-out", os.path.join(d, "sign.p8")])
    run(["softhsm2-util", "--import", os.path.join(d, "sign.p8"), "--token", "ear-test", "--label", "ear-sign",
         "--id", "01", "--pin", "2468"], env=environment)
    os.remove(os.path.join(d, "sign.p8"))
    with open(os.path.join(d, "pin"), "w") as f:
        f.write("2468\n")
    return {"SOFTHSM2_CONF": conf, "EAR_SIGN_PKCS11_MODULE": SOFTHSM,
            "EAR_SIGN_PKCS11_KEY": "pkcs11:token=ear-test;object=ear-sign;type=private",
            "EAR_SIGN_CERTS": os.path.join(pki, "chain.pem"), "EAR_SIGN_PASSWORD_FILE": os.path.join(d, "pin")}


def release(tree, extra, *args, expect_ok=True):
    environment = {k: v for k, v in os.environ.items() if not k.startswith(("EAR_SIGN", "EAR_TIMESTAMP"))}
    environment.update(SOURCE_DATE_EPOCH=str(_s["epoch"]), CCACHE_DISABLE="1", **extra)
    started = time.monotonic()
    r = subprocess.run(["scripts/release.sh", *args], cwd=tree, env=environment, capture_output=True, text=True)
    took = time.monotonic() - started
    if expect_ok:
        assert r.returncode == 0, r.stdout + r.stderr
    print(" ".join(["release.sh", *args]) + f": {took:.0f} s")
    return r


def keep_dist(tree, name):
    kept = os.path.join(_s["work"], name)
    shutil.copytree(os.path.join(tree, "dist"), kept)
    return kept


def exes_of(dist):
    """{(preset, exe): bytes} of both zips in DIST."""
    found = {}
    for preset in PRESETS:
        top = f"ExamAutoRunner-{_s['version']}-{preset}"
        with zipfile.ZipFile(os.path.join(dist, top + ".zip")) as z:
            for exe in EXES:
                found[(preset, exe)] = z.read(f"{top}/{exe}")
    return found


def verify_all(dist):
    """osslsigncode verify against the test CA, for every exe of both zips: {(signer, program
    name, web address)} of the signatures, each time-stamped by the test's TSA."""
    pki = _s["pki"]
    seen = set()
    for (preset, exe), data in exes_of(dist).items():
        path = os.path.join(_s["work"], "verify.exe")
        with open(path, "wb") as f:
            f.write(data)
        r = subprocess.run(["osslsigncode", "verify", "-CAfile", f"{pki}/ca.pem", "-TSA-CAfile", f"{pki}/ca.pem",
                            "-in", path], capture_output=True, text=True)
        assert r.returncode == 0 and "Signature verification: ok" in r.stdout, (preset, exe, r.stdout + r.stderr)
        assert "Message digest algorithm  : SHA256" in r.stdout, (preset, exe)
        if STAMPS:
            assert re.search(r"Countersignatures:\s+Timestamp time: ", r.stdout), (preset, exe, r.stdout)
            assert re.search(r"Timestamp verified using:(.|\n)*Subject: /CN=EAR Test TSA", r.stdout), (preset, exe)
        fields = [re.search(pattern + r"(.*)", r.stdout) for pattern in
                  (r"Signer #0:\s+Subject: ", r"Text description: ", r"URL description: ")]
        seen.add((exe,) + tuple(m.group(1).strip() if m else None for m in fields))
        # The same check against another root says no.
        other = subprocess.run(["osslsigncode", "verify", "-CAfile", f"{pki}/other.pem", "-TSA-CAfile", f"{pki}/other.pem",
                                "-in", path], capture_output=True, text=True)
        assert other.returncode != 0, (preset, exe)
    return seen


def test_signed_with_a_pkcs12_file():
    _s["version"] = project_version()
    _s["epoch"] = int(subprocess.run(["git", "-C", ROOT, "log", "-1", "--format=%ct"], capture_output=True,
                                     text=True).stdout.strip() or time.time())
    _s["work"] = work = tempfile.mkdtemp(prefix="ear-signed-")
    _s["pki"] = pki = make_pki(os.path.join(work, "pki"))
    _s["timestamp"] = {"EAR_SIGN_CAFILE": f"{pki}/ca.pem"}
    if STAMPS:
        _s["timestamp"].update(EAR_TIMESTAMP_TSA_CERTS=f"{pki}/tsa-chain.pem", EAR_TIMESTAMP_TSA_KEY=f"{pki}/tsa.key")
    else:
        print("osslsigncode " + run(["osslsigncode", "--version"]).split()[1] + " cannot time-stamp by itself: "
              "the signatures carry no time stamp")
    _s["tree"] = tree = os.path.join(work, "a", "src")
    copy_tree(tree)
    release(tree, dict(_s["timestamp"], EAR_SIGN_PKCS12=f"{pki}/sign.p12", EAR_SIGN_PASSWORD_FILE=f"{pki}/pass",
                       EAR_SIGN_URL="https://example.org/ExamAutoRunner"))
    _s["signed"] = dist = keep_dist(tree, "dist-pkcs12")
    url = "https://example.org/ExamAutoRunner"
    assert verify_all(dist) == {("ExamAutoRunner.exe", "/CN=EAR Test Publisher", "ExamAutoRunner", url),
                                ("earcheck.exe", "/CN=EAR Test Publisher", "ExamAutoRunner earcheck", url)}
    names = sorted(os.listdir(dist))
    tar = f"ExamAutoRunner-{_s['version']}-signatures.tar"
    assert names == sorted([f"ExamAutoRunner-{_s['version']}-{p}.zip" for p in PRESETS] + [tar, "SHA256SUMS"]), names
    with open(os.path.join(dist, "SHA256SUMS")) as f:
        sums = dict(reversed(line.split("  ", 1)) for line in f.read().splitlines())
    assert sorted(sums) == sorted(n for n in names if n != "SHA256SUMS")
    for name, digest in sums.items():
        with open(os.path.join(dist, name), "rb") as f:
            assert hashlib.sha256(f.read()).hexdigest() == digest, name


def test_signed_with_a_key_on_a_token():
    pki = _s["pki"]
    token = make_token(os.path.join(_s["work"], "hsm"), pki)
    release(_s["tree"], dict(_s["timestamp"], **token), "--reuse-build")
    dist = keep_dist(_s["tree"], "dist-token")
    assert verify_all(dist) == {("ExamAutoRunner.exe", "/CN=EAR Test Publisher", "ExamAutoRunner", None),
                                ("earcheck.exe", "/CN=EAR Test Publisher", "ExamAutoRunner earcheck", None)}
    # The same exes, signed afresh: the signed files differ (signing time), the signed code not.
    a, b = exes_of(_s["signed"]), exes_of(dist)
    for key in a:
        assert a[key] != b[key] and strip_signature(a[key]) == strip_signature(b[key]), key


def strip_signature(data):
    path = os.path.join(_s["work"], "strip.exe")
    with open(path, "wb") as f:
        f.write(data)
    run(["osslsigncode", "remove-signature", "-in", path, "-out", path + ".out"])
    with open(path + ".out", "rb") as f:
        out = f.read()
    os.remove(path + ".out")
    return out


def test_a_signature_that_does_not_verify_stops_the_release():
    pki = _s["pki"]
    r = release(_s["tree"], dict(_s["timestamp"], EAR_SIGN_PKCS12=f"{pki}/sign.p12",
                                 EAR_SIGN_PASSWORD_FILE=f"{pki}/pass", EAR_SIGN_CAFILE=f"{pki}/other.pem"),
                "--reuse-build", expect_ok=False)
    assert r.returncode != 0 and "verifying the signed" in r.stderr, r.stdout + r.stderr
    assert not os.path.exists(os.path.join(_s["tree"], "dist", f"ExamAutoRunner-{_s['version']}-win64.zip"))


def linked_packages(build_dir, target):
    """The Debian packages (dpkg -S) of the archives and objects TARGET's link map shows were
    taken, and "libjpeg-turbo" for the build's own libjpeg-turbo."""
    with open(os.path.join(build_dir, "symbols", target + ".map"), errors="replace") as f:
        text = f.read()
    paths = set(re.findall(r"^(\S+\.a)\([^)]+\)", text, re.M))
    paths |= {p for p in re.findall(r"^LOAD (\S+)$", text, re.M) if p.endswith((".o", ".obj"))}
    # The paths are relative to the folder the target was linked in.
    folder = run(["find", build_dir, "-path", f"*/CMakeFiles/{target}.dir", "-type", "d"]).split()
    assert len(folder) == 1, folder
    folder = os.path.dirname(os.path.dirname(folder[0]))
    found = set()
    for path in paths:
        full = os.path.realpath(os.path.join(folder, path))
        assert os.path.exists(full), (target, path)
        if full.startswith(os.path.realpath(build_dir) + "/"):
            if "/_deps/libjpeg-turbo-build/" in full:
                found.add("libjpeg-turbo")
            continue
        found.add(run(["dpkg-query", "-S", full]).split(":", 1)[0])
    return found


def without_part(notices, title):
    """NOTICES.txt less the part whose heading starts with TITLE."""
    rule = "=" * 78
    start = notices.index(rule + "\r\n" + title)
    closing = notices.index(rule, start + len(rule))
    end = notices.find(rule, closing + len(rule))
    return notices[:start] + (notices[end:] if end >= 0 else "")


def missing_notices(packages, notices):
    """The packages whose part NOTICES.txt lacks (each part's heading names its package)."""
    headings = "\n".join(re.findall(r"^={78}\r?\n(.*?)\r?\n={78}", notices, re.M | re.S))
    return sorted(p for p in packages if (p if p == "libjpeg-turbo" else f"Debian's {p}") not in headings)


def test_notices_name_every_package_the_link_took():
    version = _s["version"]
    for preset in PRESETS:
        build = os.path.join(_s["tree"], "build", f"release-{preset}")
        packages = set()
        for exe in ("ExamAutoRunner", "earcheck"):
            packages |= linked_packages(build, exe)
        top = f"ExamAutoRunner-{version}-{preset}"
        with zipfile.ZipFile(os.path.join(_s["signed"], top + ".zip")) as z:
            notices = z.read(f"{top}/NOTICES.txt").decode("utf-8")
        triplet = {"win64": "x86-64", "win32": "i686"}[preset]
        for need in ("libjpeg-turbo", f"mingw-w64-{triplet}-dev", "libz-mingw-w64-dev", f"g++-mingw-w64-{triplet}-posix"):
            assert need in packages, (preset, need, packages)
        assert missing_notices(packages, notices) == [], (preset, packages)
        for text in ("This software is based in part on the work of the Independent JPEG Group.",
                     "Lucent Technologies", "mingw-w64-crt/gdtoa/*", "winpthreads", "Jean-loup Gailly",
                     "GCC\r\nRuntime Library Exception"):
            assert text in notices, (preset, text)
        # With a part taken out, the check names its packages.
        cut = without_part(notices, "GCC runtime libraries")
        assert missing_notices(packages, cut) == sorted(
            p for p in packages if p.endswith(f"-mingw-w64-{triplet}-posix")), missing_notices(packages, cut)
        assert missing_notices(packages, without_part(notices, "libjpeg-turbo")) == ["libjpeg-turbo"]
    # make_release.py itself refuses to pack a link whose package it has no notice for.
    r = subprocess.run([os.environ.get("EAR_PYTHON", "/usr/bin/python3"), "-c",
                        "import sys, make_release as m; m.NOTICE_RULES = [r for r in m.NOTICE_RULES "
                        "if 'libz' not in r[0]]; m.notices('0', 'win64', sys.argv[1])",
                        os.path.join(_s["tree"], "build", "release-win64")],
                       cwd=os.path.join(_s["tree"], "scripts"), capture_output=True, text=True)
    assert r.returncode != 0 and "libz-mingw-w64-dev" in r.stderr, r.stdout + r.stderr


def wine_rig():
    if "rig" not in _s:
        _s["rig"] = os.path.join(_s["work"], "wine")
        run([os.path.join(ROOT, "tests/wine/start.sh"), _s["rig"]])
    return dict(os.environ, EAR_WINE_STATE=_s["rig"])


def test_signed_programs_run_under_wine():
    environment = wine_rig()
    folder = os.path.join(_s["work"], "run")
    os.makedirs(folder)
    for exe, data in ((e, d) for (p, e), d in exes_of(_s["signed"]).items() if p == "win64"):
        with open(os.path.join(folder, exe), "wb") as f:
            f.write(data)
    wine = os.path.join(ROOT, "tests/wine/run-in-wine.sh")
    out = run([wine, os.path.join(folder, "earcheck.exe"), "--version"], env=environment, cwd=folder)
    assert out.strip() == f"earcheck {_s['version']}", out
    # The launcher, started in a folder without a package, comes up with a window of its own.
    display = ":" + open(os.path.join(_s["rig"], "display")).read().strip()
    launcher = subprocess.Popen([wine, os.path.join(folder, "ExamAutoRunner.exe")], env=environment, cwd=folder,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline, names = time.monotonic() + 60, []
        while time.monotonic() < deadline and not names:
            time.sleep(1)
            listed = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."], capture_output=True,
                                    text=True, env=dict(environment, DISPLAY=display)).stdout.split()
            names = [subprocess.run(["xdotool", "getwindowname", w], capture_output=True, text=True,
                                    env=dict(environment, DISPLAY=display)).stdout.strip() for w in listed]
            names = [n for n in names if n]
        print("launcher windows: " + repr(names))
        assert names, "no window of the signed launcher"
    finally:
        launcher.kill()
        subprocess.run([os.path.join(ROOT, "tests/wine/stop.sh"), _s.pop("rig")], capture_output=True)


def test_attach_in_a_second_copy_gives_the_same_release():
    tree = os.path.join(_s["work"], "second copy", "ExamAutoRunner")
    copy_tree(tree)
    tar = os.path.join(_s["signed"], f"ExamAutoRunner-{_s['version']}-signatures.tar")
    release(tree, {"EAR_SIGN_CAFILE": os.path.join(_s["pki"], "ca.pem")}, "--attach", tar)
    ours, theirs = (sorted(os.listdir(d)) for d in (_s["signed"], os.path.join(tree, "dist")))
    assert ours == theirs, (ours, theirs)
    for name in ours:
        with open(os.path.join(_s["signed"], name), "rb") as a, open(os.path.join(tree, "dist", name), "rb") as b:
            assert a.read() == b.read(), name + " differs"
    # A signature attached to other bytes does not verify: --attach fails rather than write it.
    with open(os.path.join(tree, "build", "release-win64", "ExamAutoRunner.exe"), "r+b") as f:
        f.seek(0x400)
        byte = f.read(1)
        f.seek(0x400)
        f.write(bytes([byte[0] ^ 0xFF]))
    r = subprocess.run([os.environ.get("EAR_PYTHON", "/usr/bin/python3"), "scripts/make_release.py", "--version",
                        _s["version"], "--epoch", str(_s["epoch"]), "--out", "dist-bad", "--attach", tar,
                        "--build", "win64=build/release-win64"],
                       cwd=tree, capture_output=True, text=True,
                       env=dict(os.environ, EAR_SIGN_CAFILE=os.path.join(_s["pki"], "ca.pem")))
    assert r.returncode != 0 and "ExamAutoRunner.exe" in r.stderr, r.stdout + r.stderr


def tidy():
    if "rig" in _s:
        subprocess.run([os.path.join(ROOT, "tests/wine/stop.sh"), _s.pop("rig")], capture_output=True)
    if "work" in _s:
        if os.environ.get("EAR_REPRO_KEEP") == "1":
            print("kept " + _s["work"])
        else:
            shutil.rmtree(_s["work"], ignore_errors=True)


if __name__ == "__main__":
    try:
        test_counts.main_functions(globals())
    finally:
        tidy()
