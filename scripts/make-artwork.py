#!/usr/bin/env python3
"""Draws every picture of the app as an SVG file under app/assets/.

    python3 scripts/make-artwork.py          write all pictures
    python3 scripts/make-artwork.py --check  only check that every picture the
                                             branding table names exists

Standard library only. The generated files are committed, so the build never needs
Python. The drawings keep to what Qt's SVG renderer (SVG Tiny 1.2) draws: paths,
basic shapes, linear and radial gradients, opacity and transforms; no filters,
masks, clip paths, embedded bitmaps or fonts. Lettering is drawn as stroked paths.
"""

import math
import random
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "app" / "assets"

DARK_BLUE = "#0E4194"
LIGHT_BLUE = "#009FE3"
RED = "#B22222"
GREY = "#606060"
WHITE = "#FFFFFF"
INK = "#1D2733"          # displays and dark glass
GREEN = "#2E9D4F"


# --------------------------------------------------------------------------
# SVG writing
# --------------------------------------------------------------------------

def num(v):
    """A number as short SVG text: at most two decimals, no trailing zeros."""
    if isinstance(v, str):
        return v
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def el(tag, children=None, **attrs):
    """One element; attribute names use '_' for '-' (fill_opacity) and a
    trailing '_' for reserved words (class_)."""
    parts = [tag]
    for key, value in attrs.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        if name == "xlink-href":
            name = "xlink:href"
        parts.append(f'{name}="{num(value)}"')
    head = " ".join(parts)
    if not children:
        return f"<{head}/>"
    if isinstance(children, str):
        children = [children]
    return f"<{head}>" + "".join(children) + f"</{tag}>"


def g(*children, **attrs):
    return el("g", list(children), **attrs)


def rect(x, y, w, h, r=0, **attrs):
    return el("rect", x=x, y=y, width=w, height=h, rx=r or None, ry=r or None, **attrs)


def circle(cx, cy, r, **attrs):
    return el("circle", cx=cx, cy=cy, r=r, **attrs)


def ellipse(cx, cy, rx, ry, **attrs):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **attrs)


def path(d, **attrs):
    return el("path", d=d, **attrs)


def stroke(d, colour, width, **attrs):
    """An open path drawn as a line with round ends."""
    attrs.setdefault("fill", "none")
    return path(d, stroke=colour, stroke_width=width, stroke_linecap="round",
                stroke_linejoin="round", **attrs)


def polygon(points, **attrs):
    return el("polygon", points=" ".join(f"{num(x)},{num(y)}" for x, y in points), **attrs)


class Svg:
    """One picture: a view box, gradient definitions and the drawing."""

    def __init__(self, width, height, title, slice_=False):
        self.width, self.height, self.title = width, height, title
        self.slice = slice_
        self.defs = []
        self.body = []
        self._next_id = 0

    def _id(self, prefix):
        self._next_id += 1
        return f"{prefix}{self._next_id}"

    @staticmethod
    def _stops(stops):
        out = []
        for stop in stops:
            offset, colour = stop[0], stop[1]
            opacity = stop[2] if len(stop) > 2 else None
            out.append(el("stop", offset=offset, stop_color=colour,
                          stop_opacity=None if opacity is None else opacity))
        return out

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        """A linear gradient; the end points are fractions of the shape's box
        unless user is true (then they are view box coordinates)."""
        gid = self._id("l")
        self.defs.append(el("linearGradient", self._stops(stops), id=gid, x1=x1, y1=y1, x2=x2, y2=y2,
                            gradientUnits="userSpaceOnUse" if user else None))
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        gid = self._id("r")
        self.defs.append(el("radialGradient", self._stops(stops), id=gid, cx=cx, cy=cy, r=r,
                            fx=fx, fy=fy, gradientUnits="userSpaceOnUse" if user else None))
        return f"url(#{gid})"

    def add(self, *items):
        self.body.extend(items)

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
                f'width="{num(self.width)}" height="{num(self.height)}" '
                f'viewBox="0 0 {num(self.width)} {num(self.height)}"')
        if self.slice:
            head += ' preserveAspectRatio="xMidYMid slice"'
        lines = [head + ">", f"<title>{self.title}</title>"]
        if self.defs:
            lines.append("<defs>")
            lines.extend(self.defs)
            lines.append("</defs>")
        lines.extend(self.body)
        lines.append("</svg>")
        return "\n".join(lines) + "\n"


# --------------------------------------------------------------------------
# Geometry helpers
# --------------------------------------------------------------------------

def polar(cx, cy, r, degrees):
    """The point at an angle measured clockwise from twelve o'clock."""
    a = math.radians(degrees)
    return cx + r * math.sin(a), cy - r * math.cos(a)


def arc_d(cx, cy, r, start, end):
    """Path data of a circular arc, clockwise from start to end (degrees,
    twelve o'clock is 0)."""
    x1, y1 = polar(cx, cy, r, start)
    x2, y2 = polar(cx, cy, r, end)
    large = 1 if (end - start) % 360 > 180 else 0
    return f"M{num(x1)},{num(y1)} A{num(r)},{num(r)} 0 {large} 1 {num(x2)},{num(y2)}"


def ring_segment_d(cx, cy, r_out, r_in, start, end):
    """A closed band between two radii from start to end (clockwise)."""
    a1 = polar(cx, cy, r_out, start)
    a2 = polar(cx, cy, r_out, end)
    b2 = polar(cx, cy, r_in, end)
    b1 = polar(cx, cy, r_in, start)
    large = 1 if (end - start) % 360 > 180 else 0
    return (f"M{num(a1[0])},{num(a1[1])} A{num(r_out)},{num(r_out)} 0 {large} 1 {num(a2[0])},{num(a2[1])} "
            f"L{num(b2[0])},{num(b2[1])} A{num(r_in)},{num(r_in)} 0 {large} 0 {num(b1[0])},{num(b1[1])} Z")


def mix(c1, c2, t):
    """The colour a fraction t of the way from c1 to c2 (#RRGGBB)."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(a, b))


def gear_d(cx, cy, r_out, r_in, teeth, hole):
    """A gear wheel with a round hole (even-odd fill)."""
    pts = []
    step = 360 / teeth
    for i in range(teeth):
        base = i * step
        for off, r in ((-0.30, r_in), (-0.18, r_out), (0.18, r_out), (0.30, r_in)):
            pts.append(polar(cx, cy, r, base + off * step))
    d = "M" + " L".join(f"{num(x)},{num(y)}" for x, y in pts) + " Z"
    d += (f" M{num(cx - hole)},{num(cy)} A{num(hole)},{num(hole)} 0 1 0 {num(cx + hole)},{num(cy)}"
          f" A{num(hole)},{num(hole)} 0 1 0 {num(cx - hole)},{num(cy)} Z")
    return d


def fan_blades(cx, cy, r, colour, blades=3):
    """A fan wheel: curved blades around a small hub."""
    def pt(radius, angle):
        x, y = polar(cx, cy, radius, angle)
        return f"{num(x)},{num(y)}"

    parts = []
    for i in range(blades):
        a = i * 360 / blades
        parts.append(path(f"M{num(cx)},{num(cy)} Q{pt(r * 0.75, a - 28)} {pt(r, a)} "
                          f"Q{pt(r * 1.02, a + 40)} {pt(r * 0.78, a + 62)} Z", fill=colour))
    parts.append(circle(cx, cy, r * 0.2, fill=colour))
    return g(*parts)


def soft_shadow(svg, cx, cy, rx, ry, strength=0.22):
    """A soft elliptic shadow on the floor or wall under an object."""
    fill = svg.radial([(0, "#000000", strength), (0.6, "#000000", strength * 0.45), (1, "#000000", 0)])
    return ellipse(cx, cy, rx, ry, fill=fill)


# --------------------------------------------------------------------------
# Lettering: a small geometric monoline alphabet drawn with round strokes.
# Units: cap height 70, x-height 50, baseline at 0, y grows downwards.
# --------------------------------------------------------------------------

GLYPHS = {
    "o": (50, "M0,-25 A25,25 0 1 1 50,-25 A25,25 0 1 1 0,-25 Z"),
    "a": (50, "M50,-25 A25,25 0 1 1 0,-25 A25,25 0 1 1 50,-25 M50,-50 V0"),
    "e": (50, "M1,-25 H50 A25,25 0 1 0 42.68,-7.32"),
    "l": (0, "M0,-76 V0"),
    "n": (44, "M0,-50 V0 M0,-28 A22,22 0 0 1 44,-28 V0"),
    "u": (44, "M0,-50 V-22 A22,22 0 0 0 44,-22 M44,-50 V0"),
    "r": (26, "M0,-50 V0 M0,-26 A24,24 0 0 1 24,-50"),
    "t": (24, "M8,-68 V-14 A14,14 0 0 0 22,0 M0,-50 H24"),
    "V": (56, "M0,-70 L28,0 L56,-70"),
    "M": (62, "M0,0 V-70 L31,-24 L62,-70 V0"),
    "O": (70, "M0,-35 A35,35 0 1 1 70,-35 A35,35 0 1 1 0,-35 Z"),
    "R": (46, "M0,0 V-70 H23 A19,19 0 0 1 23,-32 H0 M22,-32 L46,0"),
    "A": (60, "M0,0 L30,-70 L60,0 M11,-25 H49"),
    " ": (20, ""),
}

# Pairs that sit too far apart with plain spacing (units as above).
KERNING = {("V", "e"): -9, ("V", "a"): -9, ("V", "o"): -9, ("R", "V"): -8,
           ("V", "A"): -20, ("r", "o"): -2, ("r", "e"): -2, ("t", "a"): -3}


def lettering(text, weight, tracking=0):
    """Path data and advance width of a word (units as GLYPHS)."""
    gap = weight + 11 + tracking
    x = 0.0
    parts = []
    prev = None
    for ch in text:
        width, d = GLYPHS[ch]
        if prev is not None:
            x += gap + KERNING.get((prev, ch), 0)
        if d:
            parts.append(shift_path(d, x))
        x += width
        prev = ch
    return " ".join(parts), x


def shift_path(d, dx):
    """Moves absolute path data (M, L, H, V, A, Z only) right by dx."""
    out = []
    for cmd, args in re.findall(r"([MLHVAZ])([^MLHVAZ]*)", d):
        vals = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", args)]
        if cmd in "ML":
            vals = [v + dx if i % 2 == 0 else v for i, v in enumerate(vals)]
        elif cmd == "H":
            vals = [v + dx for v in vals]
        elif cmd == "A":
            vals = [v + dx if i % 7 == 5 else v for i, v in enumerate(vals)]
        out.append(cmd + " ".join(num(v) for v in vals))
    return " ".join(out)


def word(text, x, baseline, cap_height, colour, weight, tracking=0):
    """A word placed at x on the baseline, sized by its cap height. Returns
    the element and the drawn width (in view box units)."""
    d, width = lettering(text, weight, tracking)
    s = cap_height / 70
    element = g(stroke(d, colour, weight), transform=f"translate({num(x)},{num(baseline)}) scale({num(s)})")
    return element, width * s + weight * s


# --------------------------------------------------------------------------
# Brandings
# --------------------------------------------------------------------------

class Brand:
    """Colours and file names of one branding."""

    def __init__(self, key, name, primary, accent, deep, light, full_logo, small_logo, mode_suffix):
        self.key, self.name = key, name
        self.primary, self.accent, self.deep, self.light = primary, accent, deep, light
        self.full_logo, self.small_logo, self.mode_suffix = full_logo, small_logo, mode_suffix
        # the accent as lettering: a shade darker where the accent is light
        self.text_accent = {"lirano": "#3F9A44", "aurelo": "#E38A00"}.get(key, accent)


BRANDS = [
    Brand("vel", "Vel", DARK_BLUE, LIGHT_BLUE, "#0A2F6E", "#E3F3FC", "vel_big", "vel", ""),
    Brand("lirano", "MORVA", "#0B5E6B", "#5DB94B", "#063F49", "#E6F4EC", "lirano", "lirano_launcher", "_lirano"),
    Brand("aurelo", "aurelo", "#2E343D", "#F09A1A", "#1A1E24", "#FDF1DE", "aurelo", "aurelo_launcher", "_aurelo"),
]


def mark(svg, brand, x, y, size):
    """The brand's square mark (designed on a 64 grid) placed at x, y."""
    s = size / 64
    if brand.key == "vel":
        body = [
            rect(0, 0, 64, 64, 15, fill=svg.linear([(0, "#2166C8"), (1, "#0A3279")], 0, 0, 1, 1)),
            path("M0,15 A15,15 0 0 1 15,0 H49 A15,15 0 0 1 64,15 V26 C44,20 20,22 0,34 Z",
                 fill=WHITE, fill_opacity=0.08),
            stroke("M9,41 C20,33 34,31 55,35", LIGHT_BLUE, 4.2),
            stroke("M17,16 L32,47 L47,16", WHITE, 8.5),
        ]
    elif brand.key == "lirano":
        body = [
            circle(32, 32, 32, fill=svg.linear([(0, "#16808C"), (1, "#063F49")], 0, 0, 1, 1)),
            stroke("M15,41 V24 C15,18 21,17 24,22 L32,35 L40,22 C43,17 49,18 49,24 V41", WHITE, 6.5),
            stroke(arc_d(32, 32, 26, 124, 236), brand.accent, 4),
        ]
    else:
        body = [
            rect(0, 0, 64, 64, 20, fill=svg.linear([(0, "#444C58"), (1, "#1A1E24")], 0, 0, 1, 1)),
            stroke(arc_d(32, 33, 21, 300, 420), brand.accent, 5),
            stroke("M40,26 V43 M40,34.5 A8.5,8.5 0 1 1 23,34.5 A8.5,8.5 0 1 1 40,34.5", WHITE, 5.5),
        ]
    return g(*body, transform=f"translate({num(x)},{num(y)}) scale({num(s)})")


def full_logo(brand):
    """Mark and word mark on one line, transparent background."""
    h = 72
    cap = 31
    pad = 6
    text_x = pad + 60 + 16
    svg = Svg(1, h, f"{brand.name} Ventaro")
    baseline = h / 2 + cap / 2
    if brand.key == "lirano":
        name_el, name_w = word("MORVA", text_x, baseline, cap, brand.primary, 13, tracking=6)
    elif brand.key == "aurelo":
        name_el, name_w = word("aurelo", text_x, baseline, cap, brand.primary, 13)
    else:
        name_el, name_w = word("Vel", text_x, baseline, cap, brand.primary, 14)
    rest_el, rest_w = word("Ventaro", text_x + name_w + 9, baseline, cap, brand.text_accent, 8)
    svg.width = math.ceil(text_x + name_w + 9 + rest_w + pad)
    svg.add(mark(svg, brand, pad, (h - 60) / 2, 60), name_el, rest_el)
    return svg


def small_logo(brand):
    svg = Svg(64, 64, f"{brand.name} Ventaro")
    svg.add(mark(svg, brand, 0, 0, 64))
    return svg


def logo_badge(brand):
    """The round white badge at the top of dialogs, with the mark inside."""
    svg = Svg(80, 80, f"{brand.name} Ventaro")
    svg.add(circle(40, 41.5, 39, fill="#000000", fill_opacity=0.10),
            circle(40, 40, 39, fill=WHITE, stroke="#D5DCE4", stroke_width=1),
            mark(svg, brand, 40 - 26.5, 40 - 26.5, 53))
    return svg


# --------------------------------------------------------------------------
# Ventilation units: front views with a little depth (top and right side)
# --------------------------------------------------------------------------

UNIT_W, UNIT_H = 200, 150
RIM = "#A9B4C0"
METAL = [(0, "#8E99A6"), (0.35, "#E3E8EE"), (0.7, "#C3CBD4"), (1, "#7D8996")]


def box(svg, x, y, w, h, r, dx=9, dy=-6, front=None):
    """A housing seen from the front with its top and right side showing."""
    front = front or svg.linear([(0, "#FFFFFF"), (0.55, "#F3F5F8"), (1, "#D9DFE6")])
    top, side = "#EDF1F5", "#BCC6D0"
    return [
        rect(x + dx, y + dy, w, h, r, fill=side, stroke="#9AA6B3", stroke_width=0.8),
        polygon([(x + r, y), (x + r + dx, y + dy), (x + w - r + dx, y + dy), (x + w - r, y)], fill=top),
        polygon([(x + w, y + r), (x + w + dx, y + r + dy), (x + w + dx, y + h - r + dy), (x + w, y + h - r)],
                fill=side),
        rect(x, y, w, h, r, fill=front, stroke=RIM, stroke_width=1),
        path(f"M{num(x + r)},{num(y + 1.2)} H{num(x + w - r)}", stroke=WHITE, stroke_width=1.4, stroke_opacity=0.9),
    ]


def spigot(svg, cx, base_y, d, height):
    """A round duct connector standing on a housing's top."""
    rx, ry = d / 2, d / 6
    body = svg.linear(METAL, 0, 0, 1, 0)
    return [
        path(f"M{num(cx - rx)},{num(base_y)} V{num(base_y - height)} A{num(rx)},{num(ry)} 0 0 1 {num(cx + rx)},"
             f"{num(base_y - height)} V{num(base_y)} A{num(rx)},{num(ry)} 0 0 1 {num(cx - rx)},{num(base_y)} Z",
             fill=body, stroke="#7D8996", stroke_width=0.6),
        ellipse(cx, base_y - height, rx, ry, fill="#E9EDF1", stroke="#7D8996", stroke_width=0.6),
        ellipse(cx, base_y - height + ry * 0.15, rx * 0.72, ry * 0.62, fill="#3A4350"),
        path(f"M{num(cx - rx)},{num(base_y - height * 0.35)} A{num(rx)},{num(ry)} 0 0 0 {num(cx + rx)},"
             f"{num(base_y - height * 0.35)}", fill="none", stroke="#6F7B88", stroke_width=0.6),
    ]


def side_spigot(svg, x, cy, d, length, left=True):
    """A duct connector leaving a housing sideways, seen from the front."""
    ry, rx = d / 2, d / 6
    sign = -1 if left else 1
    end = x + sign * length
    body = svg.linear(METAL, 0, 0, 0, 1)
    return [
        rect(min(x, end), cy - ry, length, d, 0, fill=body, stroke="#7D8996", stroke_width=0.6),
        ellipse(end, cy, rx, ry, fill="#E9EDF1", stroke="#7D8996", stroke_width=0.6),
        ellipse(end, cy, rx * 0.6, ry * 0.72, fill="#3A4350"),
    ]


def display(svg, x, y, w, h, accent=LIGHT_BLUE, level=2):
    """A small dark display with a fan symbol and level bars."""
    cx, cy = x + h * 0.62, y + h / 2
    fan = [fan_blades(cx, cy, h * 0.36, accent)]
    bars = []
    bw = h * 0.22
    for i in range(3):
        bh = h * (0.28 + 0.17 * i)
        bx = x + h * 1.3 + i * (bw + h * 0.14)
        bars.append(rect(bx, y + h * 0.78 - bh, bw, bh, 0.6, fill=accent, fill_opacity=1 if i < level else 0.28))
    return [rect(x, y, w, h, min(3, h * 0.2), fill=svg.linear([(0, "#2B3644"), (1, INK)]),
                 stroke="#0E141B", stroke_width=0.6),
            path(f"M{num(x + 2)},{num(y + 1.5)} H{num(x + w - 2)}", stroke=WHITE, stroke_opacity=0.18,
                 stroke_width=1)] + fan + bars


def led_strip(svg, x, y, w, h, colour=LIGHT_BLUE):
    """A lit light strip with a soft glow around it."""
    r = min(w, h) / 2
    return [rect(x - 2, y - 2, w + 4, h + 4, r + 2, fill=colour, fill_opacity=0.18),
            rect(x, y, w, h, r, fill=svg.linear([(0, mix(colour, WHITE, 0.45)), (1, colour)]))]


def slots(x, y, w, count, gap, colour="#9AA6B2", width=1.6):
    """Parallel horizontal vent slots."""
    return [stroke(f"M{num(x)},{num(y + i * gap)} H{num(x + w)}", colour, width) for i in range(count)]


def unit_picture(title, draw, floor_y, floor_rx):
    svg = Svg(UNIT_W, UNIT_H, title)
    svg.add(soft_shadow(svg, UNIT_W / 2 + 4, floor_y, floor_rx, 7))
    svg.add(*draw(svg))
    return svg


def draw_vel50(svg):
    x, y, w, h = 56, 38, 84, 100
    items = box(svg, x, y, w, h, 8)
    for cx in (68, 86, 104, 122):
        items += spigot(svg, cx + 5, y - 2, 14, 15)
    items += [
        path(f"M{x + 8},{y} H{x + 20} V{y + h} H{x + 8} A8,8 0 0 1 {x},{y + h - 8} V{y + 8} A8,8 0 0 1 {x + 8},{y} Z",
             fill=svg.linear([(0, "#1F5CB8"), (1, DARK_BLUE)])),
        stroke(f"M{x + 20},{y + 4} V{y + h - 4}", "#C5CED8", 0.8),
    ]
    items += display(svg, x + 38, y + 14, 34, 15)
    items += led_strip(svg, x + 38, y + 36, 34, 3)
    items += slots(x + 32, y + 74, 46, 4, 6)
    items.append(rect(x + 46, y + h - 10, 18, 4, 2, fill=DARK_BLUE, fill_opacity=0.75))
    return items


def draw_vel50qz(svg):
    x, y, w, h = 30, 62, 138, 52
    items = []
    for cy, left in ((y + 16, True), (y + 36, True), (y + 16, False), (y + 36, False)):
        items += side_spigot(svg, x + 2 if left else x + w + 7, cy - 3, 14, 18, left)
    items += box(svg, x, y, w, h, 7, dx=9, dy=-8)
    items += [
        rect(x, y, 14, h, 7, fill=svg.linear([(0, "#1F5CB8"), (1, DARK_BLUE)])),
        rect(x + 7, y, 7, h, 0, fill=DARK_BLUE),
    ]
    items += display(svg, x + 60, y + 10, 30, 13)
    items += led_strip(svg, x + 24, y + h - 9, w - 34, 3)
    items += slots(x + 24, y + 30, 26, 2, 6)
    items += slots(x + 100, y + 30, 28, 2, 6)
    return items


def draw_vel50t(svg):
    x, y, w, h = 70, 26, 60, 112
    items = box(svg, x, y, w, h, 10)
    for cx in (84, 112):
        items += spigot(svg, cx + 5, y - 2, 16, 12)
    items += display(svg, x + 12, y + 14, 36, 15)
    items += led_strip(svg, x + w - 9, y + 40, 3, 56)
    items += slots(x + 10, y + 48, 34, 8, 6)
    items.append(rect(x + 10, y + h - 12, 16, 4, 2, fill=DARK_BLUE, fill_opacity=0.75))
    return items


def draw_vel8090(svg):
    x, y, w, h = 30, 40, 132, 98
    items = box(svg, x, y, w, h, 8, dx=10, dy=-7)
    for cx in (50, 80, 112, 142):
        items += spigot(svg, cx + 5, y - 2, 20, 14)
    mid = x + w / 2
    items += [
        path(f"M{x},{y + 22} V{y + 8} A8,8 0 0 1 {x + 8},{y} H{x + w - 8} A8,8 0 0 1 {x + w},{y + 8} V{y + 22} Z",
             fill=svg.linear([(0, "#1F5CB8"), (1, DARK_BLUE)])),
        stroke(f"M{num(mid)},{y + 26} V{y + h - 4}", "#B9C3CE", 1),
        rect(mid - 10, y + 52, 3, 18, 1.5, fill="#B9C3CE"),
        rect(mid + 7, y + 52, 3, 18, 1.5, fill="#B9C3CE"),
    ]
    items += display(svg, mid - 18, y + 4, 36, 14)
    items += led_strip(svg, x + 10, y + 27, w - 20, 2.5)
    items += slots(x + 12, y + 78, 38, 3, 6)
    items += slots(mid + 14, y + 78, 38, 3, 6)
    return items


def draw_vel20(svg):
    cx, cy = 100, 72
    plate = svg.linear([(0, "#EEF1F5"), (1, "#CBD3DC")])
    cover = svg.radial([(0, "#FFFFFF"), (0.7, "#F1F4F7"), (1, "#D3DAE2")], 0.42, 0.35, 0.7)
    items = [
        rect(cx - 54, cy - 54, 108, 108, 14, fill=plate, stroke=RIM, stroke_width=1),
        circle(cx + 2, cy + 3, 47, fill="#000000", fill_opacity=0.12),
        circle(cx, cy, 46, fill="#2F3946"),
        circle(cx, cy, 42, fill=cover, stroke=RIM, stroke_width=0.8),
    ]
    for r in (34, 27, 20):
        items.append(circle(cx, cy, r, fill="none", stroke="#C3CCD6", stroke_width=1.1))
    items += [
        circle(cx, cy, 12, fill=svg.linear([(0, "#2166C8"), (1, DARK_BLUE)], 0, 0, 1, 1)),
        stroke(f"M{cx - 5},{cy - 4} L{cx},{cy + 5} L{cx + 5},{cy - 4}", WHITE, 2.2),
        path(ring_segment_d(cx, cy, 44.8, 42.2, 140, 220), fill=LIGHT_BLUE),
        path(ring_segment_d(cx, cy, 47.5, 41.5, 140, 220), fill=LIGHT_BLUE, fill_opacity=0.2),
    ]
    return items


def draw_vel30(svg):
    x, y, w, h = 48, 22, 104, 110
    items = box(svg, x, y, w, h, 14, dx=8, dy=-5)
    items += [rect(x + 10, y + 10, w - 20, h - 20, 8, fill="none", stroke="#D4DBE3", stroke_width=1)]
    for i in range(7):
        yy = y + 56 + i * 6.5
        items.append(rect(x + 18, yy, w - 36, 3, 1.5, fill=svg.linear([(0, "#6C7885"), (1, "#A9B4C0")])))
    for i, on in enumerate((True, True, False)):
        items.append(circle(x + 40 + i * 12, y + 26, 3.2, fill=LIGHT_BLUE if on else "#C9D1DA"))
    items += led_strip(svg, x + 28, y + 38, w - 56, 2.5)
    items.append(rect(x + w / 2 - 9, y + h - 16, 18, 3.5, 1.75, fill=DARK_BLUE, fill_opacity=0.75))
    return items


def draw_default(brand):
    def draw(svg):
        x, y, w, h = 46, 40, 104, 96
        items = box(svg, x, y, w, h, 12)
        for cx in (70, 126):
            items += spigot(svg, cx + 4, y - 2, 18, 13)
        items += [
            path(f"M{x},{y + h - 30} C{x + 30},{y + h - 44} {x + 70},{y + h - 20} {x + w},{y + h - 36} V{y + h - 12} "
                 f"A12,12 0 0 1 {x + w - 12},{y + h} H{x + 12} A12,12 0 0 1 {x},{y + h - 12} Z",
                 fill=svg.linear([(0, brand.primary), (1, brand.deep)], 0, 0, 1, 1)),
            stroke(f"M{x + 2},{y + h - 34} C{x + 30},{y + h - 48} {x + 70},{y + h - 24} {x + w - 2},{y + h - 40}",
                   brand.accent, 2.2),
        ]
        items += display(svg, x + 16, y + 14, 36, 15, accent=brand.accent)
        items += slots(x + 62, y + 16, 26, 3, 5.5)
        items.append(mark(svg, brand, x + w - 26, y + h - 22, 14))
        return items
    return draw


UNITS = {
    "Vel50": ("Vel50", draw_vel50, 140, 62),
    "Vel50QZ": ("Vel50QZ", draw_vel50qz, 126, 84),
    "Vel50T": ("Vel50T", draw_vel50t, 140, 44),
    "Vel8090": ("Vel80/90", draw_vel8090, 140, 80),
    "Vel20": ("Vel20", draw_vel20, 130, 60),
    "Vel30": ("Vel-30", draw_vel30, 134, 62),
}


# --------------------------------------------------------------------------
# Interface icons: 24 x 24, one colour (Qt Quick Controls may tint them)
# --------------------------------------------------------------------------

def arrow_head(x, y, angle, size, colour):
    """A filled arrow head with its tip at x, y pointing along angle
    (clockwise from twelve o'clock)."""
    left = polar(x, y, size, angle + 180 - 30)
    right = polar(x, y, size, angle + 180 + 30)
    return polygon([(x, y), left, right], fill=colour, stroke=colour, stroke_width=1, stroke_linejoin="round")


def circular_arrow(cx, cy, r, start, end, colour, width):
    """An arc drawn clockwise from start to end with an arrow head at its end."""
    tip = polar(cx, cy, r, end)
    return [stroke(arc_d(cx, cy, r, start, end - 5), colour, width), arrow_head(*tip, end + 90, 5, colour)]


def dot(x, y, colour, r=1.3):
    return circle(x, y, r, fill=colour)


def eye_d():
    return "M2.5,12 C5,7 8.5,5 12,5 C15.5,5 19,7 21.5,12 C19,17 15.5,19 12,19 C8.5,19 5,17 2.5,12 Z"


CLOUD_D = ("M7,18.5 A4.5,4.5 0 0 1 6.6,9.55 A6,6 0 0 1 17.8,9.2 A4.7,4.7 0 0 1 17.5,18.5 Z")

ICONS = {
    "menu": lambda c: [stroke("M4,7 H20 M4,12 H20 M4,17 H20", c, 2)],
    "back": lambda c: [stroke("M19,12 H5 M11,6 L5,12 L11,18", c, 2)],
    "home": lambda c: [stroke("M3.5,11.5 L12,4 L20.5,11.5 M6,9.5 V20 H10 V14.5 H14 V20 H18 V9.5", c, 2)],
    "connected_device": lambda c: [rect(3, 11, 12, 9, 2, fill="none", stroke=c, stroke_width=2),
                                   stroke("M6.5,15.5 H11.5", c, 1.6),
                                   stroke(arc_d(14, 10, 3.5, 0, 90), c, 2), stroke(arc_d(14, 10, 7, 0, 90), c, 2)],
    "info": lambda c: [circle(12, 12, 9, fill="none", stroke=c, stroke_width=2), stroke("M12,11 V16.5", c, 2.2),
                       dot(12, 7.8, c, 1.4)],
    "person": lambda c: [circle(12, 8, 3.8, fill="none", stroke=c, stroke_width=2),
                         stroke("M4.5,20 C4.5,15.5 8.2,13.5 12,13.5 C15.8,13.5 19.5,15.5 19.5,20", c, 2)],
    "contact_page": lambda c: [rect(4, 3, 16, 18, 2.5, fill="none", stroke=c, stroke_width=2),
                               circle(12, 10, 2.6, fill="none", stroke=c, stroke_width=1.8),
                               stroke("M7.8,17.5 C8.5,14.8 15.5,14.8 16.2,17.5", c, 1.8)],
    "exit": lambda c: [stroke("M10,4 H6.5 A2.5,2.5 0 0 0 4,6.5 V17.5 A2.5,2.5 0 0 0 6.5,20 H10", c, 2),
                       stroke("M15,7.5 L19.5,12 L15,16.5 M19.5,12 H9.5", c, 2)],
    "sort": lambda c: [stroke("M4,6.5 H14 M4,12 H11 M4,17.5 H8 M18,5 V19 M15,16 L18,19 L21,16", c, 2)],
    "warning": lambda c: [path("M12,3.5 L21.5,20 H2.5 Z", fill="none", stroke=c, stroke_width=2,
                               stroke_linejoin="round"), stroke("M12,9.8 V14.2", c, 2.2), dot(12, 17.1, c, 1.3)],
    "refresh": lambda c: circular_arrow(12, 12, 7.5, 120, 405, c, 2),
    "update": lambda c: circular_arrow(12, 12, 8, 200, 490, c, 2) + [stroke("M12,8 V12 L14.8,14", c, 2)],
    "plus": lambda c: [stroke("M12,5 V19 M5,12 H19", c, 2.2)],
    "checkbox_filled": lambda c: [rect(4, 4, 16, 16, 3, fill=c), stroke("M8,12.3 L11,15.3 L16.4,9.2", WHITE, 2.2)],
    "checkbox_empty": lambda c: [rect(4.5, 4.5, 15, 15, 2.5, fill="none", stroke=c, stroke_width=2)],
    # Select all: a check box with a second one behind it, ticked or empty.
    # The tick is cut out of the box (even-odd), so the icon keeps it in any one colour.
    "select_all_filled": lambda c: [stroke("M8,4 H18 A2,2 0 0 1 20,6 V16", c, 1.8),
                                    path("M6,8 H13.5 A2.5,2.5 0 0 1 16,10.5 V18 A2.5,2.5 0 0 1 13.5,20.5 H6 "
                                         "A2.5,2.5 0 0 1 3.5,18 V10.5 A2.5,2.5 0 0 1 6,8 Z "
                                         "M5.7,14.9 L9.1,18.3 L14.1,12.6 L12.5,11.2 L9.1,15.2 L7.3,13.4 Z",
                                         fill=c, fill_rule="evenodd")],
    "select_all_empty": lambda c: [stroke("M8,4 H18 A2,2 0 0 1 20,6 V16", c, 1.8),
                                   rect(4.4, 8.9, 10.7, 10.7, 2, fill="none", stroke=c, stroke_width=1.8)],
    "settings": lambda c: [path(gear_d(12, 12, 9.6, 7.2, 8, 2.9), fill=c, fill_rule="evenodd")],
    "search": lambda c: [circle(10.5, 10.5, 6, fill="none", stroke=c, stroke_width=2),
                         stroke("M15,15 L20,20", c, 2.4)],
    "delete": lambda c: [stroke("M5,7 H19 M10,4 H14 M7,7 L8,20 H16 L17,7 M10.5,10.5 V16.5 M13.5,10.5 V16.5", c, 2)],
    "arrow_right": lambda c: [stroke("M9,5 L16,12 L9,19", c, 2.2)],
    # A list bullet: an arrow with a shaft, unlike the chevron of rows that open a page.
    "arrow_forward": lambda c: [stroke("M5,12 H18 M13.5,7.5 L18,12 L13.5,16.5", c, 2)],
    "sun": lambda c: [circle(12, 12, 4, fill="none", stroke=c, stroke_width=2)] + [
        stroke(f"M{num(polar(12, 12, 7, a)[0])},{num(polar(12, 12, 7, a)[1])} "
               f"L{num(polar(12, 12, 9.5, a)[0])},{num(polar(12, 12, 9.5, a)[1])}", c, 2) for a in range(0, 360, 45)],
    "moon": lambda c: [path("M19.5,14.5 A8,8 0 1 1 9.5,4.5 A6.5,6.5 0 0 0 19.5,14.5 Z", fill="none", stroke=c,
                            stroke_width=2, stroke_linejoin="round")],
    "close": lambda c: [stroke("M6,6 L18,18 M18,6 L6,18", c, 2.2)],
    "check": lambda c: [stroke("M5,12.5 L10,17.5 L19,7.5", c, 2.4)],
    "visibility": lambda c: [path(eye_d(), fill="none", stroke=c, stroke_width=2, stroke_linejoin="round"),
                             circle(12, 12, 3, fill=c)],
    "visibility_off": lambda c: [path(eye_d(), fill="none", stroke=c, stroke_width=2, stroke_linejoin="round"),
                                 circle(12, 12, 3, fill=c), stroke("M4,4 L20,20", c, 2)],
    "cloud_off": lambda c: [path(CLOUD_D, fill="none", stroke=c, stroke_width=2, stroke_linejoin="round"),
                            stroke("M4,3.5 L20,20.5", c, 2)],
    "filter": lambda c: [rect(3, 4.5, 18, 15, 2.5, fill="none", stroke=c, stroke_width=2),
                         stroke(" ".join(f"M6.5,{y} q1.4,-1.8 2.75,0 t2.75,0 t2.75,0 t2.75,0" for y in (9.5, 13, 16.5)), c, 1.4)],
    "calendar": lambda c: [rect(3.5, 5, 17, 15.5, 2.5, fill="none", stroke=c, stroke_width=2),
                           stroke("M3.5,10 H20.5 M8,3 V7 M16,3 V7", c, 2),
                           dot(8, 14, c), dot(12, 14, c), dot(16, 14, c), dot(8, 17.3, c), dot(12, 17.3, c)],
}

# Icons whose colour the pages fix: (file name, icon, colour).
COLOURED_ICONS = [
    ("warning_red", "warning", RED),
    ("cloud_off_red", "cloud_off", RED),
    ("filter_red", "filter", RED),
    ("warning_grey", "warning", GREY),
    ("info_white", "info", WHITE),
    ("check_green", "check", GREEN),
    ("exit_dark_blue", "exit", DARK_BLUE),
]


def icon(name, colour=DARK_BLUE, title=None):
    svg = Svg(24, 24, title or name.replace("_", " "))
    svg.add(*ICONS[name](colour))
    return svg


# --------------------------------------------------------------------------
# Gauge pictures and large page icons
# --------------------------------------------------------------------------

def drop_d(cx, top, bottom, r):
    """A water drop: a point at the top, round at the bottom."""
    cy = bottom - r
    return (f"M{num(cx)},{num(top)} C{num(cx + r * 0.35)},{num(top + (cy - top) * 0.45)} {num(cx + r)},"
            f"{num(cy - r * 0.55)} {num(cx + r)},{num(cy)} A{num(r)},{num(r)} 0 0 1 {num(cx - r)},{num(cy)} "
            f"C{num(cx - r)},{num(cy - r * 0.55)} {num(cx - r * 0.35)},{num(top + (cy - top) * 0.45)} "
            f"{num(cx)},{num(top)} Z")


def picture_waterdrop():
    svg = Svg(64, 64, "Humidity")
    svg.add(path(drop_d(32, 5, 59, 19), fill=svg.linear([(0, "#4CC3F0"), (1, DARK_BLUE)], 0.3, 0, 0.7, 1)),
            stroke("M22.5,40 A10,10 0 0 0 30,50", WHITE, 3.4, stroke_opacity=0.75),
            path(drop_d(41, 14, 26, 4.2), fill=WHITE, fill_opacity=0.3))
    return svg


def picture_nose():
    """Air quality: a face in profile breathing in air."""
    svg = Svg(64, 64, "Air quality")
    face = svg.linear([(0, DARK_BLUE), (1, "#2A6CC9")], 0, 0, 1, 1)
    svg.add(path("M30,4 C26,10 27,16 23,22 L15,37 C14,39.5 15.5,41 18,41 H23 C22,44 23,46 25.5,47 "
                 "C23,49.5 24,52 27,53 C25.5,56 27,59 31,60 C40,62 50,60 55,53 C61,45 62,34 60,24 "
                 "C57,11 46,3 34,3 Z", fill=face),
            stroke("M22,41 C24,40 26,38 26.5,36", WHITE, 1.6, stroke_opacity=0.6))
    for i, (y, length) in enumerate(((28, 11), (36, 9), (44, 11))):
        x0 = 3
        svg.add(stroke(f"M{x0},{y} C{x0 + 3},{y - 3} {x0 + 6},{y + 3} {x0 + length},{y}", LIGHT_BLUE, 2.4,
                       stroke_opacity=1 - i * 0.12))
    return svg


def picture_fan():
    svg = Svg(64, 64, "Fan")
    svg.add(circle(32, 32, 29, fill="none", stroke=LIGHT_BLUE, stroke_width=3.5),
            fan_blades(32, 32, 22, DARK_BLUE, 4),
            circle(32, 32, 4, fill=LIGHT_BLUE))
    return svg


def picture_thermometer(inwards):
    """A thermometer with an arrow: air going into the house (supply) or
    leaving it (exhaust)."""
    svg = Svg(64, 64, "Temperature of the air going in" if inwards else "Temperature of the air going out")
    glass = "#DCE6F0"
    level = svg.linear([(0, "#E04A3A"), (1, RED)])
    svg.add(path("M18,11 A7,7 0 0 1 32,11 V38.5 A12,12 0 1 1 18,38.5 Z", fill=glass, stroke=DARK_BLUE, stroke_width=3),
            path("M22,22 V41 A7.5,7.5 0 1 0 28,41 V22 A3,3 0 0 0 22,22 Z", fill=level),
            stroke("M34.5,16 H38 M34.5,23 H38 M34.5,30 H38", DARK_BLUE, 2.2))
    colour = LIGHT_BLUE if inwards else RED
    if inwards:
        svg.add(stroke("M61,30 H45", colour, 4), arrow_head(40, 30, 270, 9, colour))
    else:
        svg.add(stroke("M42,30 H56", colour, 4), arrow_head(61, 30, 90, 9, colour))
    return svg


def gauge_segments(cx, cy, r_out, r_in, start, sweep, colours, pieces):
    """A band coloured along its length, made of short overlapping pieces."""
    out = []
    for i in range(pieces):
        t = i / (pieces - 1)
        a = start + sweep * i / pieces
        b = start + sweep * (i + 1) / pieces + (0.6 if i < pieces - 1 else 0)
        seg = len(colours) - 1
        k = min(int(t * seg), seg - 1)
        colour = mix(colours[k], colours[k + 1], t * seg - k)
        out.append(path(ring_segment_d(cx, cy, r_out, r_in, a, b), fill=colour))
    return out


def picture_rpm_dial():
    """Background of the fan speed gauge: a ring from white over light blue
    to dark blue across 270 degrees with a tick every 500 rpm."""
    svg = Svg(176, 176, "Fan speed scale")
    c = 88
    svg.add(circle(c, c, 84, fill=svg.radial([(0, WHITE), (0.85, "#F4F7FA"), (1, "#E3E9EF")]),
                   stroke="#D5DCE4", stroke_width=1))
    svg.add(path(ring_segment_d(c, c, 76, 62, 225, 495), fill="#E7ECF1"))
    svg.add(*gauge_segments(c, c, 75, 63, 225, 270, [WHITE, LIGHT_BLUE, DARK_BLUE], 54))
    for i in range(11):
        a = 225 + 27 * i
        p1, p2 = polar(c, c, 58, a), polar(c, c, 51 if i % 2 == 0 else 54, a)
        svg.add(stroke(f"M{num(p1[0])},{num(p1[1])} L{num(p2[0])},{num(p2[1])}", GREY, 2 if i % 2 == 0 else 1.2))
    return svg


def picture_rpm_needle():
    """The needle of the fan speed gauge, pointing up; it turns about the
    centre of the picture (the same size as the scale)."""
    svg = Svg(176, 176, "Fan speed needle")
    svg.add(path("M88,22 L92.5,88 A4.5,4.5 0 0 1 83.5,88 Z", fill=svg.linear([(0, RED), (1, "#7E1414")])),
            circle(88, 88, 9, fill=DARK_BLUE), circle(88, 88, 3.5, fill=WHITE))
    return svg


def picture_circle_track():
    """Background of the round value gauges: the empty track and a soft face."""
    svg = Svg(170, 170, "Gauge track")
    c = 85
    svg.add(circle(c, c, 80, fill=svg.radial([(0, WHITE), (0.8, "#F6F8FB"), (1, "#E6EBF1")]),
                   stroke="#D5DCE4", stroke_width=1),
            circle(c, c, 70, fill="none", stroke="#E3E9EF", stroke_width=12))
    return svg


def gradient_icon(title, draw):
    """A large page icon stroked with the blue to red diagonal gradient."""
    svg = Svg(120, 120, title)
    paint = svg.linear([(0, DARK_BLUE), (0.55, "#6A3A8C"), (1, RED)], 10, 10, 110, 110, user=True)
    svg.add(*draw(paint))
    return svg


def picture_info_gradient():
    return gradient_icon("Information", lambda p: [
        circle(60, 60, 50, fill="none", stroke=p, stroke_width=9),
        stroke("M60,53 V84", p, 11), circle(60, 35, 6.5, fill=p)])


def picture_search_gradient():
    return gradient_icon("Search for the cause", lambda p: [
        circle(50, 50, 34, fill="none", stroke=p, stroke_width=9),
        stroke("M75,75 L104,104", p, 13),
        stroke(arc_d(50, 50, 22, 290, 350), p, 5, stroke_opacity=0.55)])


# --------------------------------------------------------------------------
# Sky behind the app bar, the drawer header and the sign-in pages
# --------------------------------------------------------------------------

def picture_sky():
    """A pale sky with soft clouds spread evenly, so that any strip or
    section of it (it is scaled to cover) still looks like sky."""
    svg = Svg(1600, 1000, "Sky", slice_=True)
    svg.add(rect(0, 0, 1600, 1000, fill=svg.linear([(0, "#9DCDF1"), (0.55, "#C9E5F9"), (1, "#EEF7FD")])),
            ellipse(260, 40, 700, 420, fill=svg.radial([(0, WHITE, 0.45), (1, WHITE, 0)])))
    puff = svg.radial([(0, WHITE, 0.9), (0.45, WHITE, 0.7), (0.75, WHITE, 0.28), (1, WHITE, 0)])
    wisp = svg.radial([(0, WHITE, 0.55), (0.6, WHITE, 0.2), (1, WHITE, 0)])
    rng = random.Random(11)
    for y in range(140, 1000, 170):
        svg.add(ellipse(rng.uniform(200, 1400), y + rng.uniform(-40, 40), rng.uniform(380, 620),
                        rng.uniform(28, 44), fill=wisp))
    rows = [(110, 0.7, 4), (330, 0.9, 3), (540, 1.1, 4), (760, 1.3, 3), (950, 1.5, 3)]
    for n, (y, size, count) in enumerate(rows):
        for i in range(count):
            cx = (i + 0.5 + (0.5 if n % 2 else 0)) * 1600 / count + rng.uniform(-120, 120)
            cx = (cx + 200) % 1800 - 100
            cy = y + rng.uniform(-45, 45)
            svg.add(cloud(cx, cy, size * rng.uniform(0.75, 1.2), puff, rng))
    return svg


def cloud(cx, cy, size, puff, rng):
    """A cloud of overlapping soft puffs: a dome on a broad flat base."""
    width, height = 260 * size, 70 * size
    parts = [ellipse(cx, cy, width * 0.55, height * 0.38, fill=puff)]
    for _ in range(7):
        dx = rng.uniform(-0.42, 0.42)
        x = cx + dx * width
        lift = 1 - (2 * dx) ** 2
        r = height * (0.35 + 0.45 * lift) * rng.uniform(0.8, 1.15)
        y = cy - height * 0.55 * lift * rng.uniform(0.6, 1.0)
        parts.append(ellipse(x, y, r * 1.35, r, fill=puff))
    return g(*parts, opacity=num(rng.uniform(0.7, 1.0)))


# --------------------------------------------------------------------------
# Standard and expert mode pictures
# --------------------------------------------------------------------------

def slider(x, y, w, value, track, fill, knob):
    """A horizontal slider: track, filled part and a round knob."""
    kx = x + w * value
    return [stroke(f"M{num(x)},{num(y)} H{num(x + w)}", track, 4),
            stroke(f"M{num(x)},{num(y)} H{num(kx)}", fill, 4),
            circle(kx, y, 6, fill=WHITE, stroke=knob, stroke_width=2.5)]


def screen_card(svg, brand, x, y, w, h):
    """A device screen: white card with a coloured header and a shadow."""
    return [rect(x + 3, y + 5, w, h, 12, fill="#000000", fill_opacity=0.10),
            rect(x, y, w, h, 12, fill=WHITE, stroke="#D3DAE2", stroke_width=1),
            path(f"M{num(x)},{num(y + 24)} V{num(y + 12)} A12,12 0 0 1 {num(x + 12)},{num(y)} H{num(x + w - 12)} "
                 f"A12,12 0 0 1 {num(x + w)},{num(y + 12)} V{num(y + 24)} Z",
                 fill=svg.linear([(0, brand.primary), (1, brand.deep)], 0, 0, 1, 0)),
            stroke(f"M{num(x + 12)},{num(y + 12)} H{num(x + 40)}", WHITE, 3, stroke_opacity=0.85),
            circle(x + w - 16, y + 12, 4, fill=brand.accent)]


def mode_backdrop(svg, brand):
    return [circle(110, 112, 98, fill=svg.radial([(0, brand.light), (0.8, brand.light), (1, brand.light, 0)])),
            soft_shadow(svg, 112, 204, 78, 7, 0.16)]


def picture_standard_mode(brand):
    """Standard view: one big fan with one level slider, nothing more."""
    svg = Svg(220, 220, "Standard mode")
    svg.add(*mode_backdrop(svg, brand))
    x, y, w, h = 50, 30, 120, 164
    svg.add(*screen_card(svg, brand, x, y, w, h))
    cx, cy = x + w / 2, y + 74
    svg.add(circle(cx, cy, 34, fill=brand.light),
            circle(cx, cy, 34, fill="none", stroke=brand.accent, stroke_width=4),
            fan_blades(cx, cy, 24, brand.primary, 3))
    for i in range(3):
        svg.add(circle(cx - 18 + 18 * i, y + 124, 5, fill=brand.primary if i < 2 else "#D3DAE2"))
    svg.add(*slider(x + 18, y + 146, w - 36, 0.55, "#E1E6EC", brand.accent, brand.primary))
    svg.add(circle(x + w - 2, y + h - 6, 17, fill=brand.accent, stroke=WHITE, stroke_width=3),
            stroke(f"M{x + w - 10},{y + h - 6} L{x + w - 4},{y + h} L{x + w + 7},{y + h - 12}", WHITE, 3.6))
    return svg


def picture_expert_mode(brand):
    """Expert view: values, a chart, several sliders and a gear."""
    svg = Svg(220, 220, "Expert mode")
    svg.add(*mode_backdrop(svg, brand))
    x, y, w, h = 36, 30, 132, 164
    svg.add(*screen_card(svg, brand, x, y, w, h))
    base = y + 82
    for i, v in enumerate((0.45, 0.7, 0.55, 0.9, 0.65)):
        bh = 44 * v
        svg.add(rect(x + 16 + i * 20, base - bh, 12, bh, 2,
                     fill=svg.linear([(0, mix(brand.accent, WHITE, 0.1)), (1, brand.primary)])))
    svg.add(stroke(f"M{x + 12},{base + 1} H{x + w - 12}", "#C9D1DA", 1.5))
    for i, v in enumerate((0.3, 0.7, 0.5)):
        svg.add(*slider(x + 16, y + 102 + i * 18, w - 52, v, "#E1E6EC", brand.accent, brand.primary))
        svg.add(rect(x + w - 30, y + 97 + i * 18, 16, 10, 5, fill=brand.primary if i != 1 else "#D3DAE2"),
                circle(x + w - 19 if i != 1 else x + w - 25, y + 102 + i * 18, 3.6, fill=WHITE))
    gx, gy = x + w + 2, y + h - 14
    svg.add(path(gear_d(gx, gy, 30, 23, 9, 9), fill=brand.accent, fill_rule="evenodd",
                 stroke=WHITE, stroke_width=3, stroke_linejoin="round"),
            path(gear_d(gx - 34, gy + 14, 15, 11, 7, 4.5), fill=brand.primary, fill_rule="evenodd",
                 stroke=WHITE, stroke_width=2.5, stroke_linejoin="round"))
    return svg


# --------------------------------------------------------------------------
# Control panels (the three kinds a unit can be operated with)
# --------------------------------------------------------------------------

def panel_plate(svg, x, y, w, h, r, dark=False):
    """A wall-mounted panel: soft wall shadow, body and a bevel highlight."""
    body = (svg.linear([(0, "#39424E"), (1, "#161B22")], 0, 0, 1, 1) if dark
            else svg.linear([(0, WHITE), (1, "#E1E6EC")], 0, 0, 1, 1))
    return [rect(x + 3, y + 6, w, h, r, fill="#000000", fill_opacity=0.13),
            rect(x, y, w, h, r, fill=body, stroke="#0B0F14" if dark else RIM, stroke_width=1),
            rect(x + 2.5, y + 2.5, w - 5, h - 5, r - 2, fill="none", stroke=WHITE,
                 stroke_opacity=0.12 if dark else 0.9, stroke_width=1.2)]


def round_key(svg, cx, cy, r, symbol=None, colour=DARK_BLUE):
    """A round push button with an optional symbol path (drawn about 0,0)."""
    items = [circle(cx, cy + 1, r, fill="#000000", fill_opacity=0.12),
             circle(cx, cy, r, fill=svg.radial([(0, WHITE), (1, "#DDE3EA")], 0.4, 0.35, 0.7),
                    stroke="#B3BDC8", stroke_width=0.8)]
    if symbol:
        items.append(g(stroke(symbol, colour, 2.2), transform=f"translate({num(cx)},{num(cy)})"))
    return items


def draw_panel_mini(svg, x, y, s=1.0):
    """Mini: a small square panel with one fan key and level lights."""
    items = panel_plate(svg, 0, 0, 100, 100, 16)
    items += round_key(svg, 50, 56, 22)
    items.append(fan_blades(50, 56, 12, DARK_BLUE, 3))
    for i in range(3):
        items.append(circle(34 + 16 * i, 22, 3.6, fill=LIGHT_BLUE if i < 2 else "#C9D1DA"))
    items += [circle(84, 88, 2.6, fill="#E0A030"), stroke("M14,88 H24", "#B9C3CE", 1.5)]
    return [g(*items, transform=f"translate({num(x)},{num(y)}) scale({num(s)})")]


def lcd(svg, x, y, w, h):
    """A monochrome display (blue-grey glass)."""
    return [rect(x, y, w, h, 4, fill=svg.linear([(0, "#D7E8EE"), (1, "#B5CDD6")]), stroke="#7E95A0",
                 stroke_width=1),
            rect(x + 3, y + 3, w - 6, 4, 2, fill=WHITE, fill_opacity=0.35)]


LCD_INK = "#1E3A4C"


def draw_panel_smart(svg, x, y, s=1.0, screen=None):
    """Smart: a panel with a monochrome display and four keys; screen draws
    the display content (default: fan and level)."""
    items = panel_plate(svg, 0, 0, 110, 140, 12)
    items += lcd(svg, 12, 14, 86, 62)
    if screen is None:
        items += [fan_blades(34, 45, 14, LCD_INK, 3)]
        for i in range(3):
            bh = 10 + 7 * i
            items.append(rect(58 + 11 * i, 58 - bh, 7, bh, 1, fill=LCD_INK, fill_opacity=1 if i < 2 else 0.25))
        items.append(stroke("M20,68 H50", LCD_INK, 2, stroke_opacity=0.6))
    else:
        items += screen(12, 14, 86, 62)
    keys = ["M-4,2 L0,-2 L4,2", "M-4,-2 L0,2 L4,-2", "M-4,-3 H4 M-4,0 H4 M-4,3 H4", "M-4,0 L-1,3 L4,-3"]
    for i, sym in enumerate(keys):
        items += round_key(svg, 22 + 22 * i, 104, 8.5, sym)
    items.append(rect(44, 124, 22, 3, 1.5, fill=DARK_BLUE, fill_opacity=0.7))
    return [g(*items, transform=f"translate({num(x)},{num(y)}) scale({num(s)})")]


def draw_panel_touch(svg, x, y, s=1.0):
    """Touch: black glass with a colour screen of tiles."""
    items = panel_plate(svg, 0, 0, 150, 104, 10, dark=True)
    items.append(rect(10, 10, 130, 84, 5, fill=svg.linear([(0, "#0F2A55"), (1, "#0A1830")])))
    items.append(rect(10, 10, 130, 14, 0, fill="#000000", fill_opacity=0.25))
    items += [stroke("M16,17 H40", WHITE, 2, stroke_opacity=0.7), circle(132, 17, 2.5, fill=LIGHT_BLUE)]
    tiles = [(16, 30, LIGHT_BLUE), (78, 30, "#1F5CB8"), (16, 63, "#1F5CB8"), (78, 63, "#2B7FD6")]
    for tx, ty, colour in tiles:
        items.append(rect(tx, ty, 56, 27, 4, fill=colour))
    items += [fan_blades(30, 43.5, 8, WHITE, 3), stroke("M44,40 H64 M44,47 H58", WHITE, 2, stroke_opacity=0.8),
              stroke("M86,49 L94,41 L100,46 L110,36 L126,42", WHITE, 2),
              stroke(arc_d(44, 78, 8, 270, 450), WHITE, 2), stroke("M100,70 V84 M110,74 V84 M120,72 V84", WHITE, 3),
              path("M10,10 H80 L40,94 H10 Z", fill=WHITE, fill_opacity=0.05)]
    return [g(*items, transform=f"translate({num(x)},{num(y)}) scale({num(s)})")]


def panel_picture(title, draw, w, h, scale):
    svg = Svg(200, 200, title)
    svg.add(*draw(svg, (200 - w * scale) / 2, (200 - h * scale) / 2 - 4, scale))
    return svg


# --------------------------------------------------------------------------
# Help illustrations (discovery and pairing) and message pages
# --------------------------------------------------------------------------

HELP_W, HELP_H = 240, 160


def laptop(svg, x, y, w, screen=None):
    """A laptop seen from the front; screen draws the display content
    given the display's x, y, width and height."""
    h = w * 0.62
    items = [rect(x, y, w, h, 6, fill="#2B3440"),
             rect(x + 5, y + 5, w - 10, h - 10, 2, fill=WHITE)]
    if screen:
        items += screen(x + 5, y + 5, w - 10, h - 10)
    items += [path(f"M{num(x - w * 0.1)},{num(y + h + 1)} H{num(x + w * 1.1)} L{num(x + w * 1.04)},"
                   f"{num(y + h + 8)} H{num(x - w * 0.04)} Z", fill=svg.linear([(0, "#C5CDD6"), (1, "#8D99A6")])),
              rect(x + w / 2 - 10, y + h + 1, 20, 2.5, 1.2, fill="#7D8996")]
    return items


def router(svg, cx, base):
    """A small network router with two antennas and status lights."""
    return [stroke(f"M{num(cx - 18)},{num(base - 16)} L{num(cx - 24)},{num(base - 40)} "
                   f"M{num(cx + 18)},{num(base - 16)} L{num(cx + 24)},{num(base - 40)}", "#3A4350", 3),
            rect(cx - 30, base - 18, 60, 18, 5, fill=svg.linear([(0, "#4A5563"), (1, "#252C35")])),
            circle(cx - 16, base - 9, 2, fill=GREEN), circle(cx - 8, base - 9, 2, fill=GREEN),
            circle(cx, base - 9, 2, fill=LIGHT_BLUE)]


def small_unit(svg, x, y, s):
    """The Vel50 drawing, scaled down to stand in a scene (its top left
    corner at x, y)."""
    return g(*draw_vel50(svg), transform=f"translate({num(x - 56 * s)},{num(y - 24 * s)}) scale({num(s)})")


def badge(cx, cy, r, colour, symbol):
    """A round coloured badge with a white symbol (path about 0,0, unit 1)."""
    return [circle(cx, cy, r, fill=colour, stroke=WHITE, stroke_width=2.5),
            g(stroke(symbol, WHITE, 0.22), transform=f"translate({num(cx)},{num(cy)}) scale({num(r)})")]


CHECK = "M-0.45,0.02 L-0.12,0.35 L0.45,-0.3"
KEY = "M-0.4,0.1 A0.25,0.25 0 1 1 -0.1,0.1 H0.45 M0.3,0.1 V0.3"
CROSS = "M-0.35,-0.35 L0.35,0.35 M0.35,-0.35 L-0.35,0.35"


def dashed(d, colour=LIGHT_BLUE, width=2.4):
    return stroke(d, colour, width, stroke_dasharray="1 6")


def help_picture(title, *builders):
    svg = Svg(HELP_W, HELP_H, title)
    svg.add(ellipse(120, 88, 116, 70, fill=svg.radial([(0, "#E7F3FB"), (0.75, "#E7F3FB"), (1, "#E7F3FB", 0)])))
    for build in builders:
        svg.add(*build(svg))
    return svg


def picture_pairing_conditions():
    """Unit switched on, on the same network as the computer, with internet."""
    def scene(svg):
        items = [dashed("M70,112 H98"), dashed("M150,112 H170"), dashed("M120,80 V48")]
        items.append(small_unit(svg, 14, 58, 0.56))
        items += router(svg, 124, 124)
        items += laptop(svg, 166, 88, 60, lambda x, y, w, h: [rect(x + 4, y + 4, w - 8, 6, 2, fill=DARK_BLUE),
                                                              stroke(f"M{x + 6},{y + 18} H{x + 30}", "#C9D1DA", 3),
                                                              stroke(f"M{x + 6},{y + 26} H{x + 40}", "#C9D1DA", 3)])
        items.append(g(path(CLOUD_D, fill=WHITE, stroke=DARK_BLUE, stroke_width=1.2),
                       transform="translate(102,8) scale(1.6)"))
        items += badge(50, 56, 9, GREEN, CHECK) + badge(148, 28, 9, GREEN, CHECK) + badge(218, 82, 9, GREEN, CHECK)
        return items
    return help_picture("Before pairing", scene)


def picture_search_network():
    """The computer calls into the local network and units answer."""
    def scene(svg):
        items = laptop(svg, 20, 74, 74, lambda x, y, w, h: [
            circle(x + w / 2, y + h / 2, 9, fill="none", stroke=DARK_BLUE, stroke_width=2.5),
            stroke(f"M{num(x + w / 2 + 6.5)},{num(y + h / 2 + 6.5)} l6,6", DARK_BLUE, 3)])
        for r, op in ((26, 1), (42, 0.7), (58, 0.45)):
            items.append(stroke(arc_d(70, 96, r, 50, 130), LIGHT_BLUE, 4, stroke_opacity=op))
        items.append(small_unit(svg, 150, 34, 0.42))
        items.append(small_unit(svg, 184, 82, 0.42))
        items += badge(196, 38, 8, GREEN, CHECK) + badge(228, 86, 8, GREEN, CHECK)
        return items
    return help_picture("Searching the local network", scene)


def lcd_rows(rows):
    """Display content: rows of (symbol kind, highlighted)."""
    def screen(x, y, w, h):
        items = [stroke(f"M{x + 8},{y + 11} H{x + 44}", LCD_INK, 2.4)]
        for i, (kind, marked) in enumerate(rows):
            ry = y + 24 + i * 13
            if marked:
                items.append(rect(x + 4, ry - 6, w - 8, 12, 2, fill=LCD_INK))
            ink = "#D7E8EE" if marked else LCD_INK
            if kind == "user":
                items += [circle(x + 12, ry - 1.5, 2.4, fill=ink),
                          path(f"M{x + 7.5},{ry + 4} A4.5,4 0 0 1 {x + 16.5},{ry + 4} Z", fill=ink),
                          stroke(f"M{x + 22},{ry} H{x + 56}", ink, 2.2),
                          stroke(f"M{x + w - 16},{ry - 3} l6,6 m0,-6 l-6,6", ink, 1.6)]
            else:
                items += [circle(x + 12, ry, 3, fill="none", stroke=ink, stroke_width=1.6),
                          stroke(f"M{x + 15},{ry} H{x + 22} M{x + 20},{ry} V{ry + 3}", ink, 1.6)]
                items += [rect(x + 28 + k * 10, ry - 3.5, 7, 7, 1, fill=ink) for k in range(5)]
        return items
    return screen


def picture_smart_users():
    def scene(svg):
        screen = lcd_rows([("user", False), ("user", True), ("user", False)])
        return (draw_panel_smart(svg, 64, 8, 1.0, screen)
                + badge(178, 44, 12, RED, CROSS) + [dashed("M164,50 L140,60", RED, 2)])
    return help_picture("Paired users on the Smart panel", scene)


def picture_smart_token():
    def scene(svg):
        screen = lcd_rows([("key", True)])
        return draw_panel_smart(svg, 64, 8, 1.0, screen) + badge(178, 44, 12, LIGHT_BLUE, KEY)
    return help_picture("Pairing token on the Smart panel", scene)


def picture_token_entry():
    """Typing the token and choosing the unit type on the computer."""
    def screen(x, y, w, h):
        items = [rect(x, y, w, 10, 0, fill=DARK_BLUE)]
        items += [stroke(f"M{x + 10},{y + 22} H{x + 40}", "#9AA6B2", 2.4),
                  stroke(f"M{x + w - 40},{y + 22} H{x + w - 10}", DARK_BLUE, 2.4),
                  rect(x + 10, y + 32, w - 20, 16, 3, fill="#F2F5F8", stroke=DARK_BLUE, stroke_width=1.4)]
        items += [circle(x + 20 + 9 * k, y + 40, 2.6, fill=DARK_BLUE) for k in range(7)]
        items += [rect(x + w / 2 - 22, y + 56, 44, 12, 6, fill=DARK_BLUE),
                  stroke(f"M{x + w / 2 - 10},{y + 62} H{x + w / 2 + 10}", WHITE, 2)]
        return items
    def scene(svg):
        items = laptop(svg, 62, 22, 116, screen)
        return items + badge(186, 32, 14, LIGHT_BLUE, KEY)
    return help_picture("Entering the pairing token", scene)


def picture_mini_guide():
    """The printable guide for units with a Mini panel or none."""
    def scene(svg):
        items = [rect(76, 12, 92, 124, 4, fill="#000000", fill_opacity=0.1),
                 rect(72, 8, 92, 124, 4, fill=WHITE, stroke="#C5CED8", stroke_width=1),
                 path("M136,8 H160 A4,4 0 0 1 164,12 V30 Z", fill=RED)]
        items += [stroke(f"M82,{22 + 8 * k} H{118 if k == 0 else 150 - 12 * (k % 2)}", "#AEB8C3" if k else DARK_BLUE,
                         3 if k == 0 else 2) for k in range(4)]
        items += draw_panel_mini(svg, 92, 58, 0.5)
        items += [stroke(f"M82,{112 + 7 * k} H{150 - 16 * k}", "#AEB8C3", 2) for k in range(2)]
        items += badge(168, 112, 13, DARK_BLUE, "M0,-0.45 V0.25 M-0.3,0 L0,0.3 L0.3,0")
        return items
    return help_picture("Guide for the Mini panel", scene)


def picture_touch_no_app():
    def scene(svg):
        return draw_panel_touch(svg, 50, 26, 0.95) + badge(186, 36, 15, RED, CROSS)
    return help_picture("The Touch panel has no app function", scene)


def picture_no_data():
    """Empty state: an empty folder with a magnifier."""
    svg = Svg(200, 160, "No data")
    svg.add(ellipse(100, 84, 92, 66, fill=svg.radial([(0, "#EEF2F6"), (0.75, "#EEF2F6"), (1, "#EEF2F6", 0)])),
            soft_shadow(svg, 96, 136, 62, 6, 0.14),
            path("M40,44 A6,6 0 0 1 46,38 H78 L88,48 H146 A6,6 0 0 1 152,54 V126 A6,6 0 0 1 146,132 H46 "
                 "A6,6 0 0 1 40,126 Z", fill=svg.linear([(0, "#C9D3DE"), (1, "#AAB6C3")])),
            path("M34,66 A6,6 0 0 1 40,60 H152 A6,6 0 0 1 158,66 L152,126 A6,6 0 0 1 146,132 H46 A6,6 0 0 1 40,126 Z",
                 fill=svg.linear([(0, "#F4F7FA"), (1, "#DCE3EA")]), stroke="#B9C3CE", stroke_width=1),
            stroke("M70,96 H120", "#C9D1DA", 4), stroke("M78,108 H112", "#C9D1DA", 4),
            circle(140, 100, 20, fill=WHITE, fill_opacity=0.6, stroke=DARK_BLUE, stroke_width=6),
            stroke("M154,114 L170,130", DARK_BLUE, 9),
            stroke(arc_d(140, 100, 12, 290, 350), LIGHT_BLUE, 3))
    return svg


def picture_data_old():
    """Data not up to date: the link between the unit and the cloud is broken."""
    svg = Svg(200, 160, "Data not up to date")
    svg.add(ellipse(100, 84, 92, 66, fill=svg.radial([(0, "#E7F3FB"), (0.75, "#E7F3FB"), (1, "#E7F3FB", 0)])),
            soft_shadow(svg, 102, 146, 26, 3.5, 0.16),
            g(path(CLOUD_D, fill=WHITE, stroke=DARK_BLUE, stroke_width=0.85), transform="translate(42,-8) scale(4.6)"),
            dashed("M100,82 V92", GREY, 3), dashed("M100,104 V112", GREY, 3),
            stroke("M93,99 L99,95 M101,101 L107,97", RED, 2.6),
            circle(130, 66, 17, fill=WHITE, stroke=DARK_BLUE, stroke_width=4),
            stroke("M130,57 V66 L136,70", DARK_BLUE, 3.6),
            small_unit(svg, 87, 118, 0.3))
    svg.add(*badge(140, 118, 13, RED, "M0,-0.45 V0.1 M0,0.4 V0.42"))
    return svg


def picture_filter_change():
    """A filter cassette drawn out of the side of a unit."""
    svg = Svg(200, 160, "Changing the filters")
    x, y, w, h = 26, 40, 84, 96
    svg.add(soft_shadow(svg, 100, 140, 82, 7, 0.16))
    svg.add(*box(svg, x, y, w, h, 8))
    svg.add(path(f"M{x + 8},{y} H{x + 20} V{y + h} H{x + 8} A8,8 0 0 1 {x},{y + h - 8} V{y + 8} A8,8 0 0 1 "
                 f"{x + 8},{y} Z", fill=svg.linear([(0, "#1F5CB8"), (1, DARK_BLUE)])),
            rect(x + w - 4, y + 38, 12, 46, 2, fill="#3A4350"))
    svg.add(*display(svg, x + 32, y + 14, 34, 15))
    svg.add(*slots(x + 30, y + 66, 36, 4, 6))
    cx0, cy0, cw, ch = x + w + 2, y + 42, 66, 38
    pleats = " ".join(f"L{num(cx0 + 6 + 3.5 * k)},{num(cy0 + 6 if k % 2 == 0 else cy0 + ch - 6)}"
                      for k in range(1, 17))
    svg.add(rect(cx0 + 2, cy0 + 4, cw, ch, 3, fill="#000000", fill_opacity=0.12),
            rect(cx0, cy0, cw, ch, 3, fill=WHITE, stroke="#7D8996", stroke_width=1.2),
            stroke(f"M{cx0 + 6},{cy0 + 6} {pleats}", LIGHT_BLUE, 1.1),
            rect(cx0 + cw - 4, cy0 + ch / 2 - 8, 7, 16, 2.5, fill=DARK_BLUE),
            stroke(f"M{cx0 + 14},{cy0 - 12} H{cx0 + cw - 10}", DARK_BLUE, 3.4),
            arrow_head(cx0 + cw - 2, cy0 - 12, 90, 9, DARK_BLUE))
    svg.add(*badge(168, 40, 14, GREEN, CHECK))
    return svg


# --------------------------------------------------------------------------
# The files
# --------------------------------------------------------------------------

def pictures():
    """Every picture: path under app/assets/ -> function that draws it."""
    out = {}
    for brand in BRANDS:
        out[f"logos/{brand.full_logo}.svg"] = lambda b=brand: full_logo(b)
        out[f"logos/{brand.small_logo}.svg"] = lambda b=brand: small_logo(b)
        out[f"logos/{brand.key}_badge.svg"] = lambda b=brand: logo_badge(b)
        out[f"img/expertenModus{brand.mode_suffix}.svg"] = lambda b=brand: picture_expert_mode(b)
        out[f"img/standardModus{brand.mode_suffix}.svg"] = lambda b=brand: picture_standard_mode(b)
        out[f"img/default_{brand.key}_ventilation_unit.svg"] = (
            lambda b=brand: unit_picture(f"{b.name} ventilation unit", draw_default(b), 140, 64))
    for file_name, (title, draw, floor_y, floor_rx) in UNITS.items():
        out[f"img/{file_name}.svg"] = lambda t=title, d=draw, y=floor_y, r=floor_rx: unit_picture(t, d, y, r)
    out.update({
        "img/himmel.svg": picture_sky,
        "img/waterdrop.svg": picture_waterdrop,
        "img/nose_side.svg": picture_nose,
        "img/bde_mini.svg": lambda: panel_picture("Mini control panel", draw_panel_mini, 100, 100, 1.5),
        "img/bde_smart.svg": lambda: panel_picture("Smart control panel", draw_panel_smart, 110, 140, 1.25),
        "img/bde_touch.svg": lambda: panel_picture("Touch control panel", draw_panel_touch, 150, 104, 1.2),
        "img/no_data.svg": picture_no_data,
        "img/data_not_up_to_date.svg": picture_data_old,
        "img/filter_change.svg": picture_filter_change,
        "img/gauges/fan.svg": picture_fan,
        "img/gauges/temperature_supply.svg": lambda: picture_thermometer(True),
        "img/gauges/temperature_exhaust.svg": lambda: picture_thermometer(False),
        "img/gauges/rpm_scale.svg": picture_rpm_dial,
        "img/gauges/rpm_needle.svg": picture_rpm_needle,
        "img/gauges/circle_track.svg": picture_circle_track,
        "img/help/pairing_conditions.svg": picture_pairing_conditions,
        "img/help/search_network.svg": picture_search_network,
        "img/help/smart_paired_users.svg": picture_smart_users,
        "img/help/smart_token.svg": picture_smart_token,
        "img/help/token_entry.svg": picture_token_entry,
        "img/help/mini_guide.svg": picture_mini_guide,
        "img/help/touch_no_app.svg": picture_touch_no_app,
        "img/icons/info_gradient.svg": picture_info_gradient,
        "img/icons/search_gradient.svg": picture_search_gradient,
    })
    for name in ICONS:
        out[f"img/icons/{name}.svg"] = lambda n=name: icon(n)
    for file_name, name, colour in COLOURED_ICONS:
        out[f"img/icons/{file_name}.svg"] = lambda n=name, c=colour: icon(n, c)
    return out


FORBIDDEN = re.compile(r"<(image|filter|mask|clipPath|text|style|foreignObject)\b")


def problems_in(text):
    """What keeps a drawing from rendering the same in Qt's SVG renderer."""
    try:
        ET.fromstring(text)
    except ET.ParseError as error:
        return [f"not well-formed: {error}"]
    found = FORBIDDEN.findall(text)
    return [f"uses <{tag}>" for tag in sorted(set(found))]


def named_by_branding():
    """The picture paths the branding table names (as .png), from its source."""
    source = (ROOT / "app" / "main" / "branding.cpp").read_text(encoding="utf-8")
    return sorted(set(re.findall(r'"assets/([^"]+)\.png"', source)))


def check():
    """Every picture the branding table names has its SVG, and every SVG is
    well-formed and uses only what Qt draws. Returns the list of faults."""
    faults = []
    for base in named_by_branding():
        if not (ASSETS / f"{base}.svg").is_file():
            faults.append(f"assets/{base}.png has no assets/{base}.svg")
    for file in sorted(ASSETS.rglob("*.svg")):
        faults += [f"{file.relative_to(ROOT)}: {p}" for p in problems_in(file.read_text(encoding="utf-8"))]
    return faults


def write_all():
    for relative, draw in pictures().items():
        target = ASSETS / relative
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(draw().text(), encoding="utf-8")
    # placeholder bitmaps give way to their drawings
    for png in ASSETS.rglob("*.png"):
        if png.with_suffix(".svg").is_file():
            png.unlink()


def main(argv):
    if "--check" not in argv:
        write_all()
    faults = check()
    for fault in faults:
        print(fault, file=sys.stderr)
    if not faults:
        print(f"{len(list(ASSETS.rglob('*.svg')))} pictures in {ASSETS.relative_to(ROOT)}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
