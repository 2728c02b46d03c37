#!/usr/bin/python3
"""Draws the program's own symbol font, "VarnoRetail Symbols", into assets/symbols/.

The icon fonts the program asks for (Material Icons, Feather, FontAwesome, Material Design Icons,
AntDesign, Octicons, EvilIcons, Entypo) are fetched by scripts/fetch-fonts.sh and are not part of
the repository. Where they are missing (no network on the first start, no npm), this font takes
their place: it holds one simple symbol at each code point the program draws, so every button and
mark stays recognisable. The code points of the families do not clash, so one font serves all of
them; lib/global/fonts.cc makes fontconfig fall back to it for each icon family.

Every symbol is drawn here from a few primitives on a 24 x 24 grid (y downwards); the font is
committed, so building needs no Python. Run `scripts/make-symbols-font.py` (Debian's python3 with
python3-fonttools) after changing a symbol, and add a new icon of the program both here and to
scripts/icon-glyphs.txt.
"""
import math
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

FAMILY = "VarnoRetail Symbols"
UNIT = 50  # font units per grid unit: the em is 24 grid units
EM = 24 * UNIT
ASCENT, DESCENT = 1050, 150


def to_font(p):
    return (round(p[0] * UNIT), round((24 - p[1]) * UNIT - DESCENT))


def area(points):
    return 0.5 * sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(points, points[1:] + points[:1]))


class Glyph:
    """Filled contours and holes. Fills may overlap one another (the non-zero rule joins them); a
    hole must lie inside the fill it cuts and must not overlap another hole."""

    def __init__(self):
        self.contours = []

    def add(self, points, hole=False):
        pts = [to_font(p) for p in points]
        pts = [p for i, p in enumerate(pts) if p != pts[i - 1]]
        if len(pts) < 3:
            return self
        # TrueType: fills clockwise, holes counter-clockwise (font coordinates, y up)
        if (area(pts) > 0) != hole:
            pts.reverse()
        self.contours.append(pts)
        return self

    # ---- primitives (grid coordinates) ----
    def poly(self, *points, hole=False):
        return self.add(list(points), hole)

    def rect(self, x, y, w, h, hole=False):
        return self.add([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], hole)

    def rrect(self, x, y, w, h, r, hole=False):
        pts = []
        for cx, cy, a0 in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90),
                           (x + r, y + r, 180)):
            for k in range(7):
                a = math.radians(a0 + 15 * k)
                pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return self.add(pts, hole)

    def frame(self, x, y, w, h, t):
        return self.rect(x, y, w, h).rect(x + t, y + t, w - 2 * t, h - 2 * t, hole=True)

    def ellipse(self, cx, cy, rx, ry, hole=False, n=48):
        return self.add([(cx + rx * math.cos(2 * math.pi * k / n), cy + ry * math.sin(2 * math.pi * k / n))
                         for k in range(n)], hole)

    def circle(self, cx, cy, r, hole=False):
        return self.ellipse(cx, cy, r, r, hole)

    def ring(self, cx, cy, r, w):
        return self.circle(cx, cy, r).circle(cx, cy, r - w, hole=True)

    def arc(self, cx, cy, r, a0, a1, w):
        """A band of width w along the circle of radius r from angle a0 to a1 (degrees; 0 to the
        right, 90 downwards)."""
        n = max(4, int(abs(a1 - a0) / 6))
        outer = [(cx + (r + w / 2) * math.cos(math.radians(a0 + (a1 - a0) * k / n)),
                  cy + (r + w / 2) * math.sin(math.radians(a0 + (a1 - a0) * k / n))) for k in range(n + 1)]
        inner = [(cx + (r - w / 2) * math.cos(math.radians(a0 + (a1 - a0) * k / n)),
                  cy + (r - w / 2) * math.sin(math.radians(a0 + (a1 - a0) * k / n))) for k in range(n + 1)]
        return self.add(outer + inner[::-1])

    def dome(self, cx, base, rx, ry, hole=False):
        """The upper half of an ellipse standing on y = base (a person's shoulders)."""
        return self.add([(cx - rx * math.cos(math.pi * k / 24), base - ry * math.sin(math.pi * k / 24))
                         for k in range(25)], hole)

    def stroke(self, points, w, hole=False):
        """An open line through the points as one contour: mitred corners, flat ends."""
        h = w / 2
        segs = list(zip(points, points[1:]))
        normals = []
        for a, b in segs:
            dx, dy = b[0] - a[0], b[1] - a[1]
            n = math.hypot(dx, dy)
            normals.append((-dy / n, dx / n))
        left, right = [], []
        for i, p in enumerate(points):
            if i == 0:
                m, s = normals[0], 1.0
            elif i == len(points) - 1:
                m, s = normals[-1], 1.0
            else:
                a, b = normals[i - 1], normals[i]
                m = (a[0] + b[0], a[1] + b[1])
                k = math.hypot(*m)
                m = (m[0] / k, m[1] / k)
                s = min(4.0, 1.0 / max(0.25, m[0] * b[0] + m[1] * b[1]))
            left.append((p[0] + m[0] * h * s, p[1] + m[1] * h * s))
            right.append((p[0] - m[0] * h * s, p[1] - m[1] * h * s))
        return self.add(left + right[::-1], hole)

    def line(self, x1, y1, x2, y2, w):
        return self.stroke([(x1, y1), (x2, y2)], w)

    def path(self, points, w):
        """A line through the points with round corners (pieces that overlap)."""
        for a, b in zip(points, points[1:]):
            self.stroke([a, b], w)
        for p in points[1:-1]:
            self.circle(p[0], p[1], w / 2)
        return self

    def cross(self, cx, cy, s, w, hole=False):
        """An X with arms of length s from the centre and width w, as one contour."""
        pts = []
        for k in range(4):
            a = math.radians(45 + 90 * k)
            ux, uy, vx, vy = math.cos(a), math.sin(a), -math.sin(a), math.cos(a)
            tip = (cx + ux * s, cy + uy * s)
            pts.append((tip[0] - vx * w / 2, tip[1] - vy * w / 2))
            pts.append((tip[0] + vx * w / 2, tip[1] + vy * w / 2))
            pts.append((cx + math.cos(a + math.pi / 4) * w / math.sqrt(2), cy + math.sin(a + math.pi / 4) * w / math.sqrt(2)))
        return self.add(pts, hole)


# ---- the symbols -------------------------------------------------------------------------------


def store(g):
    g.poly((2, 10), (4, 5), (20, 5), (22, 10))
    g.rect(4, 11, 16, 9).rect(6, 13, 5, 7, hole=True).rect(13, 13, 5, 4, hole=True)


def calendar(g):
    g.rrect(3, 4, 18, 17, 1.5).rect(5, 9, 14, 10, hole=True)
    g.rect(7, 2, 2, 4).rect(15, 2, 2, 4)


def cloud(g):
    g.circle(7.5, 14.5, 4.5).circle(13, 10.5, 6).circle(18, 14.5, 4.5).rect(7.5, 13, 10.5, 6)


def check(g, hole=False, s=1.0, dx=0, dy=0):
    pts = [(12 + (x - 12) * s + dx, 12 + (y - 12) * s + dy) for x, y in ((5, 12.5), (9.5, 17), (19, 7.5))]
    g.stroke(pts, 2.4 * s, hole)


def person(g, cx, head_y, r, base, rx, ry):
    g.circle(cx, head_y, r).dome(cx, base, rx, ry)


def gear(g, hole_r):
    g.circle(12, 12, 7)
    for k in range(8):
        a = math.radians(45 * k)
        ux, uy = math.cos(a), math.sin(a)
        vx, vy = -uy, ux
        c = (12 + ux * 8.5, 12 + uy * 8.5)
        g.poly(*[(c[0] + ux * i * 2 + vx * j * 1.8, c[1] + uy * i * 2 + vy * j * 1.8)
                 for i, j in ((-1, -1), (1, -1), (1, 1), (-1, 1))])
    g.circle(12, 12, hole_r, hole=True)


def lens(g, cx=10, cy=10, r=7):
    g.ring(cx, cy, r, 2.2).line(cx + r * 0.62, cy + r * 0.62, 21.5, 21.5, 2.8)


def cash(g, x, y, w, h):
    g.frame(x, y, w, h, 1.8).circle(x + w / 2, y + h / 2, min(w, h) / 4)


def arrow_head(g, tip, back, w=2.2):
    """A chevron at tip pointing away from back."""
    dx, dy = tip[0] - back[0], tip[1] - back[1]
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    g.path([(tip[0] - ux * 4 - uy * 4, tip[1] - uy * 4 + ux * 4), tip, (tip[0] - ux * 4 + uy * 4, tip[1] - uy * 4 - ux * 4)], w)


def draw(code):
    g = Glyph()
    if code == 0xE002:  # warning
        g.poly((12, 2), (23, 21), (1, 21)).rect(11, 8.5, 2, 6.5, hole=True).rect(11, 16.5, 2, 2, hole=True)
    elif code == 0xE061:  # a filled circle
        g.circle(12, 12, 7)
    elif code == 0xE0AF:  # business: two buildings with windows
        g.rect(3, 3, 10, 18)
        for x in (5, 9):
            for y in (5.5, 10, 14.5):
                g.rect(x, y, 2, 2.5, hole=True)
        g.rect(14, 9, 7, 12).rect(16.5, 11.5, 2, 2.5, hole=True).rect(16.5, 16, 2, 2.5, hole=True)
    elif code == 0xE145:  # add
        g.rect(10.8, 4, 2.4, 16).rect(4, 10.8, 16, 2.4)
    elif code in (0xE14C, 0xE5CD):  # clear, close
        g.cross(12, 12, 9, 2.4)
    elif code == 0xE14D:  # copy
        g.frame(8, 7, 13, 15, 2).path([(4, 18), (4, 3), (16, 3)], 2)
    elif code == 0xE152:  # filter list
        g.rect(3, 6, 18, 2.2).rect(6, 11, 12, 2.2).rect(9.5, 16, 5, 2.2)
    elif code == 0xE161:  # save: a diskette
        g.rrect(3, 3, 18, 18, 2).rect(6, 5, 10, 5, hole=True).circle(12, 15.5, 2.6, hole=True)
    elif code == 0xE192:  # clock
        g.ring(12, 12, 10, 2).path([(12, 6.5), (12, 12), (16, 14.5)], 2)
    elif code == 0xE1DB:  # storage: stacked drawers
        for y in (3.5, 10, 16.5):
            g.rect(2, y, 20, 4.5).rect(4, y + 1.5, 2, 1.5, hole=True)
    elif code == 0xE2BD:  # cloud
        cloud(g)
    elif code == 0xE2C1:  # cloud, struck through
        g.arc(7.5, 14.5, 4.5, 90, 250, 2).arc(13, 10.5, 6, 200, 330, 2).arc(18, 14.5, 4.5, 290, 450, 2)
        g.rect(7.5, 18, 10.5, 2).line(3, 3, 21, 21, 2.2)
    elif code == 0xE2C4:  # download
        g.rect(10, 3, 4, 8).poly((5, 11), (19, 11), (12, 18)).rect(5, 19, 14, 2)
    elif code == 0xE2C6:  # upload
        g.poly((12, 3), (19, 10), (5, 10)).rect(10, 10, 4, 7).rect(5, 19, 14, 2)
    elif code == 0xE2C7:  # folder
        g.poly((2, 4), (9, 4), (11, 6.5), (22, 6.5), (22, 20), (2, 20))
        g.circle(15, 11.5, 2, hole=True).dome(15, 18, 4, 3, hole=True)
    elif code == 0xE311:  # headset
        g.arc(12, 13, 8, 180, 360, 2.2).rrect(3, 12, 5, 8, 1.5).rrect(16, 12, 5, 8, 1.5)
    elif code == 0xE3C9:  # edit: a pencil
        g.poly((5, 16), (15, 6), (18, 9), (8, 19)).poly((4, 17), (7, 20), (3, 21)).poly((16, 5), (18, 3), (21, 6), (19, 8))
    elif code == 0xE40A:  # palette
        g.circle(12, 12, 10)
        for x, y in ((7, 11.5), (9.5, 7), (14.5, 7), (17, 11.5)):
            g.circle(x, y, 1.6, hole=True)
        g.circle(13.5, 17, 2.3, hole=True)
    elif code == 0xE429:  # tune: three sliders
        g.rect(3, 5, 18, 2).rect(3, 11, 18, 2).rect(3, 17, 18, 2)
        g.rect(14, 2.5, 2.5, 7).rect(7, 8.5, 2.5, 7).rect(12, 14.5, 2.5, 7)
    elif code == 0xE558:  # lorry
        g.rect(2, 5, 12, 11).poly((15, 8), (19, 8), (22, 12), (22, 16), (15, 16))
        g.circle(6.5, 17.5, 2.5).circle(18, 17.5, 2.5)
    elif code == 0xE55F:  # place: a map pin
        g.circle(12, 9, 7).poly((5.6, 11.5), (18.4, 11.5), (12, 22)).circle(12, 9, 2.5, hole=True)
    elif code in (0xE563, 0xE8D1):  # store
        store(g)
    elif code == 0xE5C4:  # arrow back
        g.rect(6, 10.9, 14, 2.2)
        arrow_head(g, (4.5, 12), (20, 12))
    elif code == 0xE5C5:  # drop-down triangle
        g.poly((7, 10), (17, 10), (12, 15))
    elif code == 0xE5C9:  # cancel: a cross in a circle
        g.circle(12, 12, 10).cross(12, 12, 5.5, 2.2, hole=True)
    elif code == 0xE5CA:  # check
        check(g)
    elif code == 0xE5D0:  # maximise: four corners outwards
        for p in ([(4, 9), (4, 4), (9, 4)], [(15, 4), (20, 4), (20, 9)], [(20, 15), (20, 20), (15, 20)],
                  [(9, 20), (4, 20), (4, 15)]):
            g.stroke(p, 2.2)
    elif code == 0xE5D1:  # restore: four corners inwards
        for p in ([(4, 9), (9, 9), (9, 4)], [(15, 4), (15, 9), (20, 9)], [(20, 15), (15, 15), (15, 20)],
                  [(9, 20), (9, 15), (4, 15)]):
            g.stroke(p, 2.2)
    elif code == 0xE638:  # ticket with a number
        g.rrect(2, 6, 20, 12, 1.5)
        for y in (7.5, 11, 14.5):
            g.rect(8.5, y, 1.6, 2, hole=True)
        g.rect(12, 9, 6, 1.6, hole=True).rect(12, 13.4, 6, 1.6, hole=True)
    elif code == 0xE6E1:  # a line chart
        g.path([(3, 18), (9, 11), (13, 15), (21, 6)], 2.2)
    elif code in (0xE7EF, 0xE7FB):  # people
        person(g, 8, 8, 3.5, 20, 6, 6)
        person(g, 16.5, 8.5, 3, 20, 5.5, 5.5)
    elif code == 0xE7FE:  # add a person
        person(g, 15, 8, 4, 20.5, 7, 6)
        g.rect(1.5, 10, 8, 2).rect(4.5, 7, 2, 8)
    elif code == 0xE834:  # ticked box
        g.rrect(3, 3, 18, 18, 2)
        check(g, hole=True, s=0.8)
    elif code == 0xE835:  # empty box
        g.frame(3, 3, 18, 18, 2)
    elif code == 0xE86C:  # check in a circle
        g.circle(12, 12, 10)
        check(g, hole=True, s=0.75)
    elif code == 0xE872:  # delete: a dustbin
        g.rect(4, 4.5, 16, 2.2).rect(9, 2.5, 6, 2.5).poly((5.5, 8), (18.5, 8), (17, 21), (7, 21))
    elif code == 0xE878:  # event: a calendar with a day marked
        calendar(g)
        g.rect(12.5, 12.5, 4.5, 4.5)
    elif code == 0xE916:  # date range: a calendar with a row of days
        calendar(g)
        for x in (6.5, 11, 15.5):
            g.rect(x, 12, 2.2, 2.2)
    elif code == 0xE879:  # into a box
        g.stroke([(10, 8), (10, 4), (20, 4), (20, 20), (10, 20), (10, 16)], 2)
        g.rect(2, 11, 11, 2)
        arrow_head(g, (14.5, 12), (2, 12))
    elif code == 0xE897:  # lock
        g.rrect(5, 10, 14, 11, 1.5).circle(12, 15.5, 2, hole=True)
        g.arc(12, 9, 4.5, 180, 360, 2.2).rect(6.4, 8.9, 2.2, 1.5).rect(15.4, 8.9, 2.2, 1.5)
    elif code == 0xE8A1:  # a card
        g.frame(2, 5, 20, 14, 2).rect(2, 9, 20, 2.5)
    elif code == 0xE8AC:  # power
        g.arc(12, 13, 8, 305, 595, 2.2).rect(10.9, 2.5, 2.2, 9.5)
    elif code == 0xE8AD:  # print
        g.rect(6, 3, 12, 4).rrect(2, 8, 20, 7.5, 1.5).circle(18.5, 11, 1.1, hole=True).rect(6, 16.5, 12, 4.5)
    elif code == 0xE8B0:  # receipt
        top = [(4 + 2 * k, 2 if k % 2 == 0 else 4) for k in range(9)]
        bottom = [(20 - 2 * k, 22 if k % 2 == 0 else 20) for k in range(9)]
        g.poly(*(top + bottom))
        for y in (7, 11, 15):
            g.rect(7, y, 10, 1.8, hole=True)
    elif code == 0xE8B6:  # search
        lens(g)
    elif code == 0xE8B8:  # settings: a gear
        gear(g, 3)
    elif code in (0xE672, 0xF118):  # settings: a gear with a wide hub
        gear(g, 4.5)
    elif code == 0xE8CB:  # basket
        g.poly((2, 10), (22, 10), (19, 20.5), (5, 20.5)).path([(7, 10), (12, 3.5), (17, 10)], 2)
        for x in (8, 11.2, 14.4):
            g.rect(x, 12.5, 1.6, 5.5, hole=True)
    elif code == 0xE8CC:  # shopping cart
        g.poly((6.5, 6), (21, 6), (18.5, 13), (8.5, 13)).path([(2, 3), (5, 3), (8.5, 14.5), (19, 14.5)], 2)
        g.circle(9, 19.5, 2).circle(17.5, 19.5, 2)
    elif code == 0xE8DE:  # list
        for y in (5, 9, 13, 17):
            g.rect(3, y, 18, 2)
    elif code == 0xE8F4:  # eye
        up = [(x, 12 - 7.5 * math.sin(math.pi * (x - 1) / 22)) for x in [1 + 22 * k / 24 for k in range(25)]]
        down = [(x, 12 + 7.5 * math.sin(math.pi * (x - 1) / 22)) for x, _ in reversed(up[1:-1])]
        g.poly(*(up + down)).circle(12, 12, 4, hole=True).circle(12, 12, 2.2)
    elif code == 0xE8F9:  # briefcase
        g.rrect(2, 7, 20, 14, 1.5).stroke([(8.5, 7), (8.5, 4), (15.5, 4), (15.5, 7)], 2)
    elif code == 0xE8FF:  # zoom in
        lens(g)
        g.rect(6.5, 9, 7, 2).rect(9, 6.5, 2, 7)
    elif code == 0xE900:  # zoom out
        lens(g)
        g.rect(6.5, 9, 7, 2)
    elif code == 0xEFF0:  # coffee maker
        g.rect(5, 2, 14, 5).rect(5, 2, 3.5, 19).rect(5, 19, 15, 2)
        g.rect(13, 7, 3, 2).rrect(11, 11, 7, 7, 1.5)
    elif code == 0xE925:  # box (a cube)
        g.path([(12, 2), (21, 7), (21, 17), (12, 22), (3, 17), (3, 7), (12, 2)], 2)
        g.path([(3, 7), (12, 12), (21, 7)], 2).line(12, 12, 12, 22, 2)
    elif code == 0xE9B1:  # plus in a circle
        g.ring(12, 12, 10, 2).rect(11, 7, 2, 10).rect(7, 11, 10, 2)
    elif code == 0xE9E3:  # dustbin, drawn
        g.rect(3, 5, 18, 2).stroke([(9, 5), (9, 2.5), (15, 2.5), (15, 5)], 2)
        g.stroke([(5.5, 6), (6.5, 21), (17.5, 21), (18.5, 6)], 2)
        g.rect(9.5, 10, 2, 7).rect(12.5, 10, 2, 7)
    elif code == 0xF2BD:  # a person in a circle
        g.circle(12, 12, 11).circle(12, 9, 3.8, hole=True).dome(12, 19.5, 6, 4.5, hole=True)
    elif code == 0xF0CE:  # table
        g.frame(2, 3, 20, 18, 2).rect(2, 8.5, 20, 1.8).rect(2, 14, 20, 1.8).rect(8.2, 3, 1.8, 18).rect(14, 3, 1.8, 18)
    elif code == 0xF57E:  # globe
        g.ring(12, 12, 10.5, 2).ellipse(12, 12, 4.5, 10.5).ellipse(12, 12, 2.7, 8.7, hole=True)
        g.rect(2, 11, 20, 2)
    elif code == 0xF070:  # bank
        g.poly((12, 2), (22, 7.5), (2, 7.5))
        for x in (4, 8.5, 13, 17.5):
            g.rect(x, 9, 2.5, 8)
        g.rect(2, 18, 20, 3)
    elif code == 0xF114:  # money
        cash(g, 2, 6, 20, 12)
    elif code == 0xFA9B:  # money going out
        cash(g, 3, 12, 18, 10)
        g.rect(11, 3, 2, 7.5)
        arrow_head(g, (12, 2), (12, 10), 2)
    elif code == 0xFA26:  # money moving both ways
        g.rect(3, 7, 15, 2)
        arrow_head(g, (19.5, 8), (3, 8), 2)
        g.rect(6, 15, 15, 2)
        arrow_head(g, (4.5, 16), (21, 16), 2)
    elif code == 0xFCF7:  # goods moving
        g.rect(2, 9, 10, 10).rect(2, 12, 10, 1.2, hole=True)
        g.rect(13, 13, 7, 2)
        arrow_head(g, (21.5, 14), (13, 14), 2)
    elif code == 0xFA17:  # room: a table with chairs
        g.rect(5, 8, 14, 2.5).rect(7, 10.5, 2, 9).rect(15, 10.5, 2, 9)
        g.rect(1.5, 6, 2, 14).rect(20.5, 6, 2, 14)
    elif code == 0xE6A5:  # wallet
        g.rrect(2, 5, 18, 15, 2).rect(4, 7, 14, 11, hole=True).rect(13, 10, 9, 5.5).circle(16.5, 12.75, 1.2, hole=True)
    elif code == 0xF125:  # dashboard: a gauge
        g.arc(12, 15, 9, 180, 360, 2.2).line(12, 15, 16.5, 8.5, 2.2).circle(12, 15, 2.2).rect(3, 18.5, 18, 2)
    elif code == 0xF115:  # a bold arrow
        g.poly((3, 9), (12, 9), (12, 4), (21, 12), (12, 20), (12, 15), (3, 15))
    else:
        raise KeyError(f"no symbol for U+{code:04X}")
    return g


CODES = [
    0xE002, 0xE061, 0xE0AF, 0xE145, 0xE14C, 0xE14D, 0xE152, 0xE161, 0xE192, 0xE1DB, 0xE2BD, 0xE2C1,
    0xE2C4, 0xE2C6, 0xE2C7, 0xE311, 0xE3C9, 0xE40A, 0xE429, 0xE558, 0xE55F, 0xE563, 0xE5C4, 0xE5C5,
    0xE5C9, 0xE5CA, 0xE5CD, 0xE5D0, 0xE5D1, 0xE638, 0xE672, 0xE6A5, 0xE6E1, 0xE7EF, 0xE7FB, 0xE7FE,
    0xE834, 0xE835, 0xE86C, 0xE872, 0xE878, 0xE879, 0xE897, 0xE8A1, 0xE8AC, 0xE8AD, 0xE8B0, 0xE8B6,
    0xE8B8, 0xE8CB, 0xE8CC, 0xE8D1, 0xE8DE, 0xE8F4, 0xE8F9, 0xE8FF, 0xE900, 0xE916, 0xE925, 0xE9B1,
    0xE9E3, 0xEFF0, 0xF070, 0xF0CE, 0xF114, 0xF115, 0xF118, 0xF125, 0xF2BD, 0xF57E, 0xFA17, 0xFA26,
    0xFA9B, 0xFCF7,
]


def build(out):
    names = [".notdef", "space"] + [f"uni{c:04X}" for c in CODES]
    fb = FontBuilder(EM, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({0x20: "space", **{c: f"uni{c:04X}" for c in CODES}})
    glyphs = {}
    pen = TTGlyphPen(None)
    pen.moveTo((100, -DESCENT)), pen.lineTo((100, ASCENT)), pen.lineTo((EM - 100, ASCENT)), pen.lineTo((EM - 100, -DESCENT))
    pen.closePath()
    glyphs[".notdef"] = pen.glyph()
    glyphs["space"] = TTGlyphPen(None).glyph()
    for c in CODES:
        pen = TTGlyphPen(None)
        for contour in draw(c).contours:
            pen.moveTo(contour[0])
            for p in contour[1:]:
                pen.lineTo(p)
            pen.closePath()
        glyphs[f"uni{c:04X}"] = pen.glyph()
    fb.setupGlyf(glyphs)
    glyf = fb.font["glyf"]
    fb.setupHorizontalMetrics({n: (EM, getattr(glyf[n], "xMin", 0)) for n in names})
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    fb.setupNameTable({"familyName": FAMILY, "styleName": "Regular",
                       "copyright": "Drawn for VarnoRetail NX by its developers",
                       "licenseDescription": "Same licence as VarnoRetail NX"})
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, usWinAscent=ASCENT, usWinDescent=DESCENT,
                achVendID="VRNX")
    fb.setupPost()
    # fixed times: the same bytes each run
    fb.font["head"].created = fb.font["head"].modified = 3_900_000_000
    fb.font.recalcTimestamp = False
    fb.save(out)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "symbols", "VarnoRetailSymbols.ttf")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    build(out)
    print(out)
