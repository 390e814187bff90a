#!/usr/bin/env python3
"""Embeds an ICC profile into a PNG (iCCP chunk after IHDR) or a JPEG (APP2 after
SOI), leaving the pixels as they are. usage: embed_icc.py IN PROFILE.icc OUT"""
import struct, sys, zlib

src, profile, out = sys.argv[1], open(sys.argv[2], "rb").read(), sys.argv[3]
data = open(src, "rb").read()
if data.startswith(b"\x89PNG"):
    body = b"profile\x00\x00" + zlib.compress(profile)
    crc = zlib.crc32(b"iCCP" + body)
    chunk = struct.pack(">I", len(body)) + b"iCCP" + body + struct.pack(">I", crc)
    end_of_ihdr = 8 + 8 + 13 + 4
    data = data[:end_of_ihdr] + chunk + data[end_of_ihdr:]
else:
    assert data.startswith(b"\xff\xd8")
    body = b"ICC_PROFILE\x00\x01\x01" + profile
    data = data[:2] + b"\xff\xe2" + struct.pack(">H", len(body) + 2) + body + data[2:]
open(out, "wb").write(data)
