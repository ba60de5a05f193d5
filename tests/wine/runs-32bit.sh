#!/usr/bin/env bash
# Exits 0 when this machine's kernel runs 32-bit x86 programs, which the i386 root and its
# 32-bit Wine need; otherwise prints why not and exits 1. A kernel booted without its 32-bit
# emulation (ia32_emulation=off, or a hypervisor that leaves it out) refuses every such
# program with "Exec format error". The probe is a 93-byte i386 program that only exits.
set -u
probe=$(mktemp "${TMPDIR:-/tmp}/ear-i386-probe.XXXXXX") || exit 1
trap 'rm -f "$probe"' EXIT
python3 - "$probe" <<'PY'
import struct, sys
code = bytes([0xB8, 1, 0, 0, 0, 0x31, 0xDB, 0xCD, 0x80])  # exit(0) by int 0x80
base, ehdr, phdr = 0x08048000, 52, 32
size = ehdr + phdr + len(code)
elf = b"\x7fELF" + bytes([1, 1, 1]) + bytes(9)
elf += struct.pack("<HHIIIIIHHHHHH", 2, 3, 1, base + ehdr + phdr, ehdr, 0, 0, ehdr, phdr, 1, 0, 0, 0)
elf += struct.pack("<IIIIIIII", 1, 0, base, base, size, size, 5, 0x1000)
with open(sys.argv[1], "wb") as f:
    f.write(elf + code)
PY
chmod 755 "$probe"
"$probe" 2>/dev/null
rc=$?
[ "$rc" -eq 0 ] && exit 0
echo "this machine's kernel runs no 32-bit programs (a 32-bit probe ended with code $rc); 32-bit Wine cannot run here" >&2
exit 1
