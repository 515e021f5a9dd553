"""The five showroom coaches. Each is a side profile (with its wheel arches) extruded across the width and
bevelled round its outline, then dressed with glass, pillars, doors, lights, bumpers, mirrors and a lit
destination sign. In Blender's axes: front toward -Y, right-hand side (the doors) at -X."""
import math

import kit
from kit import box, cbox, obox, slab, text, cylinder

COACHES = [
    dict(name="coach_city", length=12.0, width=2.5, height=2.9, wheelbase=6.2, front_overhang=2.7, wheel=0.5,
         floor=0.32, front="flat", tag=False, livery="#f5b82e", bevel=0.1, segments=2,
         bands=[(1.15, 2.36)], doors=("front", "middle"), sign="12  CITY", route="12", roof_pod=True,
         skirt="Trim", rear_window=True, roof_cap=True),
    dict(name="coach_midi", length=10.5, width=2.4, height=2.85, wheelbase=5.4, front_overhang=2.4, wheel=0.47,
         floor=0.34, front="round", tag=False, livery="#d9343a", bevel=0.2, segments=3,
         bands=[(1.2, 2.3)], doors=("front", "middle"), sign="7  TOWN", route="7", belt="Roof",
         rear_window=True, roof_cap=True),
    dict(name="coach_intercity", length=13.0, width=2.55, height=3.3, wheelbase=6.8, front_overhang=2.7, wheel=0.52,
         floor=0.42, front="raked", tag=True, livery="#2e6fd8", bevel=0.12, segments=2,
         bands=[(1.55, 2.85)], doors=("front", "middle"), sign="EXPRESS", route="X5", luggage=3,
         skirt="Chrome", rear_window=False),
    dict(name="coach_double", length=11.0, width=2.5, height=4.2, wheelbase=5.8, front_overhang=2.4, wheel=0.5,
         floor=0.33, front="double", tag=False, livery="#3aa655", bevel=0.12, segments=2,
         bands=[(1.1, 2.15), (2.72, 3.82)], doors=("front", "middle"), sign="24  CENTRE", route="24",
         deck_band="Roof", rear_window=True),
    dict(name="coach_tour", length=13.5, width=2.55, height=3.5, wheelbase=7.0, front_overhang=2.8, wheel=0.53,
         floor=0.42, front="raked", tag=True, livery="#f4f4f0", bevel=0.14, segments=2,
         bands=[(1.75, 3.12)], doors=("front", "middle"), sign="TOUR", route="T1", luggage=3, swoosh=True,
         rear_window=False, rake=0.8),
]

TAG_GAP = 1.35      # metres from the driven axle back to the tag axle
TYRE_WIDTH = 0.32
GLASS_OUT = 0.012   # glass stands this far proud of the panel it sits on
PILLAR_OUT = 0.022
DOOR_OUT = 0.03     # a closed door leaf's outer face, proud of the side
DOOR_OPEN_OUT = 0.16
DOOR_WIDTH = 1.1


def lerp(a, b, t):
    return a + (b - a) * t


class Shape:
    """The side profile of one coach and the segments its glass and sign sit on."""

    def __init__(self, c):
        self.c = c
        L, wb, fo = c["length"], c["wheelbase"], c["front_overhang"]
        self.yf = -wb / 2 - fo
        self.yr = self.yf + L
        self.axles = [-wb / 2, wb / 2] + ([wb / 2 + TAG_GAP] if c["tag"] else [])
        self.top = c["height"] - (0.14 if c.get("roof_pod") else 0.0)
        self.windscreens = []   # ((y0, z0), (y1, z1)) bottom to top
        self.sign = None
        self.points = self._profile()

    def _front(self):
        """Points from the roof's front end down to the bottom of the nose, and the anchor segments."""
        yf, T, c = self.yf, self.top, self.c
        kind = c["front"]
        if kind == "flat":
            p = [(yf + 0.32, T), (yf + 0.1, T - 0.14), (yf + 0.1, T - 0.46), (yf, 1.02), (yf, c["floor"] + 0.1)]
            self.sign = (p[1], p[2])
            self.windscreens = [((yf, 1.02), (yf + 0.1, T - 0.46))]
        elif kind == "round":
            # A domed nose: the roof rolls over into the sign, and the bottom of the windscreen bulges out.
            dome = kit.arc(yf + 0.6, T - 0.42, 0.42, 90, 180, 4)
            p = dome + [(yf + 0.18, T - 0.68), (yf + 0.07, 1.18)] + kit.arc(yf + 0.32, 0.95, 0.3, 137, 215, 3) + \
                [(yf + 0.12, c["floor"] + 0.04), (yf + 0.22, c["floor"])]
            self.sign = ((yf + 0.18, T - 0.42), (yf + 0.18, T - 0.68))
            self.windscreens = [((yf + 0.07, 1.18), (yf + 0.18, T - 0.68))]
        elif kind == "raked":
            rake = c.get("rake", 0.46)
            p = [(yf + rake + 0.5, T), (yf + rake + 0.14, T - 0.08), (yf + rake, T - 0.22), (yf + rake, T - 0.52),
                 (yf, 1.22), (yf, c["floor"] + 0.1)]
            self.sign = (p[2], p[3])
            self.windscreens = [((yf, 1.22), (yf + rake, T - 0.52))]
        else:  # double deck: an upper and a lower windscreen with the sign between them
            p = [(yf + 0.38, T), (yf + 0.12, T - 0.2), (yf + 0.07, 2.66), (yf + 0.07, 2.26), (yf, 1.02),
                 (yf, c["floor"] + 0.1)]
            self.sign = (p[2], p[3])
            self.windscreens = [((yf, 1.02), (yf + 0.07, 2.26)), ((yf + 0.07, 2.66), (yf + 0.12, T - 0.2))]
        return p

    def _profile(self):
        c, yr, T, fl = self.c, self.yr, self.top, self.c["floor"]
        r = c["wheel"]
        pts = self._front()
        if pts[-1][1] > fl:
            pts.append((self.yf + 0.1, fl))
        arch = r + 0.1
        drop = math.degrees(math.asin(max(-1.0, (fl - r) / arch)))
        # The arches of the driven and the tag axle merge into one when they stand close together.
        axles = self.axles
        for i, ya in enumerate(axles):
            if c["tag"] and i == 2:
                continue
            if c["tag"] and i == 1:
                tag = axles[2]
                pts += kit.arc(ya, r, arch, 180 - drop, 90, 5)[:-1]
                pts += [(ya, r + arch), (tag, r + arch)]
                pts += kit.arc(tag, r, arch, 90, drop, 5)[1:]
            else:
                pts += kit.arc(ya, r, arch, 180 - drop, drop, 10)
        pts += [(yr - 0.1, fl), (yr, fl + 0.1), (yr, T - 0.22), (yr - 0.22, T)]
        return pts

    def ws_y(self, z, which=0):
        """The y of the windscreen's outer line at height z (clamped to its ends)."""
        (y0, z0), (y1, z1) = self.windscreens[which]
        t = min(1.0, max(0.0, (z - z0) / (z1 - z0)))
        return lerp(y0, y1, t)

    def front_y(self, z):
        """The y of the body's front face at height z, for anything fixed on the nose."""
        best = None
        pts = self.points
        for (ya, za), (yb, zb) in zip(pts, pts[1:]):
            if min(za, zb) <= z <= max(za, zb) and za != zb and max(ya, yb) < self.yf + 1.0:
                y = lerp(ya, yb, (z - za) / (zb - za))
                best = y if best is None else min(best, y)
        return best if best is not None else self.yf


def segment_panel(part, seg, x_half, out, thick, mat, trim=(0.0, 0.0), toward=-1):
    """A plate lying on a segment of the profile (y, z) across the width, standing out toward -Y (a front
    face) or, with toward=+1, toward +Y (a rear face)."""
    (y0, z0), (y1, z1) = seg
    dy, dz = y1 - y0, z1 - z0
    n = math.hypot(dy, dz)
    ty, tz = dy / n, dz / n
    ny, nz = -tz, ty          # the outward normal of a segment climbing toward the rear
    if ny * toward < 0:
        ny, nz = -ny, -nz
    s0, s1 = trim[0], n - trim[1]
    mid = (s0 + s1) / 2
    cy = y0 + ty * mid + ny * (out + thick / 2)
    cz = z0 + tz * mid + nz * (out + thick / 2)
    obox(part, (0, cy, cz), ((x_half, 0, 0), (0, ty * (s1 - s0) / 2, tz * (s1 - s0) / 2),
                             (0, ny * thick / 2, nz * thick / 2)), mat)


def side_x(side, out):
    """x of a plane standing out from the left (+1) or right (-1) side."""
    return side * (out)


def wheel(model, name, centre, radius, side, width=TYRE_WIDTH, segments=14, studs=5):
    """A wheel node at its centre, axle along X; side is +1 for a left wheel (its face toward +X)."""
    p = model.part(name, pivot=centre)
    x, y, z = centre
    cylinder(p, centre, radius, width, "x", "Tyre", segments=segments, bevel=min(0.05, radius * 0.12))
    cylinder(p, (x + side * 0.005, y, z), radius * 0.62, width, "x", "Rim", segments=segments)
    cylinder(p, (x + side * (width / 2 + 0.02), y, z), radius * 0.22, 0.05, "x", "Chrome", segments=8)
    # Studs so a turning wheel reads as turning.
    for k in range(studs):
        a = 2 * math.pi * k / studs
        cbox(p, (x + side * (width / 2 + 0.012), y + math.cos(a) * radius * 0.38, z + math.sin(a) * radius * 0.38),
             (0.03, radius * 0.14, radius * 0.14), "Trim")
    return p


def build(c):
    model = kit.Model(c["name"], "coach", overrides={"Livery": (c["livery"], 0.1, 0.4, None)})
    s = Shape(c)
    W, r = c["width"], c["wheel"]
    hw = W / 2
    body = model.part("Body")
    kit.prism(body, s.points, "x", -hw, hw, "Livery", bevel=c["bevel"], segments=c["segments"],
              bevel_caps_only=True)
    flat_side = hw  # the side panels are flat between the bevels

    # --- glass: windscreens, side bands with pillars, rear window ---
    for seg in s.windscreens:
        segment_panel(body, seg, hw - c["bevel"] - 0.04, 0.0, GLASS_OUT, "Glass", trim=(0.05, 0.05))
        segment_panel(body, seg, 0.03, GLASS_OUT, 0.012, "Trim", trim=(0.05, 0.05))  # the centre pillar
    if s.sign:
        segment_panel(body, s.sign, hw - c["bevel"] - 0.1, 0.0, 0.02, "SignPanel", trim=(0.03, 0.03))
        (sy0, sz0), (sy1, sz1) = s.sign
        text(body, c["sign"], (0, min(sy0, sy1) - 0.025, (sz0 + sz1) / 2), "-y", W - 0.7, abs(sz1 - sz0) - 0.14,
             "Sign")

    door_spans = door_layout(s, c)
    for side in (1, -1):
        for bi, (z0, z1) in enumerate(c["bands"]):
            which = min(bi, len(s.windscreens) - 1)
            y_front = max(s.ws_y(z0, which), s.ws_y(z1, which)) + 0.16
            y_back = s.yr - 0.3
            spans = [(y_front, y_back)]
            if side == -1 and bi == 0:
                spans = cut(spans, [(d0 - 0.06, d1 + 0.06) for d0, d1, _, _ in door_spans])
            for a, b in spans:
                if b - a < 0.3:
                    continue
                fy0 = s.ws_y(z0, which) + 0.16 if a == y_front else a
                fy1 = s.ws_y(z1, which) + 0.16 if a == y_front else a
                slab(body, [(fy0, z0), (b, z0), (b, z1), (fy1, z1)], "x", side * flat_side, side * GLASS_OUT, "Glass")
                pillars(body, side, flat_side, a, b, z0, z1)
        if c.get("skirt"):
            slab(body, [(s.yf + 0.3, c["floor"] + 0.04), (s.yr - 0.3, c["floor"] + 0.04),
                        (s.yr - 0.3, c["floor"] + 0.2), (s.yf + 0.3, c["floor"] + 0.2)],
                 "x", side * flat_side, side * 0.006, c["skirt"])
        if c.get("belt"):
            z0 = c["bands"][0][0] - 0.16
            slab(body, [(s.yf + 0.3, z0), (s.yr - 0.2, z0), (s.yr - 0.2, z0 + 0.1), (s.yf + 0.3, z0 + 0.1)],
                 "x", side * flat_side, side * 0.006, c["belt"])
        if c.get("deck_band"):
            z0, z1 = c["bands"][0][1] + 0.12, c["bands"][1][0] - 0.12
            slab(body, [(s.yf + 0.12, z0), (s.yr - 0.2, z0), (s.yr - 0.2, z1), (s.yf + 0.12, z1)],
                 "x", side * flat_side, side * 0.006, c["deck_band"])
        if c.get("swoosh"):
            swoosh(body, s, c, side, flat_side)
        if c.get("luggage"):
            luggage_doors(body, s, c, side, flat_side)

    # The rear: window, lights, grille and route number.
    yr = s.yr
    top_band = c["bands"][-1]
    if c.get("rear_window"):
        for z0, z1 in c["bands"]:
            box(body, (-hw + c["bevel"] + 0.12, yr, z0 + 0.05), (hw - c["bevel"] - 0.12, yr + GLASS_OUT, z1 - 0.05),
                "Glass")
    else:
        box(body, (-hw + 0.35, yr, top_band[1] - 0.55), (hw - 0.35, yr + GLASS_OUT, top_band[1] - 0.1), "Glass")
    for k in range(5):
        z = 0.62 + k * 0.1
        box(body, (-hw + 0.45, yr, z), (hw - 0.45, yr + 0.02, z + 0.05), "Trim")
    rear_sign_z = top_band[1] + 0.08 if c.get("rear_window") else top_band[1] - 0.75
    box(body, (-0.45, yr, rear_sign_z), (0.45, yr + 0.02, rear_sign_z + 0.26), "SignPanel")
    text(body, c["route"], (0, yr + 0.025, rear_sign_z + 0.13), "+y", 0.7, 0.18, "Sign")
    lights(body, s, c)
    mirrors(body, s, c)

    # Bumpers, front and rear.
    fl = c["floor"]
    box(body, (-hw + 0.02, s.front_y(fl + 0.2) - 0.04, fl - 0.02), (hw - 0.02, s.front_y(fl + 0.2) + 0.25, fl + 0.26),
        "Bumper", bevel=0.05)
    box(body, (-hw + 0.02, yr - 0.25, fl - 0.02), (hw - 0.02, yr + 0.04, fl + 0.26), "Bumper", bevel=0.05)
    if c.get("roof_cap"):
        inset = c["bevel"] + 0.02
        box(body, (-hw + inset, s.yf + 0.8, s.top - 0.005), (hw - inset, s.yr - 0.3, s.top + 0.012), "Roof")
    if c.get("roof_pod"):
        box(body, (-hw + 0.35, -1.6, s.top - 0.02), (hw - 0.35, 1.4, c["height"]), "Roof", bevel=0.06)
    else:
        box(body, (-0.45, -0.8, s.top - 0.01), (0.45, 0.1, s.top + 0.06), "Trim", bevel=0.02)  # roof hatch
        box(body, (-0.45, 2.2, s.top - 0.01), (0.45, 3.1, s.top + 0.06), "Trim", bevel=0.02)

    # --- wheels ---
    track = W - 0.4
    names = [("Wheel_FL", "Wheel_FR"), ("Wheel_RL", "Wheel_RR"), ("Wheel_ML", "Wheel_MR")]
    wheels = {}
    for (left, right), ya in zip(names, s.axles):
        for name, side in ((left, 1), (right, -1)):
            wheel(model, name, (side * track / 2, ya, r), r, side)
            wheels[name] = (side * track / 2, ya, r)
    # Wheel wells: dark boxes inside the arches so the body does not look hollow above the tyres.
    for ya in s.axles:
        box(body, (-hw + 0.06, ya - r - 0.08, r + 0.05), (hw - 0.06, ya + r + 0.08, r + 0.1 + r * 0.9), "Trim")

    # --- doors ---
    for d0, d1, name, zt in door_spans:
        door(model, name, d0, d1, fl + 0.03, zt, flat_side)
    # The body without mirrors and bumpers, for a collider: engine coordinates.
    model.info.update(body={"length": c["length"], "width": W, "height": c["height"],
                            "centre": [0.0, round(c["height"] / 2, 3), round(-(s.yf + s.yr) / 2, 3)]},
                      front_overhang=c["front_overhang"], tag_axle=c["tag"])
    return model


def door_layout(s, c):
    """(front y, rear y, node name, top z) of the front and the middle door."""
    z_top = c["bands"][0][1]
    f0 = max(s.ws_y(z_top), s.ws_y(c["floor"])) + 0.2
    front = (f0, f0 + DOOR_WIDTH, "Door_Front", z_top)
    m_mid = (s.axles[0] + s.axles[1]) / 2 + 0.3
    middle = (m_mid - DOOR_WIDTH / 2 - 0.05, m_mid + DOOR_WIDTH / 2 + 0.05, "Door_Middle", z_top)
    return [front, middle]


def cut(spans, holes):
    out = []
    for a, b in spans:
        pieces = [(a, b)]
        for h0, h1 in holes:
            nxt = []
            for p0, p1 in pieces:
                if h1 <= p0 or h0 >= p1:
                    nxt.append((p0, p1))
                else:
                    if h0 > p0:
                        nxt.append((p0, h0))
                    if h1 < p1:
                        nxt.append((h1, p1))
            pieces = nxt
        out += pieces
    return out


def pillars(body, side, x, a, b, z0, z1):
    """Window pillars spaced about 1.3 m apart across one glass span, plus the span's two ends."""
    n = max(1, round((b - a) / 1.3))
    for k in range(n + 1):
        y = lerp(a, b, k / n)
        if k == 0:
            y += 0.06
        elif k == n:
            y -= 0.06
        slab(body, [(y - 0.06, z0 - 0.03), (y + 0.06, z0 - 0.03), (y + 0.06, z1 + 0.03), (y - 0.06, z1 + 0.03)],
             "x", side * x, side * PILLAR_OUT, "Trim" if k in (0, n) else "Livery")
    slab(body, [(a, z0 - 0.06), (b, z0 - 0.06), (b, z0 - 0.01), (a, z0 - 0.01)], "x", side * x, side * PILLAR_OUT,
         "Trim")


def swoosh(body, s, c, side, x):
    """Two bold bands sweeping up from the nose to the tail of the tour coach."""
    L = s.yr - s.yf
    z_low = c["floor"] + 0.3
    z_high = c["bands"][0][0] - 0.1
    for k, mat in enumerate(("Stripe", "Stripe2")):
        lo, hi = z_low + k * 0.34, z_low + 0.26 + k * 0.34
        rise = (z_high - 0.05 - (1 - k) * 0.36) - hi - 0.05
        a, b = s.yf + 0.4 + k * 0.3, s.yf + L * 0.45
        pts = [(a, lo), (b, lo)]
        pts += [(b + (s.yr - 0.25 - b) * t, lo + rise * t * t) for t in (0.35, 0.7, 1.0)]
        pts += [(b + (s.yr - 0.25 - b) * t, hi + rise * t * t + 0.05 * t) for t in (1.0, 0.7, 0.35)]
        pts += [(b, hi), (a + 0.25, hi)]
        slab(body, pts, "x", side * x, side * (0.006 + 0.002 * k), mat)


def luggage_doors(body, s, c, side, x):
    a0, a1 = s.axles[0] + c["wheel"] + 0.3, s.axles[1] - c["wheel"] - 0.3
    n = c["luggage"]
    w = (a1 - a0) / n
    z0, z1 = c["floor"] + 0.25, c["bands"][0][0] - 0.25
    for k in range(n):
        y0 = a0 + k * w + 0.04
        y1 = y0 + w - 0.08
        slab(body, [(y0, z0), (y1, z0), (y1, z1), (y0, z1)], "x", side * x, side * 0.005, "Trim")
        slab(body, [(y0 + 0.03, z0 + 0.03), (y1 - 0.03, z0 + 0.03), (y1 - 0.03, z1 - 0.03), (y0 + 0.03, z1 - 0.03)],
             "x", side * x, side * 0.009, "Livery")
        slab(body, [(y1 - 0.25, z1 - 0.12), (y1 - 0.08, z1 - 0.12), (y1 - 0.08, z1 - 0.07), (y1 - 0.25, z1 - 0.07)],
             "x", side * x, side * 0.014, "Chrome")


def lights(body, s, c):
    hw = c["width"] / 2
    zl = c["floor"] + 0.42
    yfl = s.front_y(zl)
    for side in (1, -1):
        xo = side * (hw - 0.34)
        cbox(body, (xo, yfl - 0.01, zl), (0.42, 0.05, 0.2), "HeadLight", bevel=0.02)
        cbox(body, (side * (hw - 0.08), yfl - 0.01, zl), (0.1, 0.05, 0.2), "Indicator")
        # Rear clusters: indicator, tail and brake light from the bottom up.
        yr = s.yr
        x = side * (hw - 0.16)
        cbox(body, (x, yr + 0.015, 0.78), (0.16, 0.04, 0.14), "Indicator")
        cbox(body, (x, yr + 0.015, 0.98), (0.16, 0.04, 0.22), "TailLight")
        cbox(body, (x, yr + 0.015, 1.2), (0.16, 0.04, 0.18), "BrakeLight")
    cbox(body, (0, s.yr + 0.015, s.top - 0.14), (0.7, 0.04, 0.06), "BrakeLight")
    # Side marker repeaters just behind the front wheel arch.
    for side in (1, -1):
        cbox(body, (side * (hw + 0.004), s.axles[0] + c["wheel"] + 0.25, c["floor"] + 0.35), (0.012, 0.12, 0.05),
             "Indicator")


def mirrors(body, s, c):
    hw = c["width"] / 2
    z = c["bands"][0][1] - 0.05
    y = s.ws_y(z) + 0.1
    for side in (1, -1):
        x0 = side * (hw - 0.05)
        x1 = side * (hw + 0.28)
        # An arm swept out and forward, then the mirror head hanging from its end.
        mid_x = (x0 + x1) / 2
        obox(body, (mid_x, y - 0.18, z + 0.12), ((abs(x1 - x0) / 2 + 0.02, 0, 0), (0, 0.2, 0), (0, 0, 0.025)), "Trim")
        cbox(body, (x1, y - 0.36, z - 0.16), (0.07, 0.12, 0.5), "Trim", bevel=0.025)
        cbox(body, (x1, y - 0.3, z - 0.16), (0.05, 0.02, 0.42), "Glass")


def door(model, name, d0, d1, z0, z1, x):
    """A plug door leaf on the right-hand side, its node's origin at its leading bottom edge, with an empty
    sibling giving the open pose: pushed out and slid back along the body by its own width."""
    hinge = (-(x + DOOR_OUT), d0, z0)
    body = [p for p in model.parts if p.name == "Body"][0]
    # The dark opening behind the leaf, visible when it is open.
    slab(body, [(d0 - 0.04, z0 - 0.02), (d1 + 0.04, z0 - 0.02), (d1 + 0.04, z1 + 0.05), (d0 - 0.04, z1 + 0.05)],
         "x", -x, -0.008, "Trim")
    p = model.part(name, pivot=hinge)
    xo = -(x + DOOR_OUT)
    box(p, (xo, d0, z0), (xo + 0.04, d1, z1), "DoorFrame", bevel=0.01)
    split = z0 + 0.55
    for a, b in ((z0 + 0.1, split - 0.05), (split + 0.05, z1 - 0.08)):
        box(p, (xo - 0.008, d0 + 0.08, a), (xo + 0.005, d1 - 0.08, b), "Glass")
    cbox(p, (xo - 0.012, d1 - 0.2, split), (0.02, 0.18, 0.04), "Chrome")
    slide = d1 - d0 + 0.02
    model.empty(name + "_Open", (hinge[0] - (DOOR_OPEN_OUT - DOOR_OUT), hinge[1] + slide, hinge[2]))


def MODELS():
    return [(c["name"], (lambda c=c: build(c))) for c in COACHES]
