"""Writes VC-1 I pictures of random but valid syntax for scripts/make-fixtures, as FFmpeg has no encoder for them.

It never learns what the picture looks like: it tracks only what decides the next syntax element. Values stay small,
so that the samples keep to the range that the standard allows. The DC differentials still add up along the predictions,
so on pictures much larger than the fixtures' the samples can leave that range, and decoders may then disagree.
"""
import dataclasses
import pathlib
import random
import re
import struct

SHARED = pathlib.Path(__file__).resolve().parent.parent / "codecs" / "shared"
TABLES = (SHARED / "run_level_tables.cc").read_text() + (SHARED / "windows_media_tables.cc").read_text()
SELECTOR = ["0", "10", "11"]
DC_ESCAPE = 119


def codes(name):
    """The code word of each symbol: a number, (last, run, level), or () for the escape."""
    body = re.search(rf"Code k{name}Codes\[\] = {{(.*?)}};", TABLES, re.S)[1]
    entries = (([int(n) for n in re.findall(r"\d+", key)], word) for key, word in re.findall(r'{([^{]*?), "(\d+)"}', body))
    return {key[0] if len(key) == 1 else tuple(key): word for key, word in entries}


def field(size, value):
    return format(value, f"0{size:d}b") if size else ""


def to_bytes(bits):
    bits += "0" * (-len(bits) % 8)
    return int(bits, 2).to_bytes(len(bits) // 8, "big")


def unit(kind, bits):
    return bytes([0, 0, 1, kind]) + re.sub(b"\0\0(?=[\0-\3])", b"\0\0\3", to_bytes(bits + "1"))


@dataclasses.dataclass
class Picture:
    quantiser: int
    advanced: bool = False
    half_step: bool = False
    uniform: bool = True
    sets: tuple = (0, 0)  # TRANSACFRM2 for luma, TRANSACFRM for chroma.
    high_motion_dc: bool = False
    overlap: bool = False
    loop_filter: bool = False
    # The advanced profile only.
    planes: tuple = ("raw", "raw")  # The modes of ACPRED and OVERFLAGS.
    dquant: str = ""  # "edges", "bilevel" or "each"
    slices: tuple = ()  # The rows where they start. The first repeats the picture header.
    seed: int = 1

    def write(self, width, height):
        return Writer(self, width, height).stream()


class Writer:
    def __init__(self, picture, width, height):
        self.picture, self.width, self.height = picture, width, height
        self.columns, self.rows = -(-width // 16), -(-height // 16)
        self.random = random.Random(picture.seed)
        self.has_overlap_flags = picture.advanced and picture.overlap and picture.quantiser <= 8
        self.alternative = picture.quantiser + 2
        self.pattern_codes = codes("IntraPattern")
        rates = ["HighRate" if picture.quantiser <= 8 else "LowMotion", "HighMotion", "MidRate"]
        self.ac_codes = [codes(rates[picture.sets[0]] + "Intra"), codes(rates[picture.sets[1]] + "Inter")]
        motion = "High" if picture.high_motion_dc else "Low"
        self.dc_codes = [codes(f"{motion}Motion{plane}Dc") for plane in ("Luma", "Chroma")]
        self.coded = {}  # By the place of a luma block in the slice.
        self.has_escape_sizes = False

    def noise(self, size):
        return field(size, self.random.getrandbits(size))

    def stream(self):
        p = self.picture
        if not p.advanced:
            frame = to_bytes("00" + "0" + field(7, 0) + self.quantiser() + self.tables() + self.slice(0, self.rows))
            sequence = to_bytes(f"0100 000 00000 {p.loop_filter:d} 001 00 00 1 0 {p.overlap:d} 0 0 000 01 0 1".replace(" ", ""))
            header = struct.pack("<3sBI4s6I", b"\1", 0xC5, 4, sequence, self.height, self.width, 12, 0, 0, 25)
            return header + struct.pack("<II", len(frame) | 1 << 31, 0) + frame

        size = field(12, self.width // 2 - 1) + field(12, self.height // 2 - 1)
        stream = unit(0x0F, "11" + "011" + "01" + field(9, 0) + size + "000010" + "00")
        stream += unit(0x0E, f"0100{p.loop_filter:d}00{bool(p.dquant):02b}0{p.overlap:d}01" + "000")
        header = self.advanced_header()
        starts = [0, *p.slices, self.rows]
        stream += unit(0x0D, header + self.slice(0, starts[1]))
        for first, end in zip(p.slices, starts[2:]):
            stream += unit(0x0B, field(9, first) + ("1" + header if first == p.slices[0] else "0") + self.slice(first, end))
        return stream

    def quantiser(self):
        p = self.picture
        return field(5, p.quantiser) + field(p.quantiser <= 8, p.half_step) + field(1, p.uniform)

    def tables(self):
        p = self.picture
        return SELECTOR[p.sets[1]] + SELECTOR[p.sets[0]] + field(1, p.high_motion_dc)

    def advanced_header(self):
        p = self.picture
        bits = "110" + "0" + self.quantiser() + self.bitplane(p.planes[0])
        if self.has_overlap_flags:
            bits += "11" + self.bitplane(p.planes[1])
        # The edges are the bottom and the left one.
        return bits + self.tables() + {"": "", "edges": "1" "01" "11" "001", "bilevel": "1" "11" "1" "001", "each": "1" "11" "0"}[p.dquant]

    def bitplane(self, mode):
        def lines(count, length):
            return "".join(self.random.choice(["0", "1" + self.noise(length)]) for _ in range(count))

        def any_of(count, words):
            return "".join(self.random.choices(words, k=count))

        columns, rows = self.columns, self.rows
        if mode in ("norm2", "diff2"):
            body = self.noise(columns * rows % 2) + any_of(columns * rows // 2, ["0", "100", "101", "11"])
        elif mode in ("norm6", "diff6"):
            wide, high = (2, 3) if columns % 3 != 0 and rows % 3 == 0 else (3, 2)
            tiles = ["1", "0011", "0111", "00000110", "0001001011", "0001001010", "0001100001101", "000110100", "000111"]
            body = any_of((columns // wide) * (rows // high), tiles)
            body += lines(columns % wide, rows) + lines(rows % high, columns - columns % wide)
        else:
            body = {"raw": "", "rows": lines(rows, columns), "columns": lines(columns, rows)}[mode]
        words = {"raw": "0000", "norm2": "10", "diff2": "001", "norm6": "11", "diff6": "0001", "rows": "010", "columns": "011"}
        return self.noise(1) + words[mode] + body

    def slice(self, first, end):
        self.coded = {}
        self.has_escape_sizes = False
        return "".join(self.macroblock(x, y) for y in range(first, end) for x in range(self.columns))

    def macroblock(self, x, y):
        p = self.picture
        coded = [self.random.random() < 0.4 for _ in range(6)]
        sent = list(coded)
        for block in range(4):
            u, v = 2 * x + block % 2, 2 * y + block // 2
            left, corner, above = (self.coded.get(at, False) for at in ((u - 1, v), (u - 1, v - 1), (u, v - 1)))
            sent[block] ^= left if corner == above else above
            self.coded[u, v] = coded[block]
        bits = self.pattern_codes[sum(bit << 5 - i for i, bit in enumerate(sent))]
        bits += self.noise((p.planes[0] == "raw") + (self.has_overlap_flags and p.planes[1] == "raw"))

        quantiser = p.quantiser
        if p.dquant == "edges" and (x == 0 or y == self.rows - 1):
            quantiser = self.alternative
        elif p.dquant == "bilevel":
            quantiser = self.random.choice([quantiser, self.alternative])
            bits += field(1, quantiser == self.alternative)
        elif p.dquant == "each":
            quantiser = self.random.randint(1, min(quantiser + 4, 31))
            bits += field(3, quantiser - p.quantiser) if quantiser >= p.quantiser else "111" + field(5, quantiser)

        for block in range(6):
            bits += self.dc(self.dc_codes[block >= 4], quantiser)
            if coded[block]:
                bits += self.ac(self.ac_codes[block >= 4], quantiser)
        return bits

    def dc(self, table, quantiser):
        extra = max(3 - quantiser, 0)
        if self.random.random() < 0.05:
            return table[DC_ESCAPE] + field(8 + extra, self.random.randint(1, 20)) + self.noise(1)
        magnitude = self.random.randint(0, 4)
        return table[magnitude] + (self.noise(extra + 1) if magnitude else "")

    def ac(self, table, quantiser):
        bits = ""
        position = 0
        for remaining in reversed(range(self.random.randint(1, 5))):
            last = remaining == 0
            room = 63 - position - remaining
            words = [key for key in table if key and key[0] == last]
            fitting = [key for key in words if key[1] < min(room, 9) and key[2] <= max(1, 24 // quantiser)]
            _, run, level = key = self.random.choice(fitting)
            longest = max(other[1] for other in words if other[2] == level)
            escape = self.random.randrange(16)
            if escape == 0 and run > 2:
                bits += table[()] + "1" + table[key] + self.noise(1)
            elif escape == 1 and run + longest + 1 < room:
                bits += table[()] + "01" + table[key] + self.noise(1)
                run += longest + 1
            elif escape == 2:
                bits += table[()] + "00" + field(1, last) + self.escape_sizes() + field(4, run) + self.noise(1) + field(5, level)
            else:
                bits += table[key] + self.noise(1)
            position += run + 1
        return bits

    def escape_sizes(self):
        """Five bits of level and four of run."""
        if self.has_escape_sizes:
            return ""
        self.has_escape_sizes = True
        return ("101" if self.picture.quantiser < 8 or self.picture.dquant else "0001") + "01"
