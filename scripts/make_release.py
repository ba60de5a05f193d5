#!/usr/bin/env python3
"""Packs built executables into the release's zips (called by scripts/release.sh).

    make_release.py --version 1.1.0 --epoch SOURCE_DATE_EPOCH --out dist \
                    --build win64=build/release-win64 --build win32=build/release-win32 \
                    [--attach SIGNATURES_TAR]

writes OUT/ExamAutoRunner-<version>-<preset>.zip for each build and OUT/SHA256SUMS over them.
Each zip holds one folder ExamAutoRunner-<version>-<preset>/ with ExamAutoRunner.exe,
earcheck.exe, the Japanese guides as self-contained HTML pages (docs/ja/*.html, pictures
inside), NOTICES.txt (the notices of what the executables carry, made from the link maps and
Debian's copyright files) and a SHA256SUMS of those files, so a centre can check a copy of the
launcher on a PC against the zip it came from.

Signing (osslsigncode, SHA-256), when the environment asks for it:
    EAR_SIGN_PKCS12 (+ EAR_SIGN_PASSWORD_FILE)                       a PKCS#12 file, or
    EAR_SIGN_PKCS11_MODULE + EAR_SIGN_PKCS11_KEY + EAR_SIGN_CERTS    a key on a token or HSM
      (EAR_SIGN_PASSWORD_FILE holds its PIN; EAR_SIGN_CERTS the certificate chain, PEM)
    EAR_SIGN_URL              the web address in the signature
    EAR_TIMESTAMP_URL         an RFC 3161 time-stamp service
    EAR_TIMESTAMP_TSA_CERTS + EAR_TIMESTAMP_TSA_KEY   or a time-stamp authority's own chain and
                              key, with which osslsigncode stamps by itself (offline, tests)
    EAR_SIGN_CAFILE           the roots the signature is verified against (default: the system's)
Each exe is verified right after signing; the zips hold only signed exes, and
OUT/ExamAutoRunner-<version>-signatures.tar holds the detached signatures. --attach takes such
a file instead: its signatures are attached to the exes just built (and verified), which gives
the signed release byte for byte when the exes are those the publisher built.

Everything is the same bytes for the same inputs: entries sorted, every time the commit's
(SOURCE_DATE_EPOCH), fixed attributes, one compression level.
"""
import argparse
import base64
import fnmatch
import hashlib
import html
import io
import os
import pathlib
import re
import subprocess
import sys
import tarfile
import tempfile
import textwrap
import time
import zipfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
GUIDES = ["docs/ja/operation-guide.md", "docs/ja/package-guide.md"]
JPEG_DIR = ROOT / "third_party/libjpeg-turbo"
JPEG_SRC = JPEG_DIR / "src"
EXES = {"ExamAutoRunner.exe": "ExamAutoRunner.exe", "earcheck.exe": "tools/earcheck/earcheck.exe"}
# The program name in each signature (what Windows shows as the signed program).
SIGNED_NAMES = {"ExamAutoRunner.exe": "ExamAutoRunner", "earcheck.exe": "ExamAutoRunner earcheck"}


def fail(message):
    sys.exit("make_release.py: " + message)


# ---------------------------------------------------------------------------------------------
# The guides: one self-contained HTML page each.

PAGE_CSS = """
body { font-family: "Yu Gothic UI", "Yu Gothic", "Meiryo", "MS PGothic", "Hiragino Sans",
       "Noto Sans CJK JP", "IPAPGothic", "IPAGothic", sans-serif;
       line-height: 1.7; color: #111; max-width: 60em; margin: 2em auto; padding: 0 1.5em; }
h1 { font-size: 1.6em; border-bottom: 3px solid #245; padding-bottom: .3em; }
h2 { font-size: 1.3em; border-bottom: 1px solid #889; margin-top: 2em; }
h3 { font-size: 1.1em; margin-top: 1.5em; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #999; padding: .3em .6em; vertical-align: top; text-align: left; }
th { background: #e8ecf2; }
code { font-family: "MS Gothic", "BIZ UDGothic", "IPAGothic", monospace; background: #f2f2f2;
       padding: 0 .2em; }
pre { background: #f2f2f2; padding: .6em 1em; overflow-x: auto; }
pre code { padding: 0; }
img { max-width: 100%; height: auto; border: 1px solid #ccc; }
@media print {
  body { max-width: none; margin: 0; padding: 0; font-size: 10.5pt; color: #000; }
  a { color: #000; text-decoration: none; }
  h1, h2, h3 { break-after: avoid; page-break-after: avoid; }
  img, table, pre, tr { break-inside: avoid; page-break-inside: avoid; }
  pre { white-space: pre-wrap; }
}
@page { size: A4; margin: 15mm; }
"""

PICTURE_TYPES = {".png": "image/png", ".jpg": "image/jpeg", ".jpeg": "image/jpeg", ".gif": "image/gif"}


def guide_pictures(guide):
    """The local pictures a guide shows: {target as written: path}."""
    path = ROOT / guide
    found = {}
    for target in re.findall(r"!\[[^\]]*\]\(([^)\s]+)\)", path.read_text(encoding="utf-8")):
        if "://" in target:
            continue
        picture = (path.parent / target).resolve()
        if not picture.is_file():
            fail(f"{guide} shows {target}, which does not exist")
        if picture.suffix.lower() not in PICTURE_TYPES:
            fail(f"{guide} shows {target}, a picture of a kind the page cannot embed")
        found[target] = picture
    return found


def guide_page(guide):
    """GUIDE (Markdown) as one HTML page: pictures as data: URIs, links to the other guides'
    .md as links to their pages beside it."""
    import markdown  # Debian's python3-markdown
    text = (ROOT / guide).read_text(encoding="utf-8")
    body = markdown.markdown(text, extensions=["tables", "fenced_code"], output_format="html")
    pictures = guide_pictures(guide)

    def embed(match):
        target = html.unescape(match.group(2))
        if target not in pictures:
            return match.group(0)
        picture = pictures[target]
        data = base64.b64encode(picture.read_bytes()).decode("ascii")
        return f'{match.group(1)}data:{PICTURE_TYPES[picture.suffix.lower()]};base64,{data}"'
    body = re.sub(r'(<img[^>]*?\ssrc=")([^"]*)"', embed, body)
    body = re.sub(r'(<a[^>]*?\shref="(?![a-z]+:)[^"#]*?)\.md(["#])', r"\1.html\2", body)
    title = re.search(r"<h1[^>]*>(.*?)</h1>", body, re.S)
    title = re.sub(r"<[^>]+>", "", title.group(1)) if title else pathlib.Path(guide).stem
    page = ("<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            f"<title>{title}</title>\n<style>{PAGE_CSS}</style>\n</head>\n<body>\n{body}\n</body>\n</html>\n")
    return page.encode("utf-8")


def guide_files():
    """{name in the zip: bytes} of the guides' pages."""
    return {str(pathlib.PurePosixPath(g).with_suffix(".html")): guide_page(g) for g in GUIDES}


# ---------------------------------------------------------------------------------------------
# NOTICES.txt: what the link maps say the exes carry, with the notices from Debian's copyright
# files of the packages that brought it.

def linked_inputs(map_text):
    """The files a GNU ld link map says were linked: archives with their members taken, and
    whole object files. {path: set of members} (an object file has no members)."""
    inputs = {}
    for line in map_text.splitlines():
        if line.startswith("LOAD "):
            path = line[5:].strip()
            if path.endswith((".o", ".obj")):  # not archives, nor the linker's own "dll stuff"
                inputs.setdefault(path, set())
            continue
        m = re.match(r"(\S+\.a)\(([^)]+)\)", line)
        if m:
            inputs.setdefault(m.group(1), set()).add(m.group(2))
    return inputs


def owning_packages(paths):
    """{path: the Debian package that installed it}; a path no package installed stops the release."""
    run = subprocess.run(["dpkg-query", "-S", *sorted(paths)], capture_output=True, text=True)
    owners = {}
    for line in run.stdout.splitlines():
        package, _, path = line.partition(": ")
        owners[path] = package.split(",")[0].split(":")[0].strip()
    unknown = sorted(set(paths) - set(owners))
    if unknown:
        fail(f"the link used {', '.join(unknown)}, which no Debian package installed: the notice is unknown")
    return owners


def dep5(text):
    """A machine-readable Debian copyright file: ([(files, copyright, licence name, own text)],
    {licence name in lower case: text of its stand-alone paragraph})."""
    stanzas, licences = [], {}
    for paragraph in re.split(r"\n[ \t]*\n", text):
        fields, key = {}, None
        for line in paragraph.splitlines():
            if line[:1] in (" ", "\t") and key:
                fields[key].append(line[1:].rstrip() if line[0] == " " else line.strip())  # keeps a text's indents
            elif ":" in line:
                key, value = line.split(":", 1)
                fields[key] = [value.strip()]
        if "License" not in fields:
            continue
        name = fields["License"][0]
        own = "\n".join("" if l.strip() == "." else l for l in fields["License"][1:]).strip("\n")
        if "Files" in fields:
            files = " ".join(fields["Files"]).split()
            holders = [c.strip() for c in fields.get("Copyright", []) if c.strip()]
            stanzas.append((files, holders, name, own))
        elif own:
            licences[name.lower()] = own
    return stanzas, licences


def dep5_notices(text, keep, heading):
    """The stanzas of a copyright file for which keep(file pattern) holds, each with its
    copyright lines and licence, the stand-alone licence texts they name once at the end."""
    stanzas, licences = dep5(text)
    out, named = [heading], []
    for files, holders, name, own in stanzas:
        kept = [f for f in files if keep(f)]
        if not kept:
            continue
        out.append(textwrap.fill("Files: " + " ".join(kept), 78, subsequent_indent="  ",
                                 break_on_hyphens=False))
        out += ["Copyright: " + holders[0]] + ["           " + h for h in holders[1:]] if holders else []
        out.append("License: " + name)
        if own:
            out.append(textwrap.indent(own, "  "))
        else:
            named += [n.strip() for n in re.split(r"\s+(?:and|or)\s+", name) if n.strip()]
        out.append("")
    for name in dict.fromkeys(named):
        if name.lower() in licences:
            out += [f"License {name}:", textwrap.indent(licences[name.lower()], "  "), ""]
    return "\n".join(out).rstrip() + "\n"


def heading(title, sources):
    line = "=" * 78
    wrapped = [textwrap.fill(s, 78, subsequent_indent="  ", break_on_hyphens=False) for s in sources]
    return "\n".join([line, title, *wrapped, line]) + "\n"


def taken_from(packages):
    """Where a part's code comes from: each Debian package with the files the link took."""
    return [f"Debian's {p}: {', '.join(sorted(files))}" for p, files in sorted(packages.items())]


def copyright_file(packages):
    return "/usr/share/doc/" + sorted(packages)[0] + "/copyright"


def mingw_notice(packages, text):
    # The runtime's start-up code, C library extras and winpthreads; not its headers' own
    # notices, test programs or the profiler's start-up code (linked only with -pg).
    parts = ("mingw-w64-crt/", "mingw-w64-libraries/winpthreads/")
    not_linked = ("mingw-w64-crt/testcases/", "mingw-w64-crt/profile/",
                  "mingw-w64-libraries/winpthreads/tests_pthread/")
    return dep5_notices(
        text, lambda f: f == "*" or (f.startswith(parts) and not f.startswith(not_linked)),
        heading("MinGW-w64 runtime: program start-up, C runtime extras (gdtoa, printf), winpthreads",
                taken_from(packages)) + f"\nFrom {copyright_file(packages)}:\n")


def zlib_notice(packages, text):
    # libz.a is built from the top folder of zlib's source; contrib/ is not in it.
    return dep5_notices(text, lambda f: "/" not in f,
                        heading("zlib: PNG decoding", taken_from(packages)) + f"\nFrom {copyright_file(packages)}:\n")


def gcc_notice(packages, text):
    start = text.find("The following runtime libraries are licensed under")
    if start < 0:
        fail(f"{copyright_file(packages)} names no runtime library exception")
    paragraph = text[start:text.index("\n\n", text.index("\n\n", start) + 2)]
    return (heading("GCC runtime libraries: C++ library, support routines", taken_from(packages))
            + f"\nFrom {copyright_file(packages)}:\n" + paragraph.strip() + "\n")


def jpeg_notice(sources):
    """libjpeg-turbo's notices from the debian/copyright of the pinned Debian source, for the
    source files whose objects the link took."""
    debian = next(JPEG_DIR.glob("libjpeg-turbo_*.debian.tar.xz"), None)
    if debian is None:
        fail(f"no Debian libjpeg-turbo source in {JPEG_DIR}: run scripts/install-deps.sh")
    with tarfile.open(debian) as t:
        text = t.extractfile("debian/copyright").read().decode("utf-8")
    version = (JPEG_SRC / ".ear-debian-version").read_text().split()[0]
    return dep5_notices(
        text, lambda f: any(fnmatch.fnmatchcase(s, f) for s in sources),
        heading(f"libjpeg-turbo {version}: JPEG decoding",
                [f"libjpeg-turbo: Debian's source, built here: {', '.join(sources)}"])
        + "\nThis software is based in part on the work of the Independent JPEG Group.\n"
        + f"\nFrom debian/copyright of {debian.name}:\n")


# Debian packages whose files a link may take, and how their notices are made. A package not
# here stops the release: a notice is never left out unseen.
NOTICE_RULES = [
    (r"mingw-w64-(x86-64|i686)-dev", mingw_notice),
    (r"libz-mingw-w64-dev", zlib_notice),
    (r"g(cc|\+\+)-mingw-w64-(x86-64|i686)(-posix|-win32)?", gcc_notice),
]


def link_folder(build_dir, target):
    """The folder a target was linked in: the paths in its link map are relative to it."""
    found = sorted(build_dir.rglob(f"CMakeFiles/{target}.dir"))
    if len(found) != 1:
        fail(f"cannot tell where {target} was linked in {build_dir}")
    return found[0].parent.parent


def linked_packages(build_dir, targets):
    """{Debian package, or "libjpeg-turbo": set of the files (for libjpeg-turbo: the sources)
    taken from it} by the link maps of TARGETS in a build; the build's own libraries are ours."""
    build_dir = pathlib.Path(build_dir).resolve()
    jpeg_build = build_dir / "_deps" / "libjpeg-turbo-build"
    found, system = {}, set()
    for target in targets:
        map_path = build_dir / "symbols" / f"{target}.map"
        if not map_path.is_file():
            fail(f"no link map {map_path}: the notices are made from it")
        folder = link_folder(build_dir, target)
        for path, members in linked_inputs(map_path.read_text(errors="replace")).items():
            full = (folder / path).resolve()
            if not full.exists():
                fail(f"{map_path} names {path}, which is not there")
            if full.is_relative_to(jpeg_build):
                found.setdefault("libjpeg-turbo", set()).update(re.sub(r"\.(obj|o)$", "", m) for m in members)
            elif not full.is_relative_to(build_dir):
                system.add(str(full))
    for path, package in owning_packages(system).items():
        found.setdefault(package, set()).add(pathlib.Path(path).name)
    return found


def notices(version, preset, build_dir):
    packages = linked_packages(build_dir, [pathlib.Path(exe).stem for exe in EXES.values()])
    parts = [f"ExamAutoRunner {version} ({preset}): notices\n",
             "ExamAutoRunner.exe and earcheck.exe include the code below, linked statically. Its\n"
             "licences ask for these notices to travel with the programs. Each part names the\n"
             "files the link took and the Debian copyright file its notices come from.\n"]
    groups = {}  # packages of one rule with one copyright file make one part
    for package, files in sorted(packages.items()):
        if package == "libjpeg-turbo":
            continue
        maker = next((make for pattern, make in NOTICE_RULES if re.fullmatch(pattern, package)), None)
        if maker is None:
            fail(f"the executables link {', '.join(sorted(files))} of the Debian package "
                 f"{package}, and NOTICE_RULES has no notice for it")
        text = pathlib.Path(f"/usr/share/doc/{package}/copyright").read_text(encoding="utf-8")
        groups.setdefault((maker, text), {})[package] = files
    parts += [maker(group, text) for (maker, text), group in groups.items()]
    if "libjpeg-turbo" in packages:
        parts.append(jpeg_notice(sorted(packages["libjpeg-turbo"])))
    text = "\n".join(parts)
    # Notepad on older Windows shows only CRLF line ends as lines.
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


# ---------------------------------------------------------------------------------------------
# Signing.

def env(name):
    return os.environ.get(name, "").strip()


def signing_options():
    """osslsigncode's sign options from the environment (without -n, -in, -out), or None."""
    p12, module = env("EAR_SIGN_PKCS12"), env("EAR_SIGN_PKCS11_MODULE")
    if not p12 and not module:
        return None
    if p12 and module:
        fail("set EAR_SIGN_PKCS12 or EAR_SIGN_PKCS11_MODULE, not both")
    if p12:
        options = ["-pkcs12", p12]
    else:
        key, certs = env("EAR_SIGN_PKCS11_KEY"), env("EAR_SIGN_CERTS")
        if not key or not certs:
            fail("EAR_SIGN_PKCS11_MODULE needs EAR_SIGN_PKCS11_KEY and EAR_SIGN_CERTS")
        options = ["-pkcs11module", module, "-key", key, "-certs", certs]
    if env("EAR_SIGN_PASSWORD_FILE"):
        options += ["-readpass", env("EAR_SIGN_PASSWORD_FILE")]
    options += ["-h", "sha256"]
    if env("EAR_SIGN_URL"):
        options += ["-i", env("EAR_SIGN_URL")]
    if env("EAR_TIMESTAMP_URL"):
        options += ["-ts", env("EAR_TIMESTAMP_URL")]
    if env("EAR_TIMESTAMP_TSA_CERTS") or env("EAR_TIMESTAMP_TSA_KEY"):
        if not env("EAR_TIMESTAMP_TSA_CERTS") or not env("EAR_TIMESTAMP_TSA_KEY"):
            fail("EAR_TIMESTAMP_TSA_CERTS and EAR_TIMESTAMP_TSA_KEY go together")
        options += ["-TSA-certs", env("EAR_TIMESTAMP_TSA_CERTS"), "-TSA-key", env("EAR_TIMESTAMP_TSA_KEY")]
    return options


def trust_options():
    cafile = env("EAR_SIGN_CAFILE")
    return ["-CAfile", cafile, "-TSA-CAfile", cafile] if cafile else []


def osslsigncode(what, *args):
    run = subprocess.run(["osslsigncode", *args], capture_output=True, text=True)
    if run.returncode != 0:
        fail(f"{what} failed:\n{run.stdout}{run.stderr}")
    return run


def sign(data, name, options, work):
    """DATA signed and verified; and its detached signature."""
    unsigned, signed, signature = (os.path.join(work, n) for n in ("in.exe", "out.exe", "out.sig"))
    pathlib.Path(unsigned).write_bytes(data)
    for path in (signed, signature):
        if os.path.exists(path):
            os.remove(path)
    osslsigncode(f"signing {name}", "sign", *options, "-n", SIGNED_NAMES[name], "-in", unsigned, "-out", signed)
    osslsigncode(f"verifying the signed {name}", "verify", *trust_options(), "-in", signed)
    osslsigncode(f"taking the signature of {name}", "extract-signature", "-in", signed, "-out", signature)
    return pathlib.Path(signed).read_bytes(), pathlib.Path(signature).read_bytes()


def attach(data, name, signature, work):
    """DATA with SIGNATURE attached, verified against it (a signature of other bytes fails)."""
    unsigned, signed, sig = (os.path.join(work, n) for n in ("in.exe", "out.exe", "in.sig"))
    pathlib.Path(unsigned).write_bytes(data)
    pathlib.Path(sig).write_bytes(signature)
    if os.path.exists(signed):
        os.remove(signed)
    osslsigncode(f"attaching the signature of {name}", "attach-signature", *trust_options(),
                 "-sigin", sig, "-in", unsigned, "-out", signed)
    osslsigncode(f"verifying the signed {name}", "verify", *trust_options(), "-in", signed)
    return pathlib.Path(signed).read_bytes()


def read_signatures(path):
    with tarfile.open(path) as t:
        return {m.name: t.extractfile(m).read() for m in t.getmembers() if m.isfile()}


def write_tar(path, files, epoch):
    """files: {name: bytes}. Same inputs, same bytes."""
    out = io.BytesIO()
    with tarfile.open(fileobj=out, mode="w", format=tarfile.USTAR_FORMAT) as t:
        for name in sorted(files):
            info = tarfile.TarInfo(name)
            info.size, info.mtime, info.mode = len(files[name]), epoch, 0o644
            info.uid = info.gid = 0
            info.uname = info.gname = ""
            t.addfile(info, io.BytesIO(files[name]))
    pathlib.Path(path).write_bytes(out.getvalue())


# ---------------------------------------------------------------------------------------------

def sha256(data):
    return hashlib.sha256(data).hexdigest()


def write_zip(path, folder, files, epoch):
    """files: {name inside folder: bytes}. Same inputs, same bytes."""
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # a zip's clock starts in 1980
    with zipfile.ZipFile(path, "w") as z:
        for name in sorted(files):
            info = zipfile.ZipInfo(f"{folder}/{name}", date_time=stamp)
            info.create_system = 3
            mode = 0o755 if name.endswith(".exe") else 0o644
            info.external_attr = (0o100000 | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, files[name], compresslevel=9)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--version", required=True)
    ap.add_argument("--epoch", type=int, required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--build", action="append", required=True, help="PRESET=BUILD_DIR")
    ap.add_argument("--attach", help="a signatures tar of a signed release of this commit")
    a = ap.parse_args()
    options = signing_options()
    if options and a.attach:
        fail("--attach attaches published signatures: it signs nothing (unset EAR_SIGN_*)")
    given = read_signatures(a.attach) if a.attach else None
    out = pathlib.Path(a.out)
    out.mkdir(parents=True, exist_ok=True)
    docs = guide_files()
    written, signatures = [], {}
    with tempfile.TemporaryDirectory(prefix="ear-sign-") as work:
        for build in a.build:
            preset, build_dir = build.split("=", 1)
            name = f"ExamAutoRunner-{a.version}-{preset}"
            files = dict(docs)
            for exe, built in EXES.items():
                data = (pathlib.Path(build_dir) / built).read_bytes()
                key = f"{name}/{exe}.sig"
                if options:
                    data, signatures[key] = sign(data, exe, options, work)
                elif given is not None:
                    if key not in given:
                        fail(f"{a.attach} holds no signature {key}")
                    data, signatures[key] = attach(data, exe, given[key], work), given[key]
                files[exe] = data
            files["NOTICES.txt"] = notices(a.version, preset, build_dir)
            files["SHA256SUMS"] = "".join(f"{sha256(files[n])}  {n}\n" for n in sorted(files)).encode()
            write_zip(out / f"{name}.zip", name, files, a.epoch)
            written.append(f"{name}.zip")
    if given is not None and sorted(given) != sorted(signatures):
        fail(f"{a.attach} holds signatures of no file built here: "
             + ", ".join(sorted(set(given) - set(signatures))))
    if signatures:
        tar = f"ExamAutoRunner-{a.version}-signatures.tar"
        write_tar(out / tar, signatures, a.epoch)
        written.append(tar)
    sums = "".join(f"{sha256((out / n).read_bytes())}  {n}\n" for n in sorted(written))
    (out / "SHA256SUMS").write_text(sums)
    for n in sorted(written) + ["SHA256SUMS"]:
        print(f"{out / n}  {(out / n).stat().st_size:,} bytes")


if __name__ == "__main__":
    main()
