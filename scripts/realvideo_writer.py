"""Writes RealVideo records for scripts/make-fixtures, and pictures of versions 3 and 4, which FFmpeg cannot encode.

The pictures have random but valid syntax. The writer tracks only what decides the next syntax element.
"""
import ast
import dataclasses
import itertools
import pathlib
import random
import re
import struct

from vc1_writer import field, to_bytes

SOURCES = pathlib.Path(__file__).resolve().parent.parent / "codecs" / "realvideo" / "rv34"
DC, VERTICAL, HORIZONTAL = range(3)


def table(name):
    body = re.search(rf"{name}\[.*?= ({{.*?}});", (SOURCES / "mode_tables.cc").read_text(), re.S)[1]
    return ast.literal_eval(body.replace("{", "[").replace("}", "]"))


def canonical(lengths):
    """The code word of each symbol."""
    words, code, previous = {}, 0, 0
    for length, symbol in sorted((int(digit, 17), symbol) for symbol, digit in enumerate(lengths) if digit != "-"):
        code <<= length - previous
        words[symbol], code, previous = field(length, code), code + 1, length
    return words


def code_set(qp):
    """The 19 codes in the order of CodeSet."""
    number = sum(qp >= first for first in (10, 16, 20, 25)) if qp < 30 else 0
    body = re.search(rf"kSet{number} = {{(.*?)\n}};", (SOURCES / "code_tables.cc").read_text(), re.S)[1]
    return [canonical(re.sub(r'["\s]', "", text)) for text in re.findall(r'(?:"[-\w]+"\s*)+', body)]


RANK_PAIRS, MODE_BY_RANK = table("qrvxxt_tbl_aic_pair_rv30"), table("qrvxxt_tbl_aic_ctx_rv30")
TOP_ROW, CONTEXTS, PAIRS, SINGLES = map(table, ("qrvxxt_tbl_aic_top_rv40", "qrvxxt_tbl_aic_ctx_rv40",
                                                "qrvxxt_tbl_aic_pair_rv40", "qrvxxt_tbl_aic_one_rv40"))


def unmark(word):
    return bin(word)[3:]


def digits(number):
    return number // 27, number // 9 % 3, number // 3 % 3, number % 3


def format_record(name, width, height, options, version, reduced_sizes=b""):
    body = struct.pack(">4s4sHH10xII", b"VIDO", name, width, height, options, version) + reduced_sizes
    return struct.pack(">I", 4 + len(body)) + body


def frame_record(slices):
    offsets = itertools.accumulate(map(len, slices[:-1]), initial=0)
    body = struct.pack(">12xI", len(slices)) + b"".join(struct.pack(">II", 1, at) for at in offsets) + b"".join(slices)
    return struct.pack(">I", 4 + len(body)) + body


def to_matroska(stream):
    """The same picture in a container that FFmpeg reads."""

    def element(tag, *parts):
        body = b"".join(parts)
        return bytes.fromhex(tag) + struct.pack(">I", 1 << 28 | len(body)) + body

    split = int.from_bytes(stream[:4], "big")
    head, frame = stream[:split], stream[split:]
    words = 2 * frame[19]
    segments = struct.pack(f"<{words}I", *struct.unpack_from(f">{words}I", frame, 20))
    block = b"\x81\0\0\x80" + bytes([frame[19] - 1]) + segments + frame[20 + 4 * words:]
    track = element("AE", element("D7", b"\1"), element("83", b"\1"), element("86", b"V_REAL/", head[8:12]),
                    element("63A2", head), element("E0", element("B0", head[12:14]), element("BA", head[14:16])))
    return element("1A45DFA3", element("4282", b"matroska")) + element(
        "18538067", element("1654AE6B", track), element("1F43B675", element("E7", b"\0"), element("A3", block)))


@dataclasses.dataclass
class Picture:
    version: int
    slices: dict  # The QP by the address of the first macroblock. The picture has at most 48.
    coded: float  # The share of macroblocks with a residual. The others are smooth, for the strong filter.

    def write(self, width, height):
        self.random = random.Random(width)
        self.columns, self.modes = -(-width // 16), {}
        ends = [*self.slices, self.columns * -(-height // 16)][1:]
        slices = [to_bytes(self.slice(first, end, width, height)) for first, end in zip(self.slices, ends)]
        if self.version == 3:
            return format_record(b"RV30", width, height, 1 << 16, 0x30202002, b"\4\4") + frame_record(slices)
        return format_record(b"RV40", width, height, 0, 0x40000000) + frame_record(slices)

    def slice(self, first, end, width, height):
        self.first, self.qp = first, self.slices[first]
        if self.version == 3:
            bits = "000000" + field(5, self.qp) + field(15, 0) + field(6, first) + "0"
        else:
            bits = "000" + field(5, self.qp) + field(18, 0) + f"111{field(8, width // 4)}1111{field(8, height // 4)}"
            bits += field(6, first)
        return bits + "".join(self.macroblock(4 * (i % self.columns), 4 * (i // self.columns)) for i in range(first, end))

    def mode_at(self, x, y):
        """-1 for a block that may not be used."""
        return self.modes[x, y] if x >= 0 and y // 4 * self.columns + x // 4 >= self.first else -1

    def choose_mode(self, x, y, count):
        left, above = self.mode_at(x - 1, y), self.mode_at(x, y - 1)
        allowed = range(count) if min(left, above) >= 0 else [DC] + [VERTICAL] * (above >= 0) + [HORIZONTAL] * (left >= 0)
        self.modes[x, y] = self.random.choice(allowed)
        return self.modes[x, y]

    def row_rv30(self, x, y):
        bits = ""
        for pair in (x, x + 2):
            first, second = (MODE_BY_RANK[self.mode_at(i, y - 1) + 1][self.mode_at(i - 1, y) + 1].index(self.modes[i, y])
                             for i in (pair, pair + 1))
            bits += "".join("0" + bit for bit in unmark(RANK_PAIRS.index(first << 4 | second) + 1)) + "1"
        return bits

    def row_rv40(self, x, y):
        row = [self.modes[x + i, y] for i in range(4)]
        if self.mode_at(x, y - 1) < 0:
            return unmark(TOP_ROW[sum(8 >> i for i in range(4) if row[i])])
        bits, i = "", 0
        while i < 4:
            left, above = self.mode_at(x + i - 1, y), self.mode_at(x + i, y - 1)
            context = 100 * left + 10 * above + self.mode_at(x + i + 1, y - 1) if i < 3 else None
            paired = context in CONTEXTS
            bits += unmark(PAIRS[CONTEXTS.index(context)][9 * row[i] + row[i + 1]] if paired else SINGLES[left + 1][above][row[i]])
            i += 1 + paired
        return bits

    def macroblock(self, x, y):
        whole = self.random.random() < 0.4
        bits = field(1, whole) if self.version == 3 else "1" if whole else "01"
        blocks = [(x + i % 4, y + i // 4) for i in range(16)]
        if whole:
            self.modes.update(dict.fromkeys(blocks, self.choose_mode(x, y, 4)))
            bits += field(2, self.modes[x, y])
        else:
            for block in blocks:
                self.choose_mode(*block, 9)
            bits += "".join((self.row_rv30 if self.version == 3 else self.row_rv40)(x, y + i) for i in range(4))
        return bits + self.residual(code_set(self.qp), whole)

    def pick(self, code):
        """A symbol and its word, with more of the long words than an encoder would have."""
        return self.random.choices(list(code.items()), [1.7 ** -len(word) for word in code.values()])[0]

    def residual(self, codes, whole):
        pattern_code, *quadrant_codes = codes[5 * whole:5 * whole + 5]
        pattern, bits = self.pick(pattern_code) if self.random.random() < self.coded else (0, pattern_code[0])
        count = (pattern % 16).bit_count()
        quadrants = [self.pick(quadrant_codes[count - 1]) for _ in range(count)]
        chroma = digits(pattern // 16)
        bits += "".join(word for _, word in quadrants) + self.random_bits(chroma.count(1))
        classes = [2] * whole + [int(whole)] * sum(blocks.bit_count() for blocks, _ in quadrants) + [3] * sum(chroma)
        return bits + "".join(self.block(codes, kind) for kind in classes)

    def block(self, codes, kind):
        second, fourth = codes[16:18] if kind == 3 else codes[14:16]
        symbol, bits = self.pick(codes[10 + kind])
        bits += self.group(symbol // 8, codes[18])
        for flag, code in ((4, second), (2, second), (1, fourth)):
            if symbol & flag:
                group, word = self.pick(code)
                bits += word + self.group(group, codes[18])
        return bits

    def group(self, symbol, escape_code):
        bits = ""
        for digit, escaping in zip(digits(symbol), (3, 2, 2, 2)):
            if digit == escaping:
                escape = self.random.randrange(27) if self.qp < 10 else int(self.random.expovariate(1))
                bits += escape_code[escape] + self.random_bits(escape - 23)
            bits += self.random_bits(digit > 0)
        return bits

    def random_bits(self, count):
        return "".join(self.random.choice("01") for _ in range(count))
