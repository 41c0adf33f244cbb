"""Writes MS-MPEG4 v3, WMV7 and WMV8 pictures for scripts/make-fixtures, with tools that FFmpeg's encoders never use.

Nearly any bits are valid after the header, so a picture is noise. Its seed must be one for which no run leaves its
block and the samples keep to a range in which inverse transforms agree; many do.
"""
import random
import struct

from vc1_writer import to_bytes

FOURCC = {110: b"MP43", 105: b"WMV1", 106: b"WMV2"}


def package(width, height, frame, sequence=b""):
    return struct.pack(">HH", width, height) + sequence + struct.pack(">I", len(frame)) + frame


def noise(header, seed, sequence=""):
    """The writer of a picture. `header` and `sequence` are bits, with spaces between the fields."""

    def write(width, height):
        size = width * height // 4
        bits = header.replace(" ", "") + format(random.Random(seed).getrandbits(8 * size), f"0{8 * size}b")
        return package(width, height, to_bytes(bits), to_bytes(sequence.replace(" ", "")) if sequence else b"")

    return write


def to_avi(stream, codec_id):
    def chunk(tag, *parts):
        body = b"".join(parts)
        return tag + struct.pack("<I", len(body)) + body + bytes(len(body) % 2)

    fourcc = FOURCC[codec_id]
    sequence = stream[4:8] if fourcc == b"WMV2" else b""
    width, height = struct.unpack_from(">HH", stream)
    main = chunk(b"avih", struct.pack("<I12x6I16x", 40000, 1, 0, 1, 0, width, height))
    track = chunk(b"strh", b"vids", fourcc, struct.pack("<12x4I20x", 1, 25, 0, 1))
    bitmap = chunk(b"strf", struct.pack("<3I2H4s20x", 40 + len(sequence), width, height, 1, 24, fourcc), sequence)
    return chunk(b"RIFF", b"AVI ", chunk(b"LIST", b"hdrl", main, chunk(b"LIST", b"strl", track, bitmap)),
                 chunk(b"LIST", b"movi", chunk(b"00dc", stream[8 + len(sequence):])))
