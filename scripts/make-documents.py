#!/usr/bin/env python3
"""Writes the documents of the maker's web site that velcloud-sim serves.

Every document the app links to (filter change guides, filter data sheets, error lists,
the privacy statement, the pairing guide) and the operating manuals in the model folders
become small but real PDF 1.4 files: German text pages with a vector figure, drawn with
the standard fonts, uncompressed, with a correct cross-reference table. The files are
written below sim/documents/ under their URL paths ("%20" in a link is a space in the
file name) and committed, so building the simulator needs no Python.

Usage: scripts/make-documents.py [--out DIR] [--check]
  --check  write nothing; exit 1 when a committed file differs from what the script makes
The output is byte for byte the same on every run (no time stamps, fixed document ids).
"""

import argparse
import hashlib
import pathlib
import sys

PAGE_W, PAGE_H = 595, 842  # A4 in points
MARGIN = 60
TEXT_W = PAGE_W - 2 * MARGIN
DARK_BLUE = (0.055, 0.255, 0.580)
LIGHT_BLUE = (0.0, 0.624, 0.890)
GREY = (0.376, 0.376, 0.376)
RED = (0.698, 0.133, 0.133)
BLACK = (0, 0, 0)
MAKER = "Vel Ventaro"
SITE = "www.vel-ventaro.example"

# Glyph widths of Helvetica (per 1000 em) for printable ASCII; good enough to wrap lines.
_WIDTHS = [
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,
]
_ACCENTED = {"ä": "a", "ö": "o", "ü": "u", "Ä": "A", "Ö": "O", "Ü": "U", "é": "e"}


def text_width(text, size, bold=False):
    total = 0
    for ch in text:
        ch = _ACCENTED.get(ch, ch)
        code = ord(ch)
        total += _WIDTHS[code - 32] if 32 <= code < 127 else 611
    return total * size / 1000 * (1.06 if bold else 1.0)


def wrap(text, size, width, bold=False):
    lines, line = [], ""
    for word in text.split():
        candidate = word if not line else line + " " + word
        if line and text_width(candidate, size, bold) > width:
            lines.append(line)
            line = word
        else:
            line = candidate
    if line:
        lines.append(line)
    return lines or [""]


def pdf_string(text):
    """A literal string in WinAnsiEncoding, as the standard fonts are declared."""
    raw = text.encode("cp1252")  # fails loudly on a character the fonts cannot show
    out = bytearray(b"(")
    for byte in raw:
        if byte in b"()\\":
            out += b"\\" + bytes([byte])
        elif byte < 32 or byte > 126:
            out += b"\\%03o" % byte
        else:
            out.append(byte)
    return bytes(out + b")")


def text_string(text):
    """A PDF text string (document information) in UTF-16BE with byte-order mark."""
    return b"<FEFF" + text.encode("utf-16-be").hex().upper().encode() + b">"


def num(value):
    text = ("%.2f" % value).rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


# ---------------------------------------------------------------------------------------
# Pages: a list of content-stream operators with a few drawing helpers.


class Page:
    def __init__(self):
        self.ops = []

    def op(self, *parts):
        self.ops.append(" ".join(parts))

    def colour(self, rgb, stroke=False):
        self.op(*(num(c) for c in rgb), "RG" if stroke else "rg")

    def text(self, x, y, text, size=11, bold=False, rgb=BLACK):
        self.colour(rgb)
        self.op("BT", "/F2" if bold else "/F1", num(size), "Tf", num(x), num(y), "Td")
        self.ops.append(pdf_string(text).decode("latin-1") + " Tj ET")

    def centred(self, y, text, size=11, bold=False, rgb=BLACK, x0=0, width=PAGE_W):
        self.text(x0 + (width - text_width(text, size, bold)) / 2, y, text, size, bold, rgb)

    def line(self, x1, y1, x2, y2, width=1, rgb=BLACK, dash=None):
        self.op("q")
        self.colour(rgb, stroke=True)
        self.op(num(width), "w")
        if dash:
            self.op("[%s] 0 d" % " ".join(num(d) for d in dash))
        self.op(num(x1), num(y1), "m", num(x2), num(y2), "l", "S", "Q")

    def polyline(self, points, width=1, rgb=BLACK, close=False, fill=None):
        self.op("q")
        self.colour(rgb, stroke=True)
        if fill:
            self.colour(fill)
        self.op(num(width), "w", "1 j")
        (x, y), rest = points[0], points[1:]
        self.op(num(x), num(y), "m")
        for x, y in rest:
            self.op(num(x), num(y), "l")
        self.op(("b" if fill else "s") if close else "S", "Q")

    def rect(self, x, y, w, h, width=1, rgb=BLACK, fill=None):
        self.op("q")
        self.colour(rgb, stroke=True)
        if fill:
            self.colour(fill)
        self.op(num(width), "w", num(x), num(y), num(w), num(h), "re", "B" if fill else "S", "Q")

    def circle(self, cx, cy, r, width=1, rgb=BLACK, fill=None):
        k = 0.5523 * r  # Bézier control distance for a quarter circle
        self.op("q")
        self.colour(rgb, stroke=True)
        if fill:
            self.colour(fill)
        self.op(num(width), "w", num(cx + r), num(cy), "m")
        for (x1, y1, x2, y2, x3, y3) in [
            (cx + r, cy + k, cx + k, cy + r, cx, cy + r),
            (cx - k, cy + r, cx - r, cy + k, cx - r, cy),
            (cx - r, cy - k, cx - k, cy - r, cx, cy - r),
            (cx + k, cy - r, cx + r, cy - k, cx + r, cy),
        ]:
            self.op(*(num(v) for v in (x1, y1, x2, y2, x3, y3)), "c")
        self.op("B" if fill else "S", "Q")

    def arrow(self, x1, y1, x2, y2, width=1.5, rgb=DARK_BLUE):
        self.line(x1, y1, x2, y2, width, rgb)
        dx, dy = x2 - x1, y2 - y1
        length = (dx * dx + dy * dy) ** 0.5 or 1
        ux, uy = dx / length, dy / length
        head = 8
        left = (x2 - head * ux - head / 2 * uy, y2 - head * uy + head / 2 * ux)
        right = (x2 - head * ux + head / 2 * uy, y2 - head * uy - head / 2 * ux)
        self.polyline([(x2, y2), left, right], width=1, rgb=rgb, close=True, fill=rgb)

    def content(self):
        return ("\n".join(self.ops) + "\n").encode("latin-1")


# ---------------------------------------------------------------------------------------
# Documents: text flows from the top of a page down and breaks onto new pages.


class Document:
    def __init__(self, title, subtitle):
        self.title = title
        self.subtitle = subtitle
        self.pages = []
        self.y = 0
        self.new_page()
        self.page.text(MARGIN, PAGE_H - 70, MAKER, 10, True, LIGHT_BLUE)
        self.page.line(MARGIN, PAGE_H - 78, PAGE_W - MARGIN, PAGE_H - 78, 2, LIGHT_BLUE)
        self.y = PAGE_H - 112
        for line in wrap(title, 22, TEXT_W, True):
            self.page.text(MARGIN, self.y, line, 22, True, DARK_BLUE)
            self.y -= 28
        self.page.text(MARGIN, self.y, subtitle, 12, False, GREY)
        self.y -= 30

    @property
    def page(self):
        return self.pages[-1]

    def new_page(self):
        self.pages.append(Page())
        self.y = PAGE_H - 80

    def room(self, height):
        if self.y - height < 80:
            self.new_page()

    def heading(self, text):
        self.room(60)
        self.y -= 8
        self.page.text(MARGIN, self.y, text, 14, True, DARK_BLUE)
        self.y -= 22

    def paragraph(self, text, size=11, indent=0, bullet=None):
        lines = wrap(text, size, TEXT_W - indent)
        for i, line in enumerate(lines):
            self.room(size + 4)
            if bullet and i == 0:
                self.page.text(MARGIN + indent - 14, self.y, bullet, size, True, LIGHT_BLUE)
            self.page.text(MARGIN + indent, self.y, line, size)
            self.y -= size + 4
        self.y -= 6

    def steps(self, items):
        for number, item in enumerate(items, 1):
            self.paragraph(item, indent=20, bullet="%d." % number)

    def bullets(self, items):
        for item in items:
            self.paragraph(item, indent=20, bullet="-")

    def figure(self, height, draw, caption):
        """Draws a figure into a box of the text width; draw(page, x, y, w, h)."""
        self.room(height + 30)
        top = self.y
        self.page.rect(MARGIN, top - height, TEXT_W, height, 0.5, GREY)
        draw(self.page, MARGIN, top - height, TEXT_W, height)
        self.page.text(MARGIN, top - height - 14, caption, 9, False, GREY)
        self.y = top - height - 34

    def table(self, widths, header, rows, size=10):
        """A grid with a shaded header row, repeated at the top of every further page."""
        header_fill = (0.86, 0.92, 0.97)

        def measure(cells):
            lines = [wrap(str(cell), size, w - 10) for cell, w in zip(cells, widths)]
            return lines, max(len(cell) for cell in lines) * (size + 3) + 8

        def draw(lines, height, bold, fill):
            x = MARGIN
            for cell, w in zip(lines, widths):
                self.page.rect(x, self.y - height, w, height, 0.5, GREY, fill)
                for i, line in enumerate(cell):
                    self.page.text(x + 5, self.y - 1 - (i + 1) * (size + 3), line, size, bold)
                x += w
            self.y -= height

        head = measure(header)
        self.room(head[1] + 40)
        draw(*head, True, header_fill)
        for cells in rows:
            lines, height = measure(cells)
            if self.y - height < 80:
                self.new_page()
                draw(*head, True, header_fill)
            draw(lines, height, False, None)
        self.y -= 16

    def finish(self):
        total = len(self.pages)
        for number, page in enumerate(self.pages, 1):
            page.line(MARGIN, 56, PAGE_W - MARGIN, 56, 0.5, GREY)
            page.text(MARGIN, 42, "%s  |  %s" % (MAKER, self.title), 8, False, GREY)
            label = "Seite %d von %d" % (number, total)
            page.text(PAGE_W - MARGIN - text_width(label, 8), 42, label, 8, False, GREY)
        return write_pdf(self.title, [page.content() for page in self.pages])


def write_pdf(title, contents):
    """A PDF 1.4 file: catalogue, page tree, one content stream per page, two fonts."""
    objects = []  # object n is objects[n - 1]

    def add(body):
        objects.append(body)
        return len(objects)

    catalogue = add(None)
    pages = add(None)
    regular = add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    bold = add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>")
    kids = []
    for content in contents:
        stream = add(b"<< /Length %d >>\nstream\n" % len(content) + content + b"endstream")
        kids.append(add(
            b"<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %d %d] /Contents %d 0 R "
            b"/Resources << /Font << /F1 %d 0 R /F2 %d 0 R >> /ProcSet [/PDF /Text] >> >>"
            % (pages, PAGE_W, PAGE_H, stream, regular, bold)))
    objects[catalogue - 1] = b"<< /Type /Catalog /Pages %d 0 R >>" % pages
    objects[pages - 1] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (
        b" ".join(b"%d 0 R" % k for k in kids), len(kids))
    info = add(b"<< /Title " + text_string(title) + b" /Author " + text_string(MAKER)
               + b" /Producer (make-documents.py) /CreationDate (D:20260101000000Z) >>")

    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    file_id = hashlib.md5(bytes(out)).hexdigest().upper().encode()
    out += b"trailer\n<< /Size %d /Root %d 0 R /Info %d 0 R /ID [<%s> <%s>] >>\n" % (
        len(objects) + 1, catalogue, info, file_id, file_id)
    out += b"startxref\n%d\n%%%%EOF\n" % xref
    return bytes(out)


# ---------------------------------------------------------------------------------------
# Figures.


def draw_unit(page, x, y, w, h, label):
    """A heat-recovery unit seen from the front: housing, exchanger, two fans, two filters."""
    ux, uy, uw, uh = x + w * 0.28, y + h * 0.15, w * 0.44, h * 0.7
    page.rect(ux, uy, uw, uh, 2, DARK_BLUE, (0.95, 0.97, 1.0))
    cx, cy, r = ux + uw / 2, uy + uh / 2, min(uw, uh) * 0.22
    page.polyline([(cx, cy + r), (cx + r, cy), (cx, cy - r), (cx - r, cy)], 1.5, DARK_BLUE, close=True,
                  fill=(0.86, 0.92, 0.97))
    page.line(cx - r, cy, cx + r, cy, 0.8, DARK_BLUE)
    page.line(cx, cy - r, cx, cy + r, 0.8, DARK_BLUE)
    for fx in (ux + uw * 0.17, ux + uw * 0.83):
        page.circle(fx, uy + uh * 0.78, uh * 0.1, 1.2, DARK_BLUE)
        page.circle(fx, uy + uh * 0.78, uh * 0.02, 1, DARK_BLUE, DARK_BLUE)
    for fx in (ux + uw * 0.06, ux + uw * 0.72):
        page.rect(fx, uy + uh * 0.1, uw * 0.22, uh * 0.16, 1, GREY, (0.93, 0.93, 0.93))
        step = uw * 0.22 / 8
        page.polyline([(fx + i * step, uy + uh * (0.12 if i % 2 else 0.24)) for i in range(9)], 0.6, GREY)
    page.arrow(x + 15, uy + uh * 0.78, ux - 4, uy + uh * 0.78)
    page.arrow(ux + uw + 4, uy + uh * 0.28, x + w - 15, uy + uh * 0.28, rgb=RED)
    page.arrow(x + w - 15, uy + uh * 0.78, ux + uw + 4, uy + uh * 0.78, rgb=RED)
    page.arrow(ux - 4, uy + uh * 0.28, x + 15, uy + uh * 0.28)
    page.text(x + 12, uy + uh * 0.78 + 8, "Außenluft", 8, False, DARK_BLUE)
    page.text(x + 12, uy + uh * 0.28 + 8, "Fortluft", 8, False, DARK_BLUE)
    page.text(ux + uw + 12, uy + uh * 0.78 + 8, "Abluft", 8, False, RED)
    page.text(ux + uw + 12, uy + uh * 0.28 + 8, "Zuluft", 8, False, RED)
    page.centred(uy - 14, label, 10, True, DARK_BLUE, x, w)


def draw_filter(page, x, y, w, h, size, round_filter):
    """A filter insert with pleats and its dimensions."""
    cx, cy = x + w / 2, y + h / 2 + 6
    if round_filter:
        r = h * 0.32
        page.circle(cx, cy, r, 2, DARK_BLUE, (0.95, 0.97, 1.0))
        page.circle(cx, cy, r * 0.8, 0.8, GREY)
        for i in range(12):
            page.line(cx - r * 0.8 + i * r * 1.6 / 11, cy - r * 0.5, cx - r * 0.8 + i * r * 1.6 / 11,
                      cy + r * 0.5, 0.5, GREY)
        page.arrow(cx - r, cy - r - 14, cx + r, cy - r - 14, 0.8, BLACK)
        page.arrow(cx + r, cy - r - 14, cx - r, cy - r - 14, 0.8, BLACK)
        page.centred(cy - r - 28, size, 9, False, BLACK, x, w)
        return
    fw, fh = w * 0.42, h * 0.55
    fx, fy = cx - fw / 2, cy - fh / 2
    page.rect(fx, fy, fw, fh, 2, DARK_BLUE, (0.95, 0.97, 1.0))
    pleats = 14
    page.polyline([(fx + 6 + i * (fw - 12) / pleats, fy + (8 if i % 2 else fh - 8)) for i in range(pleats + 1)],
                  0.7, GREY)
    depth = 18
    page.polyline([(fx, fy + fh), (fx + depth, fy + fh + depth), (fx + fw + depth, fy + fh + depth),
                   (fx + fw, fy + fh)], 1.2, DARK_BLUE)
    page.polyline([(fx + fw + depth, fy + fh + depth), (fx + fw + depth, fy + depth), (fx + fw, fy)], 1.2,
                  DARK_BLUE)
    page.arrow(fx, fy - 14, fx + fw, fy - 14, 0.8, BLACK)
    page.arrow(fx + fw, fy - 14, fx, fy - 14, 0.8, BLACK)
    page.arrow(fx - 14, fy, fx - 14, fy + fh, 0.8, BLACK)
    page.arrow(fx - 14, fy + fh, fx - 14, fy, 0.8, BLACK)
    page.centred(fy - 28, size, 9, False, BLACK, x, w)
    page.arrow(fx - 70, cy, fx - 26, cy, 2, LIGHT_BLUE)
    page.text(fx - 110, cy + 8, "Luftrichtung", 8, False, LIGHT_BLUE)


def draw_filter_change(page, x, y, w, h):
    """Three panels: open the cover, pull the filters out, push new ones in."""
    panel = w / 3
    for i, caption in enumerate(["1  Deckel öffnen", "2  Filter herausziehen", "3  Neue Filter einsetzen"]):
        px = x + i * panel
        bx, by, bw, bh = px + panel * 0.2, y + h * 0.25, panel * 0.6, h * 0.55
        page.rect(bx, by, bw, bh, 1.5, DARK_BLUE, (0.95, 0.97, 1.0))
        if i == 0:
            page.polyline([(bx, by + bh), (bx - 18, by + bh - 10), (bx - 18, by - 10), (bx, by)], 1.5,
                          LIGHT_BLUE)
            page.arrow(bx - 6, by + bh * 0.7, bx - 26, by + bh * 0.55)
        slot_y = by + bh * 0.2
        fx = bx + bw * 0.15 if i != 1 else bx + bw * 0.55
        page.rect(fx, slot_y, bw * 0.7, bh * 0.18, 1, GREY, (0.93, 0.93, 0.93))
        if i == 1:
            page.arrow(bx + bw * 0.6, slot_y + bh * 0.3, bx + bw + 30, slot_y + bh * 0.3)
        if i == 2:
            page.arrow(bx + bw + 30, slot_y + bh * 0.3, bx + bw * 0.7, slot_y + bh * 0.3)
        page.centred(y + 16, caption, 9, True, DARK_BLUE, px, panel)


def draw_airflow(page, x, y, w, h):
    """The counter-flow principle: two air paths crossing in the exchanger."""
    cx, cy = x + w / 2, y + h / 2
    page.rect(cx - 60, cy - 40, 120, 80, 1.5, DARK_BLUE, (0.86, 0.92, 0.97))
    for i in range(7):
        page.line(cx - 60 + i * 20, cy - 40, cx - 60 + i * 20, cy + 40, 0.5, DARK_BLUE)
    page.arrow(x + 30, cy + 20, cx - 64, cy + 20)
    page.arrow(cx + 64, cy + 20, x + w - 30, cy + 20, rgb=RED)
    page.arrow(x + w - 30, cy - 20, cx + 64, cy - 20, rgb=RED)
    page.arrow(cx - 64, cy - 20, x + 30, cy - 20)
    page.text(x + 30, cy + 28, "Außenluft (kalt)", 8, False, DARK_BLUE)
    page.text(x + w - 110, cy + 28, "Zuluft (erwärmt)", 8, False, RED)
    page.text(x + w - 110, cy - 34, "Abluft (warm)", 8, False, RED)
    page.text(x + 30, cy - 34, "Fortluft (abgekühlt)", 8, False, DARK_BLUE)
    page.centred(cy - 56, "Wärmetauscher", 9, True, DARK_BLUE, x, w)


def draw_panel(page, x, y, w, h):
    """The control panel Mini: display with a six-character token and three buttons."""
    bx, by, bw, bh = x + w / 2 - 80, y + 20, 160, h - 40
    page.rect(bx, by, bw, bh, 2, DARK_BLUE, (0.97, 0.97, 0.97))
    page.rect(bx + 20, by + bh - 70, bw - 40, 50, 1, GREY, (0.82, 0.9, 0.82))
    page.centred(by + bh - 52, "TOKEN 4F7K2Q", 12, True, BLACK, bx, bw)
    for i, label in enumerate(["-", "OK", "+"]):
        cx = bx + 35 + i * 45
        page.circle(cx, by + 45, 16, 1.5, DARK_BLUE)
        page.centred(by + 41, label, 10, True, DARK_BLUE, cx - 20, 40)
    page.arrow(bx + bw + 60, by + 95, bx + 35 + 45 + 14, by + 56, 1.5, RED)
    page.text(bx + bw + 10, by + 102, "5 Sekunden halten", 9, False, RED)


def draw_lock(page, x, y, w, h):
    """A padlock over a sheet of paper: the data stays with the user."""
    cx, cy = x + w / 2, y + h / 2
    page.rect(cx - 120, cy - 50, 90, 110, 1, GREY, (1, 1, 1))
    for i in range(6):
        page.line(cx - 108, cy + 40 - i * 14, cx - 42, cy + 40 - i * 14, 0.8, GREY)
    page.circle(cx + 60, cy + 20, 28, 6, DARK_BLUE)
    page.rect(cx + 20, cy - 50, 80, 60, 1.5, DARK_BLUE, DARK_BLUE)
    page.circle(cx + 60, cy - 18, 7, 1, (1, 1, 1), (1, 1, 1))


# ---------------------------------------------------------------------------------------
# Contents. Models: display name, file stem, air flow per level (m³/h), filter size.

MODELS = {
    "Vel20": ("Vel20", "Vel20", (15, 25, 40), "120 x 120 x 15 mm", False),
    "Vel30": ("Tornova", "Vel30", (20, 35, 55), "Ø 150 mm, Tiefe 20 mm", True),
    "Vel50": ("Vel50", "Vel50", (25, 40, 60), "180 x 180 x 20 mm", False),
    "Vel50-QZ": ("Vel50-QZ", "Vel50QZ", (25, 45, 65), "200 x 150 x 25 mm", False),
    "Vel50T": ("Vel50-T", "Vel50T", (25, 40, 60), "180 x 180 x 20 mm", False),
    "Vel8090": ("Vel80/Vel90", "Vel8090", (60, 90, 130), "300 x 200 x 25 mm", False),
}


def technical_data(doc, key):
    name, _, flows, size, _ = MODELS[key]
    doc.table([160, 315], ["Merkmal", "Wert"], [
        ["Gerät", name],
        ["Luftmenge Grundlüftung", "%d m³/h" % (flows[0] * 0.6)],
        ["Luftmenge Luftstufe 1 / 2 / 3", "%d / %d / %d m³/h" % flows],
        ["Wärmebereitstellungsgrad", "bis %d %%" % (78 + flows[0] % 7 * 2)],
        ["Filter", "ISO Coarse 60 %% (Abluft), ISO ePM10 50 %% (Zuluft); %s" % size],
        ["Filterstandzeit ab Werk", "6 Monate (einstellbar von 1 bis 12 Monaten)"],
        ["Schutzart", "IP 22"],
        ["Anschluss", "230 V, 50 Hz"],
    ])


def filter_change_guide(key):
    name, _, _, size, round_filter = MODELS[key]
    doc = Document("Filterwechsel %s" % name, "Anleitung zum Filtertausch")
    doc.paragraph(
        "Saubere Filter halten die Zuluft rein, schützen den Wärmetauscher und sparen Strom. Wenn die "
        "eingestellte Filterstandzeit abgelaufen ist, zeigen das Gerät und die App Vel Ventaro eine "
        "Filtermeldung. Tauschen Sie dann beide Filter wie unten beschrieben.")
    doc.heading("Sie brauchen")
    doc.bullets(["zwei Originalfilter %s (%s) vom Großhandel oder Ihrem Installateur" % (name, size),
                 "ein weiches, trockenes Tuch", "etwa zehn Minuten Zeit"])
    doc.figure(170, draw_filter_change, "Abbildung 1: Filtertausch in drei Schritten")
    doc.heading("So tauschen Sie die Filter")
    doc.steps([
        "Schalten Sie das Gerät in der App oder am Bedienteil aus (Betriebsart Aus). Geräte ohne "
        "Aus-Stellung trennen Sie am Stecker vom Strom.",
        "Öffnen Sie den Deckel an der Unterseite. Er ist mit zwei Rastnasen gehalten und lässt sich "
        "ohne Werkzeug abnehmen.",
        "Ziehen Sie beide Filter an der Lasche heraus. Achten Sie auf die Pfeile: sie zeigen die "
        "Luftrichtung und helfen beim Einsetzen der neuen Filter.",
        "Wischen Sie das Filterfach mit dem Tuch aus. Verwenden Sie kein Wasser und keine Reinigungsmittel.",
        "Setzen Sie die neuen Filter mit dem Pfeil in Luftrichtung ein und schließen Sie den Deckel, "
        "bis beide Rastnasen einrasten.",
        "Schalten Sie das Gerät wieder ein und setzen Sie die Filterstandzeit zurück: in der App unter "
        "Einstellungen, Filter gewechselt, oder am Bedienteil mit langem Druck auf OK.",
    ])
    doc.new_page()
    doc.heading("Die richtigen Filter")
    doc.figure(200, lambda p, x, y, w, h: draw_filter(p, x, y, w, h, size, round_filter),
               "Abbildung 2: Filtereinsatz %s, %s" % (name, size))
    doc.paragraph(
        "Verwenden Sie nur Originalfilter. Filter anderer Größe lassen Luft am Filter vorbei strömen; "
        "Staub setzt sich dann im Wärmetauscher ab und mindert seine Leistung. Gebrauchte Filter können "
        "mit dem Hausmüll entsorgt werden.")
    doc.heading("Häufige Fragen")
    doc.paragraph("Wie oft muss ich die Filter wechseln? Ab Werk alle sechs Monate. In staubiger Umgebung "
                  "oder bei Pollenflug kann eine kürzere Filterstandzeit sinnvoll sein; sie lässt sich in "
                  "der App einstellen.")
    doc.paragraph("Die Filtermeldung bleibt nach dem Tausch bestehen? Dann wurde die Filterstandzeit noch "
                  "nicht zurückgesetzt (Schritt 6).")
    return doc.finish()


def data_sheet(key, title_name=None):
    name, _, _, size, round_filter = MODELS[key]
    name = title_name or name
    doc = Document("Datenblatt Filter %s" % name, "Ersatzfilter für das Lüftungsgerät %s" % name)
    doc.figure(230, lambda p, x, y, w, h: draw_filter(p, x, y, w, h, size, round_filter),
               "Abbildung: Filtereinsatz mit Abmessungen")
    doc.table([160, 315], ["Merkmal", "Wert"], [
        ["Abmessungen", size],
        ["Filterklasse Zuluft", "ISO ePM10 50 % (nach ISO 16890)"],
        ["Filterklasse Abluft", "ISO Coarse 60 % (nach ISO 16890)"],
        ["Material", "Polyester-Vlies, plissiert, Rahmen aus Karton"],
        ["Anfangsdruckverlust", "18 Pa bei Luftstufe 2"],
        ["Empfohlener Wechsel", "alle 6 Monate"],
        ["Lieferumfang", "1 Satz = 1 Zuluftfilter und 1 Abluftfilter"],
    ])
    doc.paragraph(
        "Wir als Hersteller liefern ausschließlich an den Großhandel. Filter erhalten Sie über Ihre "
        "Siedlungsgenossenschaft oder Ihren Installateur; nennen Sie dort die Gerätebezeichnung %s." % name)
    return doc.finish()


ERRORS_A = [
    ("1.1", "Drehzahlfehler Ventilator Zuluft"), ("1.2", "Drehzahlfehler Ventilator Abluft"),
    ("1.3", "Fehler Überdrehzahl Ventilator Zuluft"), ("1.4", "Fehler Überdrehzahl Ventilator Abluft"),
    ("2.1, 2.2", "Allgemeiner Kommunikationsfehler (nicht definiert)"),
    ("2.3", "Kommunikationsfehler Bedieneinheit"), ("2.4", "Kommunikationsfehler Nebenbedieneinheit"),
    ("2.5", "Kommunikationsfehler Sensormodul Intern (VOC…)"),
    ("2.6", "Kommunikationsfehler Sensormodul Intern (Rh…)"),
    ("3.1", "Kurzschluss Sensorelement T-1"), ("3.2", "Kabelbruch Sensorelement T-2"),
    ("4.1", "Fehler Systembus"), ("4.2", "Fehler Systemspeicher"),
    ("5.1", "Fehler Temperatur Zuluft zu kalt"), ("5.2", "Fehler Anzahl Abtau Zyklen"),
    ("5.3", "VHR Temperatur Maximalwert überschritten"), ("5.4", "VHR Temperatursicherheitsdifferenz zu groß"),
    ("6.1", "Unbekannter Fehler aufgetreten"),
]
ERRORS_B = [
    ("1.1", "Drehzahlfehler Ventilator Zuluft"), ("1.2", "Drehzahlfehler Ventilator Abluft"),
    ("1.3", "Anlauffehler Ventilator Zuluft"), ("1.4", "Anlauffehler Ventilator Abluft"),
    ("1.5", "Überdrehzahl Ventilator Zuluft"), ("1.6", "Überdrehzahl Ventilator Abluft"),
    ("2.1", "Kommunikationsfehler Bedieneinheit"), ("2.2", "Allgemeiner Kommunikationsfehler (nicht definiert)"),
    ("2.3", "Kommunikationsfehler Sensormodul Intern (VOC…)"), ("2.4", "Kommunikationsfehler Optionsmodul"),
    ("2.5", "Kommunikationsfehler Nebenbedieneinheit"),
    ("3.1", "Kurzschluss Sensorelement T-Außenluft"), ("3.2", "Kabelbruch Sensorelement T-Außenluft"),
    ("3.3", "Bereichsüberschreitung Sensorelement T-Außenluft"),
    ("3.4", "Kurzschluss Sensorelement T-Lufteintritt vor WT"),
    ("3.5", "Kabelbruch Sensorelement T-Lufteintritt vor WT"),
    ("3.6", "Bereichsüberschreitung T-Lufteintritt vor WT"),
    ("3.7", "Kurzschluss Sensorelement T-Zuluft"), ("3.8", "Kabelbruch Sensorelement T-Zuluft"),
    ("3.9", "Bereichsüberschreitung Sensorelement T-Zuluft"), ("3.10", "Kurzschluss Sensorelement T-Raum"),
    ("3.11", "Kabelbruch Sensorelement T-Raum"), ("3.12", "Bereichsüberschreitung T-Raum"),
    ("3.13", "Kurzschluss Sensorelement T-Abluft"), ("3.14", "Kabelbruch Sensorelement T-Abluft"),
    ("3.15", "Bereichsüberschreitung Sensorelement T-Abluft"),
    ("3.16", "Kurzschluss Sensorelement T-VhrSicherheit"), ("3.17", "Kabelbruch Sensorelement T-VhrSicherheit"),
    ("3.18", "Bereichsüberschreitung Sensorelement T-VhrSicherheit"),
    ("3.19", "Kurzschluss Sensorelement T-NhrFrost"), ("3.20", "Kabelbruch Sensorelement T-NhrFrost"),
    ("3.21", "Bereichsüberschreitung Sensorelement T-NhrFrost"),
    ("4.1", "Fehler Parameterspeicher"), ("4.2", "Fehler Systembus"),
    ("5.1", "Fehler Temperatur Lufteintritt zu kalt"), ("5.2", "Fehler Temperatur Zuluft zu kalt"),
    ("5.3", "Fehler Anzahl Abtau Zyklen"), ("5.4", "VHR Temperatur Maximalwert überschritten"),
    ("5.5", "VHR Temperatursicherheitsdifferenz zu groß"), ("5.6", "Frostgefahr Nachheizregister"),
    ("6.1", "Externe Fehlermeldung aktiv"), ("7.1", "Unbekannter Fehler aufgetreten"),
]
REMEDIES = {
    "1": "Ventilator auf Schmutz prüfen lassen",
    "2": "Kabel prüfen, Gerät neu starten",
    "3": "Fühler durch Fachbetrieb prüfen lassen",
    "4": "Gerät neu starten",
    "5": "Zuluftweg und Filter prüfen",
    "6": "Servicekontakt verständigen",
    "7": "Servicekontakt verständigen",
}


def error_list(names, errors):
    doc = Document("Fehlermeldungen %s" % names, "Übersicht aller Fehlermeldungen mit Erklärung")
    doc.paragraph(
        "Erkennt das Lüftungsgerät einen Fehler, zeigt es den Fehlercode am Bedienteil an und meldet ihn an "
        "die App Vel Ventaro. Der Code besteht aus Gruppe und Nummer (zum Beispiel 1.2). Die Gruppe nennt "
        "den betroffenen Teil: 1 Ventilatoren, 2 Kommunikation, 3 Temperaturfühler, 4 Steuerung, "
        "5 Temperaturüberwachung. Bleibt ein Fehler nach einem Neustart (Gerät vom Strom trennen und "
        "wieder anstecken) bestehen, hilft Ihr Servicekontakt. Ist der Fehler behoben, meldet das Gerät: "
        "Lüftungsgerät läuft nun wieder fehlerfrei.")
    doc.table([45, 255, 175], ["Code", "Fehlermeldung", "Abhilfe"],
              [[code, text, REMEDIES[code[0]]] for code, text in errors], size=9)
    doc.heading("Wenn nichts hilft")
    doc.paragraph("Notieren Sie den Fehlercode und die Seriennummer des Geräts (in der App unter Einstellungen) "
                  "und wenden Sie sich an Ihren Servicekontakt.")
    return doc.finish()


def manual(key):
    name, stem, flows, size, _ = MODELS[key]
    doc = Document("Bedienungsanleitung %s" % name, "Lüftungsgerät mit Wärmerückgewinnung")
    doc.figure(260, lambda p, x, y, w, h: draw_unit(p, x, y, w, h, name), "Das Lüftungsgerät %s" % name)
    doc.paragraph("Bitte lesen Sie diese Anleitung vor der ersten Inbetriebnahme und bewahren Sie sie auf.")
    doc.new_page()
    doc.heading("1  Sicherheitshinweise")
    doc.bullets([
        "Das Gerät darf nur von einem Fachbetrieb montiert und elektrisch angeschlossen werden.",
        "Trennen Sie das Gerät vom Strom, bevor Sie den Deckel öffnen.",
        "Betreiben Sie das Gerät nie ohne Filter.",
        "Kinder dürfen nicht mit dem Gerät spielen; Reinigung und Wartung nicht durch Kinder.",
    ])
    doc.heading("2  So arbeitet das Gerät")
    doc.paragraph(
        "Das Gerät führt verbrauchte Raumluft nach außen und gleichzeitig frische Außenluft herein. Im "
        "Wärmetauscher gibt die warme Abluft ihre Wärme an die kalte Außenluft ab, ohne dass sich die "
        "Luftströme mischen. So bleibt die Wärme im Haus.")
    doc.figure(170, draw_airflow, "Abbildung: Luftwege im Wärmetauscher")
    doc.heading("3  Betriebsarten")
    doc.table([120, 355], ["Betriebsart", "Verhalten"], [
        ["Aus", "Die Ventilatoren stehen (nicht bei jedem Gerät verfügbar)."],
        ["Manuell", "Sie wählen Grundlüftung oder Luftstufe 1 bis 3."],
        ["Automatik", "Der Luftqualitätsfühler (VOC) und die Luftfeuchte bestimmen die Luftstufe."],
        ["Zeitprogramm", "Die Luftstufe folgt dem Wochenprogramm mit bis zu sechs Schaltpunkten am Tag."],
    ])
    doc.heading("4  Luftstufen")
    doc.table([160, 315], ["Luftstufe", "Luftmenge"], [
        ["Grundlüftung", "%d m³/h" % (flows[0] * 0.6)],
        ["Luftstufe 1", "%d m³/h" % flows[0]],
        ["Luftstufe 2", "%d m³/h" % flows[1]],
        ["Luftstufe 3", "%d m³/h (Stoßlüftung, zeitlich begrenzt)" % flows[2]],
    ])
    doc.new_page()
    doc.heading("5  Bedienung mit der App Vel Ventaro")
    doc.steps([
        "Installieren Sie die App und legen Sie ein Konto an; Sie erhalten eine E-Mail zur Bestätigung.",
        "Verbinden Sie das Gerät mit Ihrem Heimnetz. Computer und Gerät müssen im selben Netzwerk sein.",
        "Wählen Sie in der App Gerät hinzufügen. Die App sucht die Geräte im Netzwerk und koppelt das "
        "gewählte Gerät mit Ihrem Konto.",
        "Findet die App das Gerät nicht, erzeugen Sie am Bedienteil einen Pairing Token und geben ihn in "
        "der App ein.",
    ])
    doc.paragraph("Danach zeigt die App die aktuellen Werte, Fehlermeldungen und Filtermeldungen und Sie können "
                  "Betriebsart, Luftstufe und Zeitprogramme ändern, auch von unterwegs.")
    doc.heading("6  Wartung")
    doc.paragraph("Tauschen Sie die Filter (%s) alle sechs Monate; die Anleitung Filterwechsel %s beschreibt "
                  "die Schritte. Lassen Sie den Wärmetauscher alle zwei Jahre von einem Fachbetrieb reinigen."
                  % (size, name))
    doc.heading("7  Technische Daten")
    technical_data(doc, key)
    doc.heading("8  Entsorgung")
    doc.paragraph("Elektrogeräte gehören nicht in den Hausmüll. Geben Sie das Gerät an einer Sammelstelle "
                  "für Elektroaltgeräte ab.")
    return doc.finish()


def privacy_statement():
    doc = Document("Datenschutzerklärung Vel Ventaro App", "Wie die App mit Ihren Daten umgeht")
    doc.figure(150, draw_lock, "Ihre Daten bleiben Ihre Daten")
    sections = [
        ("1  Verantwortliche Stelle", "Verantwortlich für die Verarbeitung Ihrer Daten ist der im Impressum "
         "der App genannte Hersteller. Fragen zum Datenschutz richten Sie bitte an die dort genannte "
         "E-Mail-Adresse."),
        ("2  Welche Daten wir verarbeiten", "Für Ihr Konto speichern wir Ihre E-Mail-Adresse, das Passwort "
         "in verschlüsselter Form und die Sprache. Für Ihre Lüftungsgeräte speichern wir die Seriennummer, "
         "die Messwerte und Einstellungen, die das Gerät an den Cloud-Dienst meldet, sowie die Zuordnung "
         "des Geräts zu Ihrem Konto."),
        ("3  Zweck", "Wir verarbeiten die Daten, damit Sie Ihre Geräte über die App bedienen können, "
         "Fehler- und Filtermeldungen erhalten und der Servicekontakt Ihnen helfen kann."),
        ("4  Daten auf Ihrem Computer", "Die App speichert auf Ihrem Computer nur die Konten, mit denen Sie "
         "sich angemeldet haben, mit ihren Zugangsdaten in geschützter Form, und die zuletzt verwendete "
         "E-Mail-Adresse. Messwerte werden nicht lokal gespeichert."),
        ("5  Weitergabe", "Wir geben Ihre Daten nicht an Dritte weiter, außer an Dienstleister, die den "
         "Cloud-Dienst in unserem Auftrag betreiben, und soweit ein Gesetz es verlangt."),
        ("6  Speicherdauer", "Löschen Sie Ihr Konto in der App, löschen wir Ihre Kontodaten und die "
         "Zuordnung Ihrer Geräte. Die Geräte selbst bleiben nutzbar und können neu gekoppelt werden."),
        ("7  Ihre Rechte", "Sie haben das Recht auf Auskunft, Berichtigung, Löschung und Einschränkung der "
         "Verarbeitung, auf Datenübertragbarkeit und auf Beschwerde bei einer Datenschutzbehörde."),
    ]
    for heading, text in sections:
        doc.heading(heading)
        doc.paragraph(text)
    return doc.finish()


def pairing_guide():
    doc = Document("Pairing Token generieren", "Gerät ohne automatische Suche mit der App koppeln")
    doc.paragraph(
        "Findet die App Ihr Lüftungsgerät nicht im Netzwerk, oder hat es nur das Bedienteil Mini oder gar "
        "kein Bedienteil, koppeln Sie es mit einem Pairing Token. Der Token ist zehn Minuten gültig und "
        "kann nur einmal verwendet werden.")
    doc.figure(220, draw_panel, "Abbildung: Bedienteil Mini mit angezeigtem Token")
    doc.heading("Mit dem Bedienteil Mini")
    doc.steps([
        "Halten Sie die Taste OK fünf Sekunden lang gedrückt, bis im Display TOKEN erscheint.",
        "Das Display zeigt einen Token aus Buchstaben und Ziffern. Notieren Sie ihn.",
        "Geben Sie den Token in der App im Schritt Token eingeben ein und wählen Sie Koppeln.",
    ])
    doc.heading("Ohne Bedienteil")
    doc.steps([
        "Drücken Sie die Servicetaste hinter dem Deckel kurz; die Leuchte blinkt blau.",
        "Den Token finden Sie dann auf dem Aufkleber im Deckel unter Pairing Token.",
        "Geben Sie ihn in der App ein, solange die Leuchte blinkt (zehn Minuten).",
    ])
    doc.paragraph("Ist der Token abgelaufen, erzeugen Sie einfach einen neuen. Sind schon vier Benutzer mit dem "
                  "Gerät gekoppelt, entfernen Sie zuerst einen alten Benutzer.")
    return doc.finish()


def documents():
    """Every served document: path below the document root -> PDF bytes."""
    docs = {}
    for key, (_, stem, _, _, _) in MODELS.items():
        docs["%s/%s_Filterwechsel.pdf" % (key, stem)] = filter_change_guide(key)
        docs["%s/%s_Bedienungsanleitung.pdf" % (key, stem)] = manual(key)
    docs["Vel50Zubehoer/FilterVel50.pdf"] = data_sheet("Vel50")
    docs["Vel50-QZZubehoer/FilterVel50-QZ.pdf"] = data_sheet("Vel50-QZ")
    docs["Vel50TZubehoer/FilterVel50.pdf"] = data_sheet("Vel50T")
    docs["Vel8090Zubehoer/FilterVel8090.pdf"] = data_sheet("Vel8090")
    docs["Vel30Zubehoer/Filter Vel30.pdf"] = data_sheet("Vel30")
    docs["Vel20Zubehoer/Filter Vel20.pdf"] = data_sheet("Vel20")
    docs["Vel30/Fehlermeldungen Vel30.pdf"] = error_list("Tornova", ERRORS_A)
    docs["Vel20/Fehlermeldungen Vel20.pdf"] = error_list("Vel20", ERRORS_A)
    docs["Lueftungsgeraete/Fehlermeldungen Vel50 Vel80 Vel90.pdf"] = error_list("Vel50, Vel80, Vel90", ERRORS_B)
    docs["Impressum/Datenschutzerklaerung_Vel_Ventaro_App.pdf"] = privacy_statement()
    docs["Ventaro/Pairing_Token_generieren.pdf"] = pairing_guide()
    return docs


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=root / "sim" / "documents")
    parser.add_argument("--check", action="store_true", help="compare with the files on disk, write nothing")
    args = parser.parse_args()

    wanted = documents()
    existing = set()
    if args.out.is_dir():
        existing = {p.relative_to(args.out).as_posix() for p in args.out.rglob("*") if p.is_file()}
    stale = sorted(existing - set(wanted))
    if args.check:
        differ = sorted(path for path, data in wanted.items()
                        if not (args.out / path).is_file() or (args.out / path).read_bytes() != data)
        for path in differ + stale:
            print("out of date: %s" % path, file=sys.stderr)
        if differ or stale:
            print("run scripts/make-documents.py and commit sim/documents/", file=sys.stderr)
            return 1
        return 0
    for path in stale:
        (args.out / path).unlink()
    for path, data in sorted(wanted.items()):
        target = args.out / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)
    print("%d documents in %s" % (len(wanted), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
