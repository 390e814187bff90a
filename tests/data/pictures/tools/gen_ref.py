#!/usr/bin/env python3
"""Expected picture of a PNG as a colour-managed viewer shows it: decoded by ffmpeg
(which ignores colour chunks), the file's gamma undone and the
sRGB curve applied, rounded to 8 bits. usage: gen_ref.py IN.png FILE_GAMMA OUT.png
(FILE_GAMMA "-": no colour chunk, the samples as they are) [swap-rg: red and green
change places, as a profile that swaps them asks]."""
import struct, subprocess, sys, zlib

src, gamma, out = sys.argv[1], sys.argv[2], sys.argv[3]
swap = sys.argv[4:] == ["swap-rg"]
probe = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                        "stream=width,height", "-of", "csv=p=0", src],
                       capture_output=True, text=True, check=True).stdout.strip().split(",")
width, height = int(probe[0]), int(probe[1])
# 16-bit sources at 16 bits, the others at 8: ffmpeg's widening is not exact.
deep = "16" in subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                               "stream=pix_fmt", "-of", "csv=p=0", src],
                              capture_output=True, text=True, check=True).stdout
fmt, top = ("rgba64le", 65535) if deep else ("rgba", 255)
raw = subprocess.run(["ffmpeg", "-v", "error", "-i", src, "-f", "rawvideo", "-pix_fmt", fmt, "-"],
                     capture_output=True, check=True).stdout
samples = struct.unpack("<%dH" % (len(raw) // 2), raw) if deep else raw

def encode(v):
    if gamma != "-":
        v = v ** (1 / float(gamma))
        v = 12.92 * v if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
    return max(0, min(255, int(v * 255 + 0.5)))

table = {}
rows = []
for y in range(height):
    row = bytearray([0])
    for x in range(width):
        i = (y * width + x) * 4
        for c in ((1, 0, 2) if swap else range(3)):
            s = samples[i + c]
            if s not in table: table[s] = encode(s / top)
            row.append(table[s])
        row.append((samples[i + 3] * 255 + top // 2) // top)
    rows.append(bytes(row))

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

with open(out, "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))
