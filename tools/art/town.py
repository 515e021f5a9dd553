"""The town: the bus stop shelter, houses, and the small things along the pavement. In Blender's axes,
front (door side, open side) toward -Y; origins on the ground."""
import math
import random

import kit
from kit import box, cbox, cylinder, prism, sphere, text

WALL_OUT = 0.03


# ---------------------------------------------------------------------------------------------
# Helpers for buildings: openings on the four walls of a box from (-w/2, -d/2) to (w/2, d/2).

def on_wall(p, w, d, face, u, z0, z1, width, out, mat, bevel=0.0):
    """A plate on one wall: u is the offset along the wall (left to right as you face it), z0..z1 its height."""
    hw, hd = w / 2, d / 2
    if face == "front":
        box(p, (u - width / 2, -hd - out, z0), (u + width / 2, -hd, z1), mat, bevel)
    elif face == "back":
        box(p, (-u - width / 2, hd, z0), (-u + width / 2, hd + out, z1), mat, bevel)
    elif face == "left":   # the +X wall, seen from outside: its left is toward the back
        box(p, (hw, -u - width / 2, z0), (hw + out, -u + width / 2, z1), mat, bevel)
    else:                  # the -X wall
        box(p, (-hw - out, u - width / 2, z0), (-hw, u + width / 2, z1), mat, bevel)


def window(p, w, d, face, u, z, width=1.1, height=1.3, frame=True):
    if frame:
        on_wall(p, w, d, face, u, z - 0.08, z + height + 0.06, width + 0.16, WALL_OUT, "Frame")
        on_wall(p, w, d, face, u, z - 0.12, z - 0.04, width + 0.3, WALL_OUT * 3, "Frame")  # sill
    on_wall(p, w, d, face, u, z, z + height, width, WALL_OUT * (1.6 if frame else 1.0), "Glass")


def door(p, w, d, face, u, width=1.0, height=2.1, step=0.15):
    on_wall(p, w, d, face, u, step, step + height + 0.1, width + 0.2, WALL_OUT, "Frame")
    on_wall(p, w, d, face, u, step, step + height, width, WALL_OUT * 1.6, "Door")
    on_wall(p, w, d, face, u, 0, step, width + 0.6, 0.45, "Plinth")


def gable_roof(p, w, d, h, rise, over=0.35, mat="RoofTile"):
    """A pitched roof with its ridge along X, and the wall triangles that fill its two gable ends."""
    hd = d / 2
    prism(p, [(-hd - over, h - 0.12), (hd + over, h - 0.12), (hd + over, h), (0, h + rise + 0.1),
              (-hd - over, h)], "x", -w / 2 - over * 0.6, w / 2 + over * 0.6, mat, bevel=0.03)
    prism(p, [(-hd, h - 0.2), (hd, h - 0.2), (0, h + rise - 0.2)], "x", -w / 2, w / 2, "Wall")


def house_small():
    m = kit.Model("house_small", "house", overrides={
        "Wall": ("#f3e1bd", 0.0, 0.9, None), "RoofTile": ("#c65a3e", 0.0, 0.8, None),
        "Door": ("#3c72b0", 0.0, 0.6, None), "Glass": ("#8cb4d4", 0.2, 0.15, None)})
    p = m.part("House")
    w, d, h = 7.0, 6.4, 3.4
    box(p, (-w / 2, -d / 2, 0), (w / 2, d / 2, h), "Wall")
    box(p, (-w / 2 - 0.05, -d / 2 - 0.05, 0), (w / 2 + 0.05, d / 2 + 0.05, 0.35), "Plinth")
    gable_roof(p, w, d, h, 2.6)
    door(p, w, d, "front", -1.2)
    window(p, w, d, "front", 1.6, 1.0, 1.4, 1.3)
    for face in ("left", "right"):
        window(p, w, d, face, 0, 1.0, 1.2, 1.2)
        window(p, w, d, face, 0, 3.7, 0.8, 0.8)
    window(p, w, d, "back", -1.5, 1.0)
    window(p, w, d, "back", 1.5, 1.0)
    box(p, (1.6, 0.6, h + 1.2), (2.3, 1.3, h + 3.0), "Brick", bevel=0.03)  # chimney
    box(p, (-0.6, -d / 2 - 1.2, 0), (0.6, -d / 2 - 0.05, 0.05), "Path")
    m.info["footprint"] = [8.0, 8.0]
    return m


def house_terrace():
    walls = ["#e8bf9b", "#b7d3bf", "#c7d5ea"]
    doors = ["#2f6e4a", "#b83b3b", "#e0a526"]
    m = kit.Model("house_terrace", "house", overrides={
        "RoofTile": ("#5d6470", 0.0, 0.8, None), "Glass": ("#8cb4d4", 0.2, 0.15, None)})
    p = m.part("Terrace")
    unit, d, h = 6.0, 8.6, 5.8
    w = unit * 3
    for i in range(3):
        x0 = -w / 2 + i * unit
        wall = "Wall%d" % i
        m.mats.overrides[wall] = (walls[i], 0.0, 0.9, None)
        m.mats.overrides["Door%d" % i] = (doors[i], 0.0, 0.6, None)
        box(p, (x0, -d / 2, 0), (x0 + unit, d / 2, h), wall)
        cx = x0 + unit / 2
        on_wall(p, w, d, "front", cx - 1.4, 0.15, 2.45, 1.2, WALL_OUT, "Frame")
        on_wall(p, w, d, "front", cx - 1.4, 0.15, 2.35, 1.0, WALL_OUT * 1.6, "Door%d" % i)
        window(p, w, d, "front", cx + 1.1, 0.9, 1.6, 1.4)
        for u in (cx - 1.4, cx + 1.3):
            window(p, w, d, "front", u, 3.4, 1.1, 1.3)
            window(p, w, d, "back", -u, 1.0, 1.1, 1.3, frame=False)
            window(p, w, d, "back", -u, 3.4, 1.1, 1.3, frame=False)
        box(p, (x0 + unit - 0.45, -0.4, h + 1.6), (x0 + unit + 0.45 if i < 2 else x0 + unit - 0.05, 0.4, h + 3.1),
            "Brick")
    box(p, (-w / 2 - 0.05, -d / 2 - 0.05, 0), (w / 2 + 0.05, d / 2 + 0.05, 0.3), "Plinth")
    gable_roof(p, w, d, h, 2.4, over=0.3)
    m.mats.overrides["Wall"] = (walls[1], 0.0, 0.9, None)
    m.info["footprint"] = [18.0, 10.0]
    return m


def shop():
    m = kit.Model("shop", "house", overrides={
        "Wall": ("#e6dccb", 0.0, 0.9, None), "Glass": ("#9cc6e0", 0.2, 0.1, None),
        "Door": ("#2f5f8a", 0.0, 0.6, None), "Awning": ("#d8413a", 0.0, 0.7, None),
        "Awning2": ("#f7f3ea", 0.0, 0.7, None), "ShopSign": ("#2d3f63", 0.0, 0.6, None),
        "SignLetters": ("#ffd34d", 0.0, 0.5, "#8a6a10")})
    p = m.part("Shop")
    w, d, h = 11.0, 9.0, 4.6
    box(p, (-w / 2, -d / 2, 0), (w / 2, d / 2, h), "Wall")
    box(p, (-w / 2 - 0.1, -d / 2 - 0.1, h), (w / 2 + 0.1, d / 2 + 0.1, h + 0.5), "Plinth", bevel=0.04)  # parapet
    box(p, (-w / 2 + 0.3, -d / 2 + 0.3, h + 0.3), (w / 2 - 0.3, d / 2 - 0.3, h + 0.52), "Roofing")
    # The shop front: two big windows either side of a glazed door.
    for u in (-3.0, 3.0):
        on_wall(p, w, d, "front", u, 0.35, 2.9, 4.0, WALL_OUT, "Frame")
        on_wall(p, w, d, "front", u, 0.45, 2.8, 3.8, WALL_OUT * 1.6, "Glass")
        on_wall(p, w, d, "front", u, 0.0, 0.35, 4.1, WALL_OUT * 2, "Plinth")
    on_wall(p, w, d, "front", 0, 0.0, 2.6, 1.5, WALL_OUT, "Frame")
    on_wall(p, w, d, "front", 0, 0.05, 2.5, 1.3, WALL_OUT * 1.6, "Glass")
    # A striped awning sloping out over the windows.
    n = 10
    for k in range(n):
        x0 = -w / 2 + 0.2 + k * (w - 0.4) / n
        x1 = x0 + (w - 0.4) / n
        prism(p, [(-d / 2, 3.3), (-d / 2, 3.15), (-d / 2 - 1.6, 2.7), (-d / 2 - 1.6, 2.82)], "x", x0, x1,
              "Awning" if k % 2 == 0 else "Awning2")
    cbox(p, (0, -d / 2 - 0.08, 3.95), (6.0, 0.14, 0.8), "ShopSign", bevel=0.03)
    text(p, "SHOP", (0, -d / 2 - 0.16, 3.95), "-y", 5.0, 0.55, "SignLetters")
    for u in (-3.0, 0.0, 3.0):
        window(p, w, d, "back", u, 1.2, 1.2, 1.1, frame=False)
    for face in ("left", "right"):
        window(p, w, d, face, 1.5, 1.2, 1.4, 1.1, frame=False)
    m.info["footprint"] = [12.0, 10.0]
    return m


def apartment():
    m = kit.Model("apartment", "house", overrides={
        "Wall": ("#dccbb0", 0.0, 0.9, None), "Glass": ("#86aed0", 0.2, 0.12, None),
        "Door": ("#6b4a2f", 0.0, 0.6, None), "Accent": ("#b0694a", 0.0, 0.9, None)})
    p = m.part("Apartment")
    w, d, storey, floors = 15.0, 11.0, 3.0, 4
    h = storey * floors
    box(p, (-w / 2, -d / 2, 0), (w / 2, d / 2, h), "Wall")
    box(p, (-w / 2 - 0.15, -d / 2 - 0.15, h), (w / 2 + 0.15, d / 2 + 0.15, h + 0.45), "Accent", bevel=0.04)
    box(p, (-w / 2 - 0.05, -d / 2 - 0.05, 0), (w / 2 + 0.05, d / 2 + 0.05, 0.5), "Plinth")
    cols = (-5.4, -1.8, 1.8, 5.4)
    for f in range(floors):
        z = f * storey + 0.9
        box(p, (-w / 2 - 0.02, -d / 2 - 0.04, f * storey + 2.95), (w / 2 + 0.02, -d / 2, f * storey + 3.1), "Accent")
        for i, u in enumerate(cols):
            if f == 0 and i in (1, 2):
                continue
            window(p, w, d, "front", u, z, 1.3, 1.5, frame=(f > 0))
            window(p, w, d, "back", u, z, 1.3, 1.5, frame=False)
        for u in (-2.5, 2.5):
            window(p, w, d, "left", u, z, 1.1, 1.4, frame=False)
            window(p, w, d, "right", u, z, 1.1, 1.4, frame=False)
        if f > 0:
            for u in (-3.6, 3.6):  # balconies between the window pairs
                on_wall(p, w, d, "front", u, f * storey - 0.05, f * storey + 0.12, 2.6, 1.1, "Plinth")
                on_wall(p, w, d, "front", u, f * storey + 0.12, f * storey + 1.05, 2.6, 1.1, "Glass")
                on_wall(p, w, d, "front", u, f * storey + 1.0, f * storey + 1.1, 2.7, 1.15, "Frame")
                on_wall(p, w, d, "front", u, f * storey + 0.3, f * storey + 2.4, 0.9, WALL_OUT * 1.6, "Door")
    door(p, w, d, "front", 0, 1.8, 2.3)
    on_wall(p, w, d, "front", 0, 2.7, 2.9, 3.0, 1.4, "Accent")  # canopy over the entrance
    text(p, "12", (0, -d / 2 - 0.05, 2.55), "-y", 0.5, 0.25, "Frame")
    m.info["footprint"] = [16.0, 12.0]
    return m


def office():
    m = kit.Model("office", "house", overrides={
        "Wall": ("#f2f2ef", 0.0, 0.7, None), "Glass": ("#5f93c4", 0.4, 0.08, None),
        "Accent": ("#2f8f83", 0.0, 0.7, None), "Door": ("#4a5563", 0.3, 0.5, None)})
    p = m.part("Office")
    w, d, storey, floors = 19.0, 13.0, 3.6, 3
    h = storey * floors
    box(p, (-w / 2, -d / 2, 0), (w / 2, d / 2, h + 0.6), "Wall")
    for f in range(floors):
        z0, z1 = f * storey + 0.9, f * storey + storey - 0.35
        for face, span in (("front", w), ("back", w), ("left", d), ("right", d)):
            on_wall(p, w, d, face, 0, z0, z1, span - 1.2, WALL_OUT, "Glass")
        for u in [-w / 2 + 0.6 + k * (w - 1.2) / 6 for k in range(1, 6)]:
            on_wall(p, w, d, "front", u, z0, z1, 0.16, WALL_OUT * 2, "Wall")  # mullions
    on_wall(p, w, d, "front", 0, h + 0.1, h + 0.6, w - 1.2, 0.08, "Accent")
    on_wall(p, w, d, "front", 0, 0.0, 2.6, 3.2, 0.06, "Door")
    on_wall(p, w, d, "front", 0, 2.7, 2.95, 4.5, 2.0, "Accent")  # entrance canopy
    box(p, (-3.0, -1.5, h + 0.6), (3.0, 2.5, h + 1.8), "Plinth", bevel=0.05)  # roof plant
    text(p, "OFFICE", (0, -d / 2 - 0.1, h + 0.35), "-y", 4.5, 0.4, "Wall")
    m.info["footprint"] = [20.0, 14.0]
    return m


HOUSE_PAINT = {
    "Frame": ("#fbfaf5", 0.0, 0.6, None), "Plinth": ("#8d8a85", 0.0, 0.9, None),
    "Brick": ("#a65441", 0.0, 0.9, None), "Path": ("#bdb6a8", 0.0, 0.9, None),
    "Roofing": ("#5b5f66", 0.0, 0.9, None), "Door": ("#8a4b2c", 0.0, 0.6, None),
    "Wall": ("#eeeeee", 0.0, 0.9, None), "RoofTile": ("#b5523b", 0.0, 0.8, None),
}


def painted(make):
    def build():
        model = make()
        for k, v in HOUSE_PAINT.items():
            model.mats.overrides.setdefault(k, v)
        return model
    build.__name__ = make.__name__
    return build


# ---------------------------------------------------------------------------------------------
# The bus stop shelter: open toward -Y, origin at the middle of its front edge.

def bus_stop():
    m = kit.Model("bus_stop", "shelter", overrides={
        "Glass": ("#b9d9ea", 0.3, 0.05, None), "Frame": ("#3a4452", 0.5, 0.4, None),
        "StopRed": ("#d9392c", 0.0, 0.5, "#3a0a06"), "Timetable": ("#f6f6f2", 0.0, 0.6, "#2a2a28"),
        "Seat": ("#e39a2d", 0.0, 0.6, None), "RoofPanel": ("#2f7dc2", 0.0, 0.5, None)})
    p = m.part("Shelter")
    w, d, h = 4.0, 1.6, 2.5
    for x in (-w / 2 + 0.05, w / 2 - 0.05):
        for y in (0.1, d - 0.05):
            box(p, (x - 0.05, y - 0.05, 0), (x + 0.05, y + 0.05, h), "Frame")
    prism(p, [(-0.25, h), (d + 0.15, h + 0.12), (d + 0.15, h + 0.22), (-0.25, h + 0.16)], "x", -w / 2 - 0.15,
          w / 2 + 0.15, "RoofPanel", bevel=0.02)
    box(p, (-w / 2 + 0.1, d - 0.06, 0.12), (w / 2 - 0.1, d - 0.02, h - 0.05), "Glass")
    box(p, (-w / 2 + 0.1, d - 0.08, 0.85), (w / 2 - 0.1, d - 0.0, 0.92), "Frame")  # rail across the back
    for x in (-w / 2 + 0.03, w / 2 - 0.07):
        box(p, (x, 0.6, 0.12), (x + 0.04, d - 0.1, h - 0.05), "Glass")
    # An advert panel on the right-hand end, lit.
    box(p, (-w / 2 - 0.04, 0.62, 0.5), (-w / 2 + 0.0, d - 0.15, 2.1), "Timetable")
    # The bench along the back.
    box(p, (-1.5, d - 0.5, 0.45), (1.5, d - 0.1, 0.52), "Seat", bevel=0.02)
    for x in (-1.3, 1.3):
        box(p, (x - 0.04, d - 0.4, 0), (x + 0.04, d - 0.2, 0.45), "Frame")
    # The stop's pole with its flag and timetable, just outside the left end.
    px = w / 2 + 0.5
    cylinder(p, (px, 0.2, 1.5), 0.05, 3.0, "z", "Frame", segments=8)
    cbox(p, (px, 0.2, 2.75), (0.7, 0.06, 0.5), "StopRed", bevel=0.02)
    for facing, y in (("-y", 0.165), ("+y", 0.235)):
        text(p, "BUS", (px, y, 2.75), facing, 0.55, 0.3, "SignWhite")
    cbox(p, (px, 0.2, 1.55), (0.4, 0.05, 0.55), "Timetable")
    for k in range(5):
        cbox(p, (px, 0.17, 1.72 - k * 0.08), (0.3, 0.01, 0.025), "Frame")
    return m


# ---------------------------------------------------------------------------------------------
# Props.

def tree_round():
    m = kit.Model("tree_round", "tree", overrides={"Bark": ("#7a5233", 0.0, 0.9, None),
                                                    "Leaves": ("#68b84a", 0.0, 0.85, None),
                                                    "Leaves2": ("#4f9c3c", 0.0, 0.85, None)})
    p = m.part("Tree")
    cylinder(p, (0, 0, 1.2), 0.16, 2.4, "z", "Bark", segments=6, radius2=0.1)
    sphere(p, (0, 0, 3.3), 1.5, "Leaves", subdiv=2, scale=(1.0, 1.0, 0.95))
    for k in range(2):
        a = random.uniform(0, 2 * math.pi)
        sphere(p, (math.cos(a) * 0.8, math.sin(a) * 0.8, 2.9 + random.uniform(-0.2, 0.5)), 0.95,
               "Leaves2" if k == 0 else "Leaves", subdiv=2)
    return m


def tree_pine():
    m = kit.Model("tree_pine", "tree", overrides={"Bark": ("#6d4a2e", 0.0, 0.9, None),
                                                   "Needles": ("#2f7d4f", 0.0, 0.85, None)})
    p = m.part("Tree")
    cylinder(p, (0, 0, 0.6), 0.16, 1.2, "z", "Bark", segments=6)
    for k, (z, r, hgt) in enumerate(((1.0, 1.5, 2.2), (2.3, 1.15, 1.9), (3.5, 0.8, 1.7))):
        cylinder(p, (0, 0, z + hgt / 2), r, hgt, "z", "Needles", segments=8, radius2=0.05, rotate=k * 20)
    return m


def bush():
    m = kit.Model("bush", "prop", overrides={"Leaves": ("#5fae46", 0.0, 0.85, None),
                                              "Leaves2": ("#4b9838", 0.0, 0.85, None)})
    p = m.part("Bush")
    for k, (x, y, r) in enumerate(((0, 0, 0.7), (0.55, 0.2, 0.5), (-0.5, -0.15, 0.55))):
        sphere(p, (x, y, r * 0.75), r, "Leaves" if k == 0 else "Leaves2", subdiv=2, scale=(1, 1, 0.85))
    return m


def lamp_post():
    m = kit.Model("lamp_post", "lamp", overrides={"Metal": ("#3f4a57", 0.6, 0.4, None),
                                                   "LampGlow": ("#fff3c8", 0.0, 0.3, "#ffe6a0")})
    p = m.part("Lamp")
    cylinder(p, (0, 0, 0.2), 0.14, 0.4, "z", "Metal", segments=8)
    cylinder(p, (0, 0, 2.6), 0.07, 4.8, "z", "Metal", segments=8, radius2=0.05)
    # The arm reaches toward the road in front (-Y), the head hangs from its end.
    box(p, (-0.04, -1.2, 4.9), (0.04, 0.0, 5.0), "Metal")
    box(p, (-0.2, -1.55, 4.78), (0.2, -0.9, 5.0), "Metal", bevel=0.04)
    box(p, (-0.16, -1.5, 4.74), (0.16, -0.95, 4.79), "LampGlow")
    m.info["light"] = [0.0, 4.74, 1.22]
    return m


def fence():
    m = kit.Model("fence", "prop", overrides={"Wood": ("#f4efe4", 0.0, 0.8, None)})
    p = m.part("Fence")
    for x in (-0.96, 0.96):
        box(p, (x - 0.05, -0.05, 0), (x + 0.05, 0.05, 1.1), "Wood", bevel=0.015)
    for z in (0.3, 0.8):
        box(p, (-1.0, -0.01, z), (1.0, 0.04, z + 0.1), "Wood")
    for k in range(7):
        x = -0.72 + k * 0.24
        prism(p, [(x - 0.05, 0.0), (x + 0.05, 0.0), (x + 0.05, 0.95), (x, 1.02), (x - 0.05, 0.95)], "y", -0.06, -0.01,
              "Wood")
    return m


def bench():
    m = kit.Model("bench", "prop", overrides={"Wood": ("#b9773e", 0.0, 0.8, None), "Metal": ("#2f3540", 0.5, 0.4, None)})
    p = m.part("Bench")
    for x in (-0.75, 0.75):
        box(p, (x - 0.04, -0.25, 0), (x + 0.04, -0.2, 0.42), "Metal")
        box(p, (x - 0.04, 0.15, 0), (x + 0.04, 0.2, 0.85), "Metal")
        box(p, (x - 0.04, -0.25, 0.38), (x + 0.04, 0.2, 0.42), "Metal")
    for k in range(3):
        y = -0.25 + k * 0.15
        box(p, (-0.9, y, 0.42), (0.9, y + 0.12, 0.47), "Wood", bevel=0.01)
    for z in (0.55, 0.72):
        box(p, (-0.9, 0.16, z), (0.9, 0.21, z + 0.12), "Wood", bevel=0.01)
    return m


def traffic_cone():
    m = kit.Model("traffic_cone", "prop", overrides={"ConeOrange": ("#ff6a13", 0.0, 0.6, None),
                                                      "Reflective": ("#f4f4f4", 0.0, 0.3, "#303030"),
                                                      "Rubber": ("#26282c", 0.0, 0.9, None)})
    p = m.part("Cone")
    box(p, (-0.25, -0.25, 0), (0.25, 0.25, 0.04), "Rubber", bevel=0.02)
    cylinder(p, (0, 0, 0.04 + 0.355), 0.17, 0.71, "z", "ConeOrange", segments=12, radius2=0.035)

    def r_at(z):
        return 0.17 + (0.035 - 0.17) * (z - 0.04) / 0.71

    for z0, z1 in ((0.3, 0.4), (0.5, 0.58)):
        cylinder(p, (0, 0, (z0 + z1) / 2), r_at(z0) + 0.006, z1 - z0, "z", "Reflective", segments=12,
                 radius2=r_at(z1) + 0.006)
    return m


def barrier():
    m = kit.Model("barrier", "prop", overrides={"BarrierRed": ("#d8322a", 0.0, 0.6, None),
                                                 "Reflective": ("#f4f4f4", 0.0, 0.3, "#303030"),
                                                 "Metal": ("#5b636e", 0.5, 0.4, None),
                                                 "Lamp": ("#ffae1a", 0.0, 0.3, "#ff9a00")})
    p = m.part("Barrier")
    for x in (-0.7, 0.7):
        for y0, y1 in ((-0.3, -0.02), (0.02, 0.3)):
            prism(p, [(y0, 0), (y0 + 0.06, 0), (0.03 if y0 < 0 else -0.03, 1.0), (-0.03 if y0 < 0 else 0.03, 1.0)],
                  "x", x - 0.03, x + 0.03, "Metal")
    box(p, (-0.85, -0.08, 0.7), (0.85, -0.03, 0.95), "Reflective")
    for k in range(5):
        x = -0.85 + k * 0.36
        prism(p, [(x, 0.7), (x + 0.16, 0.7), (x + 0.26, 0.95), (x + 0.1, 0.95)], "y", -0.09, -0.075, "BarrierRed")
    cylinder(p, (0.7, -0.05, 1.1), 0.07, 0.1, "y", "Lamp", segments=8)
    box(p, (0.67, -0.04, 0.95), (0.73, -0.0, 1.04), "Metal")
    return m


def hydrant():
    m = kit.Model("hydrant", "prop", overrides={"HydrantRed": ("#d62f25", 0.1, 0.5, None),
                                                 "Metal": ("#c9ced6", 0.6, 0.35, None)})
    p = m.part("Hydrant")
    cylinder(p, (0, 0, 0.04), 0.17, 0.08, "z", "HydrantRed", segments=10)
    cylinder(p, (0, 0, 0.38), 0.12, 0.6, "z", "HydrantRed", segments=10)
    cylinder(p, (0, 0, 0.7), 0.15, 0.05, "z", "HydrantRed", segments=10)
    kit.uvsphere(p, (0, 0, 0.72), 0.12, "HydrantRed", segments=10, rings=4, scale=(1, 1, 0.8))
    cylinder(p, (0, 0, 0.85), 0.03, 0.08, "z", "Metal", segments=6)
    for axis, off in (("x", (0.15, 0, 0.5)), ("x", (-0.15, 0, 0.5)), ("y", (0, -0.15, 0.45))):
        cylinder(p, off, 0.05, 0.08, axis, "Metal", segments=8)
    return m


def bin_():
    m = kit.Model("bin", "prop", overrides={"BinGreen": ("#2f7d4a", 0.2, 0.5, None),
                                             "Metal": ("#3a3f47", 0.5, 0.4, None)})
    p = m.part("Bin")
    cylinder(p, (0, 0, 0.45), 0.25, 0.8, "z", "BinGreen", segments=12, radius2=0.27)
    cylinder(p, (0, 0, 0.88), 0.29, 0.06, "z", "Metal", segments=12)
    cylinder(p, (0, 0, 0.95), 0.2, 0.08, "z", "Metal", segments=12, radius2=0.1)
    box(p, (-0.12, -0.27, 0.6), (0.12, -0.25, 0.75), "Metal")
    cylinder(p, (0, 0, 0.025), 0.22, 0.05, "z", "Metal", segments=12)
    return m


bin_.__name__ = "bin"


def MODELS():
    houses = [painted(f) for f in (house_small, house_terrace, shop, apartment, office)]
    props = [tree_round, tree_pine, bush, lamp_post, fence, bench, traffic_cone, barrier, hydrant, bin_]
    return [(f.__name__, f) for f in [bus_stop] + houses + props]
