#!/usr/bin/env python3
"""Draws the sample catalogue's advert pictures into uploads/adverts/.

    content/promo/make_adverts.py

Still adverts are plain PNGs, animated ones APNGs (acTL, fcTL, fdAT) whose later frames
redraw only the part that moves, blended over the frame before. Everything is drawn here
with a small bitmap font, so the pictures need nothing but Python.
"""
import pathlib
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE / "uploads" / "adverts"

FONT = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01111 10000 10000 10000 10000 10000 01111", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01111 10000 10000 10011 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "11111 00100 00100 00100 00100 00100 11111", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 11001 10101 10011 10001 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    "!": "00100 00100 00100 00100 00100 00000 00100", " ": "00000 00000 00000 00000 00000 00000 00000",
}


class Canvas:
    def __init__(self, w, h, color):
        self.w, self.h = w, h
        self.px = [list(color) for _ in range(w * h)]

    def rect(self, x, y, w, h, color):
        for j in range(max(0, y), min(self.h, y + h)):
            for i in range(max(0, x), min(self.w, x + w)):
                self.px[j * self.w + i] = list(color)

    def gradient(self, top, bottom):
        for j in range(self.h):
            t = j / (self.h - 1)
            c = [int(top[k] + (bottom[k] - top[k]) * t) for k in range(3)] + [255]
            for i in range(self.w):
                self.px[j * self.w + i] = list(c)

    def text(self, s, cx, y, scale, color):
        width = len(s) * 6 * scale - scale
        x = cx - width // 2
        for ch in s:
            rows = FONT[ch].split()
            for r, bits in enumerate(rows):
                for c, bit in enumerate(bits):
                    if bit == "1":
                        self.rect(x + c * scale, y + r * scale, scale, scale, color)
            x += 6 * scale

    def car(self, x, y, body, scale=1):
        s = scale
        self.rect(x, y + 10 * s, 60 * s, 16 * s, body)
        self.rect(x + 14 * s, y, 30 * s, 12 * s, body)
        self.rect(x + 18 * s, y + 3 * s, 10 * s, 8 * s, (190, 230, 255, 255))
        self.rect(x + 31 * s, y + 3 * s, 10 * s, 8 * s, (190, 230, 255, 255))
        for wx in (8, 40):
            self.rect(x + wx * s, y + 22 * s, 12 * s, 10 * s, (20, 20, 24, 255))

    def region(self, x, y, w, h):
        return [self.px[j * self.w + i] for j in range(y, y + h) for i in range(x, x + w)]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def scanlines(pixels, w, h):
    raw = bytearray()
    for j in range(h):
        raw.append(0)
        for p in pixels[j * w:(j + 1) * w]:
            raw.extend(p)
    return zlib.compress(bytes(raw), 9)


def header(w, h):
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))


def write_still(name, canvas):
    data = header(canvas.w, canvas.h) + chunk(b"IDAT", scanlines(canvas.px, canvas.w, canvas.h))
    (OUT / name).write_bytes(data + chunk(b"IEND", b""))


def write_animated(name, first, frames, delay):
    """frames: (x, y, w, h, pixels) regions drawn over the frame before."""
    out = header(first.w, first.h)
    out += chunk(b"acTL", struct.pack(">II", len(frames) + 1, 0))
    seq = 0

    def fctl(x, y, w, h, blend):
        nonlocal seq
        c = chunk(b"fcTL", struct.pack(">IIIIIHHBB", seq, w, h, x, y, delay, 100, 0, blend))
        seq += 1
        return c

    out += fctl(0, 0, first.w, first.h, 0)
    out += chunk(b"IDAT", scanlines(first.px, first.w, first.h))
    for x, y, w, h, px in frames:
        out += fctl(x, y, w, h, 1)
        out += chunk(b"fdAT", struct.pack(">I", seq) + scanlines(px, w, h))
        seq += 1
    (OUT / name).write_bytes(out + chunk(b"IEND", b""))


def square(title, sub, top, bottom, body):
    c = Canvas(256, 256, (0, 0, 0, 255))
    c.gradient(top, bottom)
    c.rect(0, 196, 256, 60, (40, 40, 48, 255))
    c.text(title, 128, 26, 5, (255, 255, 255, 255))
    c.text(sub, 128, 76, 3, (255, 220, 120, 255))
    c.car(68, 140, body, 2)
    return c


def tall(title, sub, top, bottom, body):
    c = Canvas(256, 512, (0, 0, 0, 255))
    c.gradient(top, bottom)
    c.rect(0, 420, 256, 92, (40, 40, 48, 255))
    for i in range(6):
        c.rect(20 + i * 40, 460, 24, 6, (240, 240, 240, 255))
    c.text(title, 128, 40, 5, (255, 255, 255, 255))
    c.text(sub, 128, 100, 3, (255, 220, 120, 255))
    c.text("PLAY FREE", 128, 360, 4, (255, 255, 255, 255))
    c.car(68, 250, body, 2)
    return c


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    write_still("truck_rush.png", square("TRUCK", "RUSH", (30, 90, 200), (120, 200, 255), (230, 60, 40, 255)))
    write_still("park_it.png", square("PARK IT", "PUZZLE", (30, 140, 70), (170, 230, 120), (250, 200, 30, 255)))
    write_still("police_run.png", square("POLICE", "RUN", (20, 20, 60), (80, 60, 160), (240, 240, 250, 255)))
    write_still("taxi_town_tall.png", tall("TAXI", "TOWN", (240, 150, 20), (255, 230, 120), (250, 210, 0, 255)))

    # Animated: a car crossing the lower band, redrawn strip by strip.
    base = square("DRIFT", "KINGS", (120, 20, 60), (250, 120, 80), (40, 40, 48, 255))
    base.rect(0, 130, 256, 70, (40, 40, 48, 255))
    frames = []
    for step in range(12):
        frame = Canvas(256, 70, (40, 40, 48, 255))
        frame.car(-120 + step * 32, 2, (30, 220, 250, 255), 2)
        frames.append((0, 130, 256, 70, frame.px))
    write_animated("drift_kings_animated.png", base, frames, 8)

    base = tall("STUNT", "JUMP", (10, 60, 120), (60, 170, 220), (40, 40, 48, 255))
    base.rect(0, 180, 256, 150, (60, 150, 210, 255))
    band = base.region(0, 180, 256, 150)
    frames = []
    for step in range(10):
        frame = Canvas(256, 150, (0, 0, 0, 0))
        frame.px = [list(p) for p in band]
        frame.rect(0, 140, 256, 10, (40, 40, 48, 255))
        lift = int(60 * (1 - ((step - 4.5) / 4.5) ** 2))
        frame.car(68, 80 - lift, (250, 90, 20, 255), 2)
        frames.append((0, 180, 256, 150, frame.px))
    write_animated("stunt_jump_tall_animated.png", base, frames, 10)


if __name__ == "__main__":
    main()
