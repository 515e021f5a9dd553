"""The classic level set: a flatbed truck, a crate, a tractor, a combine harvester and a wheat bundle.
Blender's axes: front toward -Y, right at -X; vehicles stand on their tyres with z = 0 midway between
the axles."""
import math

import kit
from coaches import segment_panel, wheel
from kit import box, cbox, cylinder, prism


def lights(body, hw, y_front, y_rear, z, rear=True):
    for side in (1, -1):
        cbox(body, (side * (hw - 0.2), y_front - 0.02, z), (0.28, 0.05, 0.16), "HeadLight", bevel=0.02)
        if rear:
            cbox(body, (side * (hw - 0.15), y_rear + 0.02, z), (0.22, 0.05, 0.14), "TailLight")
            cbox(body, (side * (hw - 0.4), y_rear + 0.02, z), (0.18, 0.05, 0.14), "BrakeLight")


def wheels(model, track, axles, radii, width):
    for (left, right), y, r in zip((("Wheel_FL", "Wheel_FR"), ("Wheel_RL", "Wheel_RR")), axles, radii):
        wheel(model, left, (track / 2, y, r), r, 1, width=width, segments=14)
        wheel(model, right, (-track / 2, y, r), r, -1, width=width, segments=14)


def truck():
    m = kit.Model("truck", "truck", overrides={"Livery": ("#e8432f", 0.2, 0.4, None),
                                                "Deck": ("#9a6a3f", 0.0, 0.8, None)})
    b = m.part("Body")
    wb, r, W = 4.2, 0.46, 2.4
    hw = W / 2
    yf, yr = -wb / 2 - 1.3, wb / 2 + 1.5
    # The cab: a tall box with a sloped windscreen, over the front axle.
    cab = [(yf, 0.55), (yf, 1.65), (yf + 0.25, 2.75), (yf + 2.0, 2.75), (yf + 2.0, 0.55)]
    prism(b, cab, "x", -hw, hw, "Livery", bevel=0.1, segments=2, bevel_caps_only=True)
    segment_panel(b, (cab[1], cab[2]), hw - 0.15, 0.0, 0.012, "Glass", trim=(0.05, 0.08))
    for side in (1, -1):
        kit.slab(b, [(yf + 0.35, 1.7), (yf + 1.3, 1.7), (yf + 1.3, 2.55), (yf + 0.55, 2.55)], "x", side * hw,
                 side * 0.012, "Glass")
        kit.slab(b, [(yf + 0.3, 0.6), (yf + 1.35, 0.6), (yf + 1.35, 1.62), (yf + 0.3, 1.62)], "x", side * hw,
                 side * 0.006, "Trim")
        kit.slab(b, [(yf + 0.34, 0.64), (yf + 1.31, 0.64), (yf + 1.31, 1.58), (yf + 0.34, 1.58)], "x", side * hw,
                 side * 0.01, "Livery")
        cbox(b, (side * (hw + 0.15), yf + 0.3, 1.9), (0.06, 0.1, 0.4), "Trim")
    box(b, (-hw + 0.1, yf - 0.05, 0.7), (hw - 0.1, yf + 0.01, 1.3), "Trim")  # grille
    box(b, (-hw, yf - 0.08, 0.35), (hw, yf + 0.2, 0.6), "Bumper", bevel=0.04)
    # Chassis rails and the flatbed with low sides.
    box(b, (-0.6, yf + 1.5, 0.45), (0.6, yr - 0.1, 0.75), "Trim")
    box(b, (-hw, yf + 2.1, 0.95), (hw, yr, 1.1), "Deck", bevel=0.02)
    for side in (1, -1):
        box(b, (side * hw - 0.06 if side > 0 else -hw, yf + 2.1, 1.1), (hw if side > 0 else -hw + 0.06, yr, 1.4),
            "Livery")
    box(b, (-hw, yr - 0.06, 1.1), (hw, yr, 1.4), "Livery")
    box(b, (-hw, yf + 2.1, 1.1), (hw, yf + 2.2, 2.3), "Trim")  # headboard behind the cab
    for ya in (-wb / 2, wb / 2):
        box(b, (-hw - 0.02, ya - r - 0.12, r + 0.1), (hw + 0.02, ya + r + 0.12, r + 0.2), "Trim")  # mudguards
    lights(b, hw, yf, yr, 0.8)
    wheels(m, W - 0.45, (-wb / 2, wb / 2), (r, r), 0.36)
    m.info["cargo_deck"] = {"top": 1.1, "z": [round(-yr, 3), round(-(yf + 2.2), 3)], "width": W}
    return m


def cargo_box():
    m = kit.Model("cargo_box", "prop", overrides={"Wood": ("#c98d4f", 0.0, 0.85, None),
                                                   "WoodDark": ("#9a6533", 0.0, 0.85, None)})
    p = m.part("Crate")
    box(p, (-0.47, -0.47, 0.03), (0.47, 0.47, 0.97), "Wood")
    t = 0.08
    for x in (-0.5, 0.5 - t):
        for y in (-0.5, 0.5 - t):
            box(p, (x, y, 0), (x + t, y + t, 1.0), "WoodDark")
    for z in (0.0, 1.0 - t):
        for y in (-0.5, 0.5 - t):
            box(p, (-0.5 + t, y, z), (0.5 - t, y + t, z + t), "WoodDark")
        for x in (-0.5, 0.5 - t):
            box(p, (x, -0.5 + t, z), (x + t, 0.5 - t, z + t), "WoodDark")
    # A diagonal brace across each side.
    L = math.hypot(0.84, 0.84) / 2
    for face in range(4):
        a = face * math.pi / 2
        n = (math.sin(a), -math.cos(a))
        c = (n[0] * 0.49, n[1] * 0.49, 0.5)
        along = (math.cos(a) * 0.7071 * L, math.sin(a) * 0.7071 * L, 0.7071 * L)
        kit.obox(p, c, (along, (n[0] * 0.02, n[1] * 0.02, 0), (-math.cos(a) * 0.03, -math.sin(a) * 0.03, 0.03)),
                 "WoodDark")
    return m


def tractor():
    m = kit.Model("tractor", "tractor", overrides={"Livery": ("#3ca33a", 0.1, 0.45, None),
                                                    "Rim": ("#f2c230", 0.3, 0.4, None)})
    b = m.part("Body")
    wb = 2.3
    rf, rr = 0.45, 0.8
    yf, yr = -wb / 2 - 0.9, wb / 2 + 0.55
    # Bonnet over the front axle, the engine block, then the cab over the big rear wheels.
    box(b, (-0.45, yf, 0.65), (0.45, -0.1, 1.55), "Livery", bevel=0.08)
    box(b, (-0.5, yf - 0.05, 0.75), (0.5, yf + 0.05, 1.45), "Trim")  # grille
    box(b, (-0.4, -0.6, 0.5), (0.4, wb / 2 + 0.3, 1.2), "Trim")
    cab_lo, cab_hi = 1.3, 2.7
    y0, y1 = 0.1, yr - 0.1
    for x in (-0.7, 0.7):
        for y in (y0, y1):
            box(b, (x - 0.04, y - 0.04, cab_lo), (x + 0.04, y + 0.04, cab_hi), "Trim")
    box(b, (-0.8, y0 - 0.15, cab_hi), (0.8, y1 + 0.15, cab_hi + 0.12), "Livery", bevel=0.04)
    box(b, (-0.68, y0, cab_lo + 0.15), (0.68, y0 + 0.02, cab_hi - 0.05), "Glass")
    box(b, (-0.68, y1 - 0.02, cab_lo + 0.3), (0.68, y1, cab_hi - 0.05), "Glass")
    for side in (1, -1):
        box(b, (side * 0.7 - 0.01, y0 + 0.05, cab_lo + 0.3), (side * 0.7 + 0.01, y1 - 0.05, cab_hi - 0.05), "Glass")
    box(b, (-0.75, y0, 1.2), (0.75, y1, cab_lo + 0.1), "Livery")  # cab floor and seat box
    cbox(b, (0, (y0 + y1) / 2 + 0.1, cab_lo + 0.35), (0.45, 0.4, 0.5), "Trim")
    # Mudguards arching over the rear wheels.
    for side in (1, -1):
        x0, x1 = sorted((side * 0.62, side * 1.12))
        arch = kit.arc(wb / 2, rr, rr + 0.1, 10, 170, 6)
        outer = kit.arc(wb / 2, rr, rr + 0.2, 170, 10, 6)
        prism(b, arch + outer, "x", x0, x1, "Livery")
    cylinder(b, (0.3, -0.7, 2.0), 0.05, 1.0, "z", "Trim", segments=6)  # exhaust
    cbox(b, (0, yr + 0.05, 0.7), (0.3, 0.2, 0.2), "Trim")  # hitch
    for side in (1, -1):
        cbox(b, (side * 0.3, yf - 0.03, 1.35), (0.2, 0.05, 0.12), "HeadLight")
        cbox(b, (side * 0.6, y0 - 0.1, cab_hi - 0.05), (0.12, 0.05, 0.1), "HeadLight")
        cbox(b, (side * 0.75, y1 + 0.15, cab_hi - 0.05), (0.1, 0.04, 0.1), "TailLight")
    for (left, right), y, r, track, w in ((("Wheel_FL", "Wheel_FR"), -wb / 2, rf, 1.45, 0.3),
                                          (("Wheel_RL", "Wheel_RR"), wb / 2, rr, 1.75, 0.45)):
        wheel(m, left, (track / 2, y, r), r, 1, width=w, segments=14, studs=6)
        wheel(m, right, (-track / 2, y, r), r, -1, width=w, segments=14, studs=6)
    # Chunky tread blocks on the big rear tyres.
    for name in ("Wheel_RL", "Wheel_RR"):
        part = [p for p in m.parts if p.name == name][0]
        cx, cy, cz = part.pivot
        for k in range(12):
            a = 2 * math.pi * k / 12 + math.pi / 12
            # Inside the tyre's radius, so the wheel still stands exactly on the ground.
            kit.obox(part, (cx, cy + math.cos(a) * (rr - 0.045), cz + math.sin(a) * (rr - 0.045)),
                     ((0.2, 0, 0), (0, -math.sin(a) * 0.07, math.cos(a) * 0.07),
                      (0, math.cos(a) * 0.04, math.sin(a) * 0.04)), "Tyre")
    return m


def harvester():
    m = kit.Model("harvester", "harvester", overrides={"Livery": ("#e8b51c", 0.1, 0.45, None),
                                                        "Rim": ("#e8b51c", 0.3, 0.4, None),
                                                        "Reel": ("#d9472f", 0.1, 0.5, None)})
    b = m.part("Body")
    wb = 3.6
    rf, rr = 0.85, 0.55
    yf, yr = -wb / 2, wb / 2 + 1.4
    # The threshing body, the grain tank on top, the cab at the front.
    box(b, (-1.2, yf - 0.2, 0.8), (1.2, yr, 2.9), "Livery", bevel=0.1)
    box(b, (-1.1, 0.0, 2.9), (1.1, yr - 0.4, 3.7), "Livery", bevel=0.08)
    box(b, (-0.8, yf - 0.9, 2.2), (0.8, yf + 0.4, 3.6), "Livery", bevel=0.06)
    box(b, (-0.72, yf - 0.92, 2.45), (0.72, yf - 0.88, 3.45), "Glass")
    for side in (1, -1):
        box(b, (side * 0.8 - 0.01, yf - 0.8, 2.5), (side * 0.8 + 0.01, yf + 0.3, 3.45), "Glass")
        cbox(b, (side * 0.55, yf - 0.93, 3.62), (0.15, 0.05, 0.08), "HeadLight")
        cbox(b, (side * 1.0, yr + 0.02, 1.5), (0.15, 0.05, 0.12), "TailLight")
    box(b, (-0.6, yf - 2.0, 0.7), (0.6, yf - 0.2, 1.3), "Trim")  # feeder to the header
    # The header: a wide cutting table with its reel.
    hw = 2.4
    prism(b, [(yf - 3.0, 0.25), (yf - 2.0, 0.25), (yf - 2.0, 1.3), (yf - 2.3, 1.3)], "x", -hw, hw, "Livery")
    box(b, (-hw - 0.05, yf - 3.1, 0.2), (hw + 0.05, yf - 2.95, 0.35), "Trim")  # cutter bar
    for side in (1, -1):
        box(b, (side * hw - 0.05, yf - 3.0, 0.25), (side * hw + 0.05, yf - 2.0, 1.7), "Livery")
    # The unloading auger folded along the left side.
    cylinder(b, (1.35, yr - 1.5, 3.3), 0.14, 3.5, "y", "Trim", segments=8)
    cylinder(b, (0.0, 1.0, 4.0), 0.08, 0.6, "z", "Trim", segments=6)  # exhaust
    reel_c = (0, yf - 2.55, 1.65)
    reel = m.part("Reel", pivot=reel_c)
    cylinder(reel, reel_c, 0.08, 2 * hw - 0.2, "x", "Trim", segments=6)
    for k in range(6):
        a = 2 * math.pi * k / 6
        c = (0, reel_c[1] + math.cos(a) * 0.55, reel_c[2] + math.sin(a) * 0.55)
        cylinder(reel, c, 0.04, 2 * hw - 0.3, "x", "Reel", segments=5)
        for x in (-1.4, 0, 1.4):
            kit.obox(reel, (x, reel_c[1] + math.cos(a) * 0.27, reel_c[2] + math.sin(a) * 0.27),
                     ((0.02, 0, 0), (0, math.cos(a) * 0.28, math.sin(a) * 0.28), (0, -math.sin(a) * 0.02,
                                                                                   math.cos(a) * 0.02)), "Reel")
    for (left, right), y, r, track, w in ((("Wheel_FL", "Wheel_FR"), yf, rf, 2.9, 0.55),
                                          (("Wheel_RL", "Wheel_RR"), wb / 2, rr, 2.5, 0.35)):
        wheel(m, left, (track / 2, y, r), r, 1, width=w, segments=14, studs=6)
        wheel(m, right, (-track / 2, y, r), r, -1, width=w, segments=14, studs=6)
    m.info["reel"] = {"node": "Reel", "axis": "x"}
    m.info["steers"] = "rear"
    return m


def crop():
    m = kit.Model("crop", "prop", overrides={"Straw": ("#e8c25a", 0.0, 0.85, None),
                                              "Grain": ("#d79a2b", 0.0, 0.8, None),
                                              "Twine": ("#8a5a2b", 0.0, 0.9, None)})
    p = m.part("Sheaf")
    cylinder(p, (0, 0, 0.3), 0.22, 0.6, "z", "Straw", segments=8, radius2=0.12)
    cylinder(p, (0, 0, 0.72), 0.12, 0.24, "z", "Straw", segments=8, radius2=0.2)
    cylinder(p, (0, 0, 0.57), 0.135, 0.07, "z", "Twine", segments=8)
    for k in range(9):
        a = 2 * math.pi * k / 9
        r = 0.1 if k % 2 else 0.16
        kit.uvsphere(p, (math.cos(a) * r, math.sin(a) * r, 0.9 + 0.04 * (k % 3)), 0.05, "Grain", segments=5, rings=3,
                     scale=(1, 1, 2.2))
    return m


def MODELS():
    return [(f.__name__, f) for f in (truck, cargo_box, tractor, harvester, crop)]
