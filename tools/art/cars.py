"""Traffic cars: a lower body profile with its wheel arches and a cabin on top, both extruded across the
width and bevelled, with glass on the cabin's faces. Blender's axes: front toward -Y, right at -X."""
import math

import kit
from coaches import segment_panel, wheel
from kit import box, cbox, slab

CARS = [
    dict(name="car_hatch", length=4.0, width=1.76, height=1.5, wheelbase=2.5, front_overhang=0.75, wheel=0.31,
         livery="#ff5a4e", belt=0.92, hood=0.95, cabin=((0.0, 0.0), (0.55, 0.0), (2.5, 0.12), (3.05, 0.35))),
    dict(name="car_sedan", length=4.6, width=1.8, height=1.45, wheelbase=2.75, front_overhang=0.9, wheel=0.32,
         livery="#3d7be0", belt=0.9, hood=1.25, cabin=((0.0, 0.0), (0.65, 0.0), (2.25, 0.0), (2.75, 0.55)),
         boot=0.95),
    dict(name="car_van", length=5.0, width=1.95, height=2.1, wheelbase=3.1, front_overhang=0.85, wheel=0.34,
         livery="#f5c242", belt=1.0, hood=0.75, cabin=((0.0, 0.0), (0.65, 0.0), (4.25, 0.0), (4.25, 0.0)),
         van=True),
]


def build(c):
    model = kit.Model(c["name"], "car", overrides={"Livery": (c["livery"], 0.2, 0.35, None)})
    L, W, H, wb, fo, r = c["length"], c["width"], c["height"], c["wheelbase"], c["front_overhang"], c["wheel"]
    hw = W / 2
    yf = -wb / 2 - fo
    yr = yf + L
    belt = c["belt"]
    fl = 0.28
    body = model.part("Body")
    arch = r + 0.06
    drop = math.degrees(math.asin(max(-1.0, (fl - r) / arch)))
    lower = [(yf + 0.05, belt - 0.15), (yf + 0.12, belt), (yf + c["hood"], belt + 0.08)]
    if c.get("boot"):
        lower += [(yr - c["boot"], belt + 0.08), (yr - 0.05, belt + 0.02)]
    else:
        lower += [(yr - 0.05, belt + 0.05)]
    lower += [(yr, belt - 0.15), (yr, fl + 0.08), (yr - 0.1, fl)]
    for ya in (wb / 2, -wb / 2):
        lower += kit.arc(ya, r, arch, drop, 180 - drop, 8)
    lower += [(yf + 0.1, fl), (yf, fl + 0.1)]
    kit.prism(body, lower, "x", -hw, hw, "Livery", bevel=0.09, segments=2, bevel_caps_only=True)

    # The cabin: from the windscreen's foot to the top of the rear glass, a little narrower than the body.
    y0 = yf + c["hood"]
    (a, _), (b, _), (cc, _), (d, _) = c["cabin"]
    cab = [(y0 + a, belt + 0.07), (y0 + b, H), (y0 + cc, H), (y0 + d, belt + 0.07)]
    if c.get("van"):
        cab = [(y0, belt + 0.07), (y0 + 0.65, H - 0.05), (y0 + 0.8, H), (yr - 0.02, H), (yr - 0.02, belt + 0.07)]
    cw = hw - 0.08
    kit.prism(body, cab, "x", -cw, cw, "Livery", bevel=0.08, segments=2, bevel_caps_only=True)
    segment_panel(body, (cab[0], cab[1]), cw - 0.12, 0.0, 0.012, "Glass", trim=(0.06, 0.08))
    if not c.get("van"):
        rear = (cab[3], cab[2])
        (ry0, rz0), (ry1, rz1) = rear
        segment_panel(body, rear, cw - 0.14, 0.0, 0.012, "Glass", trim=(0.06, 0.08), toward=1)
    for side in (1, -1):
        x = side * cw
        if c.get("van"):
            pts = [(y0 + 0.12, belt + 0.14), (y0 + 1.45, belt + 0.14), (y0 + 1.45, H - 0.14), (y0 + 0.78, H - 0.14)]
            slab(body, pts, "x", x, side * 0.012, "Glass")
            slab(body, [(y0 + 1.6, belt + 0.14), (yr - 0.3, belt + 0.14), (yr - 0.3, H - 0.14), (y0 + 1.6, H - 0.14)],
                 "x", x, side * 0.01, "Trim" if side > 0 else "Livery")
            if side < 0:  # the sliding door's seam on the kerb side
                slab(body, [(y0 + 1.55, fl + 0.1), (y0 + 1.6, fl + 0.1), (y0 + 1.6, H - 0.1), (y0 + 1.55, H - 0.1)],
                     "x", -hw, -0.01, "Trim")
            continue
        inset = 0.1
        top = H - 0.1
        bot = belt + 0.14
        ya, yb, yc, yd = cab[0][0], cab[1][0], cab[2][0], cab[3][0]

        def at(z, p, q):
            return p + (q - p) * (z - (belt + 0.07)) / (H - (belt + 0.07))
        pts = [(at(bot, ya, yb) + inset, bot), (at(bot, yd, yc) - inset, bot), (at(top, yd, yc) - inset, top),
               (at(top, ya, yb) + inset, top)]
        slab(body, pts, "x", x, side * 0.012, "Glass")
        mid = (pts[0][0] + pts[1][0]) / 2 + 0.1
        slab(body, [(mid - 0.05, bot - 0.02), (mid + 0.05, bot - 0.02), (mid + 0.05, top + 0.02),
                    (mid - 0.05, top + 0.02)], "x", x, side * 0.022, "Trim")
    if c.get("van"):
        box(body, (-cw + 0.15, yr - 0.02, belt + 0.2), (cw - 0.15, yr + 0.01, H - 0.2), "Glass")
        box(body, (-0.01, yr, fl + 0.2), (0.01, yr + 0.02, H - 0.15), "Trim")

    # Lights, bumpers, mirrors, a plate at each end.
    zl = belt - 0.1
    for side in (1, -1):
        cbox(body, (side * (hw - 0.28), yf + 0.02, zl), (0.36, 0.06, 0.13), "HeadLight", bevel=0.02)
        cbox(body, (side * (hw - 0.06), yf + 0.06, zl), (0.07, 0.06, 0.1), "Indicator")
        cbox(body, (side * (hw - 0.2), yr - 0.01, zl + 0.05), (0.26, 0.05, 0.12), "TailLight")
        cbox(body, (side * (hw - 0.2), yr - 0.01, zl - 0.07), (0.26, 0.05, 0.07), "BrakeLight")
        cbox(body, (side * (hw + 0.06), y0 + 0.25, belt + 0.2), (0.14, 0.08, 0.12), "Livery", bevel=0.02)
    for y, yy in ((yf - 0.03, yf + 0.2), (yr - 0.2, yr + 0.03)):
        box(body, (-hw + 0.04, y, fl), (hw - 0.04, yy, fl + 0.2), "Bumper", bevel=0.04)
    for y in (yf - 0.035, yr + 0.025):
        cbox(body, (0, y, fl + 0.1), (0.5, 0.02, 0.12), "Plate")
    box(body, (-hw + 0.1, yf + 0.01, fl + 0.24), (hw - 0.1, yf + 0.03, zl - 0.1), "Trim")  # grille band
    track = W - 0.3
    for name, side, ya in (("Wheel_FL", 1, -wb / 2), ("Wheel_FR", -1, -wb / 2), ("Wheel_RL", 1, wb / 2),
                           ("Wheel_RR", -1, wb / 2)):
        wheel(model, name, (side * track / 2, ya, r), r, side, width=0.22, segments=12, studs=4)
    model.mats.overrides["Plate"] = ("#f4f1e6", 0.0, 0.6, None)
    model.info["body"] = {"length": L, "width": W, "height": H, "centre": [0.0, round(H / 2, 3), round(-(yf + yr) / 2, 3)]}
    return model


def MODELS():
    return [(c["name"], (lambda c=c: build(c))) for c in CARS]
