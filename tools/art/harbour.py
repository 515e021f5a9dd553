"""The harbour: quay pieces that tile along the water, mooring bollards, a container crane that reads
from across the town, shipping containers, a shed, pallets, a moored boat and a harbour light.

The quay pieces are written in engine coordinates (x right, z forward) like the road pieces and turned
into Blender's axes at the last step; the rest in Blender's axes, front toward -Y (engine +Z)."""
import kit
import roads
from kit import box, cylinder, prism, text
from roads import B, ground, rect, wall

QUAY_TOP = 0.0          # an open quay is flush with the yard and the road
WALL_FOOT = -3.0        # the quay wall runs this far down, below any water the town lays
WATERLINE = -1.5        # where the wall's wet band starts: the water's surface belongs here
EDGE_KERB = 0.3         # the painted upstand along the edge that stops a wheel
EDGE_H = 0.15

QUAY_PAINT = {
    "Concrete": ("#bdb8ad", 0.0, 0.9, None),
    "ConcreteSeam": ("#a29d92", 0.0, 0.9, None),
    "QuayWall": ("#8c8881", 0.0, 0.9, None),
    "QuayStain": ("#4f5452", 0.0, 0.9, None),
    "QuayEdge": ("#ffcf2e", 0.0, 0.7, None),
    "Fender": ("#1f2125", 0.0, 0.9, None),
    "Bollard": ("#2a2d33", 0.3, 0.5, None),
    "BollardTop": ("#ffcf2e", 0.0, 0.6, None),
}


def bollard_at(p, x, z, h):
    """A mooring bollard standing at engine (x, z) on a surface at height h."""
    c = B((x, z), h)
    cylinder(p, (c[0], c[1], h + 0.03), 0.26, 0.06, "z", "Bollard", segments=8)
    cylinder(p, (c[0], c[1], h + 0.3), 0.15, 0.5, "z", "Bollard", segments=8, radius2=0.13)
    cylinder(p, (c[0], c[1], h + 0.6), 0.22, 0.1, "z", "Bollard", segments=8)
    cylinder(p, (c[0], c[1], h + 0.67), 0.2, 0.04, "z", "BollardTop", segments=8)


def quay_wall(p, x_edge, z0, z1, top):
    """The wall face along x = x_edge (the water toward -X), its wet band, and two rubber fenders."""
    wall(p, [(x_edge, z0), (x_edge, z1)], WATERLINE + 0.3, top, "QuayWall", (x_edge + 1, 0))
    wall(p, [(x_edge, z0), (x_edge, z1)], WALL_FOOT, WATERLINE + 0.3, "QuayStain", (x_edge + 1, 0))
    for z in (z0 + (z1 - z0) * 0.25, z0 + (z1 - z0) * 0.75):
        lo = B((x_edge - 0.25, z + 0.3), WATERLINE - 0.4)
        hi = B((x_edge - 0.01, z - 0.3), top - 0.25)
        box(p, lo, hi, "Fender")


def edge_upstand(p, x_edge, z0, z1, h):
    """The yellow upstand along the edge: its top, its road-side face and the stripe on the wall face."""
    x_in = x_edge + EDGE_KERB
    ground(p, [(x_edge, z0), (x_in, z0), (x_in, z1), (x_edge, z1)], h + EDGE_H, "QuayEdge")
    wall(p, [(x_in, z0), (x_in, z1)], h, h + EDGE_H, "QuayEdge", (x_edge, 0))
    wall(p, [(x_edge, z0), (x_edge, z1)], h - 0.1, h + EDGE_H, "QuayEdge", (x_in + 1, 0))


def road_quay():
    """A straight road along the water: the centre's carriageway and its +X pavement, and on the -X side a
    quay walk at pavement height ending in the quay wall, the water beyond engine x = -7.5."""
    m = kit.Model("road_quay", "road", overrides=QUAY_PAINT)
    p = m.part("Road")
    rect(p, -roads.LANE, -5, roads.LANE, 5, "Asphalt", h=0.0)
    roads.straight_sides(p, -5, 5, sides=(1,))
    roads.seams(p, roads.LANE, roads.HALF, (-2.5, 0, 2.5))
    for s in (1, -1):
        rect(p, s * roads.EDGE_LINE - 0.075, -5, s * roads.EDGE_LINE + 0.075, 5, "LineWhite")
    for z0 in (-4, 1):
        rect(p, -0.075, z0, 0.075, z0 + 3, "LineWhite")
    # The quay walk: the kerb, then concrete slabs out to the edge.
    x_edge = -roads.HALF
    kerb = [(-roads.LANE, -5), (-roads.LANE, 5)]
    wall(p, kerb, 0.0, roads.TOP, "Kerb", (-roads.HALF + 1, 0))  # facing the road
    stone = -roads.LANE - roads.KERB
    ground(p, [(-roads.LANE, -5), (-roads.LANE, 5), (stone, 5), (stone, -5)], roads.TOP, "Kerb")
    ground(p, [(stone, -5), (stone, 5), (x_edge + EDGE_KERB, 5), (x_edge + EDGE_KERB, -5)], roads.TOP, "Concrete")
    for z in (-2.5, 0.0, 2.5):
        rect(p, x_edge + EDGE_KERB, z - 0.025, stone, z + 0.025, "ConcreteSeam", h=roads.TOP + 0.003)
    edge_upstand(p, x_edge, -5, 5, roads.TOP)
    quay_wall(p, x_edge, -5, 5, roads.TOP)
    for z in (-2.5, 2.5):
        bollard_at(p, x_edge + 0.75, z, roads.TOP)
    m.info.update(size=[15.0, 10.0], connects=["-Z", "+Z"], water_side="-X", edge=x_edge, waterline=WATERLINE)
    return m


def quay_edge():
    """The edge of an open quay or container yard, 4 m across X and 10 m along Z, flush with the ground
    (the yard's surface is laid by the town): the concrete strip, the yellow upstand, two bollards and the
    wall, the water beyond engine x = -2."""
    m = kit.Model("quay_edge", "road", overrides=QUAY_PAINT)
    p = m.part("Quay")
    x_edge, x_back = -2.0, 2.0
    ground(p, [(x_edge + EDGE_KERB, -5), (x_back, -5), (x_back, 5), (x_edge + EDGE_KERB, 5)], QUAY_TOP + 0.002,
           "Concrete")
    for z in (-2.5, 0.0, 2.5):
        rect(p, x_edge + EDGE_KERB, z - 0.025, x_back, z + 0.025, "ConcreteSeam", h=QUAY_TOP + 0.005)
    # Hazard paint inside the edge, where a driver should not stop.
    rect(p, x_edge + 1.4, -5, x_edge + 1.55, 5, "QuayEdge", h=QUAY_TOP + 0.005)
    edge_upstand(p, x_edge, -5, 5, QUAY_TOP)
    quay_wall(p, x_edge, -5, 5, QUAY_TOP)
    for z in (-2.5, 2.5):
        bollard_at(p, x_edge + 0.8, z, QUAY_TOP)
    m.info.update(size=[4.0, 10.0], connects=["-Z", "+Z"], water_side="-X", edge=x_edge, waterline=WATERLINE)
    return m


def bollard():
    m = kit.Model("bollard", "prop", overrides=QUAY_PAINT)
    p = m.part("Bollard")
    bollard_at(p, 0, 0, 0.0)
    return m


# ---------------------------------------------------------------------------------------------
# The container crane: a portal on four legs straddling the quay and its road (which runs under it along
# X), its boom reaching out over the water toward -Y (engine +Z). Big and orange so that it marks the
# harbour from anywhere in the town.

def harbour_crane():
    m = kit.Model("harbour_crane", "landmark", overrides={
        "CranePaint": ("#ee6a24", 0.1, 0.5, None), "CraneWhite": ("#f2f0ea", 0.0, 0.6, None),
        "Trim": ("#2b2f36", 0.0, 0.6, None), "Glass": ("#22323f", 0.3, 0.08, None),
        "WarnLight": ("#e0241a", 0.0, 0.3, "#c01508"), "LampGlow": ("#fff3c8", 0.0, 0.3, "#ffe6a0"),
        "Cable": ("#3a3f47", 0.5, 0.4, None)})
    p = m.part("Crane")
    gx, gy = 6.0, 6.0           # half the leg spacing along the quay (x) and across it (y)
    leg_top = 22.0
    boom_z = 25.0
    for x in (-gx, gx):
        for y in (-gy, gy):
            box(p, (x - 0.55, y - 0.55, 1.2), (x + 0.55, y + 0.55, leg_top), "CranePaint")
            box(p, (x - 0.7, y - 1.4, 0.0), (x + 0.7, y + 1.4, 1.2), "Trim")  # the bogie on its rail
        # Portal beams across the quay and the bracing between the legs.
        box(p, (x - 0.6, -gy - 0.6, leg_top - 1.4), (x + 0.6, gy + 0.6, leg_top), "CranePaint")
        kit.bar(p, (x, -gy, 8.0), (x, gy, leg_top - 1.4), 0.5, "CranePaint")
        box(p, (x - 0.4, -gy, 7.4), (x + 0.4, gy, 8.2), "CranePaint")
    for y in (-gy, gy):
        box(p, (-gx - 0.6, y - 0.6, leg_top - 1.0), (gx + 0.6, y + 0.6, leg_top + 0.2), "CranePaint")
    # The boom: two girders from the back reach (+Y) to the tip over the water (-Y).
    back, tip = 15.0, -30.0
    for x in (-2.6, 2.6):
        box(p, (x - 0.5, tip, boom_z - 0.9), (x + 0.5, back, boom_z + 0.9), "CranePaint")
    for y in (tip + 1.0, -gy, gy, back - 1.0):
        box(p, (-2.6, y - 0.3, boom_z + 0.3), (2.6, y + 0.3, boom_z + 0.8), "CranePaint")
    for x in (-gx, gx):  # the boom rests on the portal
        box(p, (x * 0.45 - 0.5, -gy - 0.5, leg_top), (x * 0.45 + 0.5, -gy + 0.5, boom_z - 0.9), "CranePaint")
        box(p, (x * 0.45 - 0.5, gy - 0.5, leg_top), (x * 0.45 + 0.5, gy + 0.5, boom_z - 0.9), "CranePaint")
    # The A-frame above the portal and the ties that hold the boom up.
    apex = (0.0, 1.0, 38.0)
    for x in (-2.6, 2.6):
        kit.bar(p, (x, -gy, boom_z + 0.9), (x * 0.4, apex[1], apex[2]), 0.8, "CranePaint")
        kit.bar(p, (x, gy, boom_z + 0.9), (x * 0.4, apex[1], apex[2]), 0.8, "CranePaint")
        kit.bar(p, (x * 0.4, apex[1], apex[2]), (x, tip + 1.5, boom_z + 0.9), 0.3, "CraneWhite")
        kit.bar(p, (x * 0.4, apex[1], apex[2]), (x, tip * 0.45, boom_z + 0.9), 0.3, "CraneWhite")
        kit.bar(p, (x * 0.4, apex[1], apex[2]), (x, back - 1.0, boom_z + 0.9), 0.3, "CraneWhite")
    box(p, (-1.4, apex[1] - 0.5, apex[2] - 0.6), (1.4, apex[1] + 0.5, apex[2] + 0.4), "CranePaint")
    cylinder(p, (0, apex[1], apex[2] + 0.7), 0.25, 0.5, "z", "WarnLight", segments=6)
    # The machinery house on the back reach, and the trolley with the driver's cab under the boom.
    box(p, (-3.2, 8.0, boom_z + 0.8), (3.2, 14.5, boom_z + 5.0), "CraneWhite")
    box(p, (-3.3, 7.9, boom_z + 4.8), (3.3, 14.6, boom_z + 5.2), "Trim")
    text(p, "PORT", (0, 7.88, boom_z + 2.9), "-y", 5.0, 1.8, "CranePaint")
    ty = -16.0
    box(p, (-2.4, ty - 2.0, boom_z - 1.6), (2.4, ty + 2.0, boom_z - 0.9), "Trim")
    box(p, (-2.3, ty - 1.6, boom_z - 4.2), (-0.3, ty + 0.6, boom_z - 1.6), "CraneWhite")
    box(p, (-2.35, ty - 1.65, boom_z - 3.6), (-0.25, ty - 1.0, boom_z - 2.0), "Glass")
    # The hoist ropes and the spreader hanging over the quay edge.
    sz = 13.0
    for x in (-1.0, 1.0):
        box(p, (x - 0.06, ty - 0.06, sz + 0.4), (x + 0.06, ty + 0.06, boom_z - 1.6), "Cable")
    box(p, (-3.0, ty - 1.2, sz), (3.0, ty + 1.2, sz + 0.5), "Trim")
    box(p, (-0.9, ty - 0.4, sz + 0.5), (0.9, ty + 0.4, sz + 1.0), "CranePaint")
    # Floodlights under the boom, lit at night.
    for y in (-8.0, -24.0):
        box(p, (-1.2, y - 0.35, boom_z - 1.15), (1.2, y + 0.35, boom_z - 0.9), "LampGlow")
    # Road and quay pass under it along X: between the legs across the quay, and under the sills.
    m.info.update(footprint=[14.0, 14.0], portal={"clear_width": round(2 * gy - 1.1, 3), "clear_height": 7.4})
    return m


# ---------------------------------------------------------------------------------------------
# Containers: ISO boxes with ribbed sides, the doors at the back (+Y, engine -Z). Their paint is the
# material Livery, which the town sets per container.

def container_model(name, length, ribs, colour):
    m = kit.Model(name, "container", overrides={"Livery": (colour, 0.2, 0.55, None),
                                                 "Metal": ("#7d848d", 0.5, 0.45, None),
                                                 "Frame": ("#2f3238", 0.3, 0.6, None),
                                                 "ContainerMark": ("#f2f2ee", 0.0, 0.6, None)})
    p = m.part("Container")
    w, h, hl = 2.44, 2.59, length / 2
    t = 0.12  # corner posts and rails
    box(p, (-w / 2 + 0.03, -hl + 0.03, 0.1), (w / 2 - 0.03, hl - 0.03, h - 0.06), "Livery")
    for x in (-w / 2, w / 2 - t):
        for y in (-hl, hl - t):
            box(p, (x, y, 0), (x + t, y + t, h), "Frame")
        box(p, (x, -hl + t, 0.0), (x + t, hl - t, 0.16), "Frame")
        box(p, (x + 0.01, -hl + t, h - 0.1), (x + t - 0.01, hl - t, h), "Livery")
    for y in (-hl, hl - t):
        box(p, (-w / 2 + t, y, h - 0.14), (w / 2 - t, y + t, h), "Livery")
    # Ribs on the long sides, standing out a little so the sun picks them out.
    pitch = (length - 2 * t - 0.3) / ribs
    for side in (1, -1):
        for k in range(ribs):
            y0 = -hl + t + 0.15 + k * pitch + pitch * 0.25
            kit.rib(p, (side * (w / 2 - 0.03), y0, 0.18), (0, pitch * 0.5, 0), (0, 0, h - 0.3), (side * 0.025, 0, 0),
                    "Livery")
    # The doors at the back: the split between the leaves, four locking bars and a mark.
    y_back = hl - 0.03
    kit.rib(p, (-0.02, y_back, 0.2), (0.04, 0, 0), (0, 0, h - 0.35), (0, 0.02, 0), "Frame")
    for x in (-0.85, -0.35, 0.35, 0.85):
        kit.rib(p, (x - 0.025, y_back, 0.25), (0.05, 0, 0), (0, 0, h - 0.45), (0, 0.05, 0), "Metal")
    kit.flat_facing(p, [(-1.1, y_back + 0.01, 1.9), (-0.45, y_back + 0.01, 1.9), (-0.45, y_back + 0.01, 2.25),
                        (-1.1, y_back + 0.01, 2.25)], (0, 1, 0), "ContainerMark")
    # The front end's ribs, so a stack seen end-on is not a flat panel.
    for x in (-0.6, 0.0, 0.6):
        kit.rib(p, (x - 0.15, -hl + 0.03, 0.2), (0.3, 0, 0), (0, 0, h - 0.35), (0, -0.03, 0), "Livery")
    m.info.update(size=[w, h, length])
    return m


def container():
    return container_model("container", 6.06, 8, "#c8442f")


def container_long():
    return container_model("container_long", 12.19, 14, "#2f6fb0")


# ---------------------------------------------------------------------------------------------
# The harbour shed: a long clad warehouse with two roller doors on its front (-Y, engine +Z).

def warehouse():
    m = kit.Model("warehouse", "house", overrides={
        "Cladding": ("#8fb3cf", 0.1, 0.6, None), "Plinth": ("#a9a59d", 0.0, 0.9, None),
        "RoofSheet": ("#5d646e", 0.2, 0.6, None), "RollerDoor": ("#d9dde2", 0.3, 0.5, None),
        "DoorSlat": ("#b6bcc4", 0.3, 0.5, None), "Frame": ("#f4f3ee", 0.0, 0.6, None),
        "Glass": ("#9cc6e0", 0.2, 0.1, None), "Door": ("#2f5f8a", 0.0, 0.6, None),
        "ShedSign": ("#1f4f86", 0.0, 0.6, None), "SignWhite": ("#ffffff", 0.0, 0.5, "#3a3a3a")})
    p = m.part("Shed")
    w, d, h, rise = 30.0, 20.0, 8.0, 2.2
    box(p, (-w / 2, -d / 2, 0), (w / 2, d / 2, h), "Cladding")
    box(p, (-w / 2 - 0.05, -d / 2 - 0.05, 0), (w / 2 + 0.05, d / 2 + 0.05, 1.2), "Plinth")
    # A shallow pitched roof, its ridge along X, and the gable ends filled.
    over = 0.4
    prism(p, [(-d / 2 - over, h - 0.1), (d / 2 + over, h - 0.1), (d / 2 + over, h + 0.1), (0, h + rise + 0.15),
              (-d / 2 - over, h + 0.1)], "x", -w / 2 - over, w / 2 + over, "RoofSheet")
    prism(p, [(-d / 2, h - 0.2), (d / 2, h - 0.2), (0, h + rise - 0.1)], "x", -w / 2, w / 2, "Cladding")
    # Pilasters every 5 m along the long walls break the cladding up.
    for k in range(7):
        x = -w / 2 + k * 5.0
        for y, y2 in ((-d / 2 - 0.12, -d / 2), (d / 2, d / 2 + 0.12)):
            box(p, (x - 0.2, y, 1.2), (x + 0.2, y2, h), "Frame")
    # Two roller doors, a door for people, and a band of high windows.
    for u in (-7.5, 7.5):
        box(p, (u - 2.9, -d / 2 - 0.1, 0), (u + 2.9, -d / 2, 5.9), "Frame")
        box(p, (u - 2.6, -d / 2 - 0.14, 0), (u + 2.6, -d / 2 - 0.05, 5.6), "RollerDoor")
        for z in (1.2, 2.4, 3.6, 4.8):
            box(p, (u - 2.6, -d / 2 - 0.16, z), (u + 2.6, -d / 2 - 0.12, z + 0.08), "DoorSlat")
    box(p, (-0.6, -d / 2 - 0.08, 0), (0.6, -d / 2, 2.2), "Door")
    for y0, y1 in ((-d / 2 - 0.04, -d / 2), (d / 2, d / 2 + 0.04)):
        for x0, x1 in ((-w / 2 + 0.6, -2.6), (2.6, w / 2 - 0.6)):
            box(p, (x0, y0, 6.4), (x1, y1, 7.4), "Glass")
    box(p, (-2.4, -d / 2 - 0.2, 6.0), (2.4, -d / 2, 7.6), "ShedSign")
    text(p, "SHED 3", (0, -d / 2 - 0.22, 6.8), "-y", 4.0, 1.0, "SignWhite")
    for face_x, sgn in ((w / 2, 1), (-w / 2, -1)):
        box(p, (face_x if sgn > 0 else face_x - 0.04, -6.0, 6.4), (face_x + 0.04 if sgn > 0 else face_x, 6.0, 7.4),
            "Glass")
    m.info["footprint"] = [32.0, 22.0]
    return m


# ---------------------------------------------------------------------------------------------
# Pallets: two on the ground, one with a wrapped load, one with three empty pallets stacked on it.

def pallet(p, cx, cy, z):
    box(p, (cx - 0.6, cy - 0.5, z + 0.1), (cx + 0.6, cy + 0.5, z + 0.145), "Wood")
    for y in (-0.45, 0.0, 0.45):
        box(p, (cx - 0.6, cy + y - 0.05, z), (cx + 0.6, cy + y + 0.05, z + 0.1), "WoodDark")


def pallet_stack():
    m = kit.Model("pallet_stack", "prop", overrides={
        "Wood": ("#d2a46a", 0.0, 0.85, None), "WoodDark": ("#a8794a", 0.0, 0.85, None),
        "Wrap": ("#e6e2d6", 0.0, 0.4, None), "Cardboard": ("#c39355", 0.0, 0.85, None),
        "Strap": ("#2f6fb0", 0.0, 0.6, None)})
    p = m.part("Pallets")
    pallet(p, 0.65, 0, 0.0)
    box(p, (0.1, -0.46, 0.145), (1.2, 0.46, 1.25), "Cardboard")
    box(p, (0.08, -0.48, 0.55), (1.22, 0.48, 1.05), "Wrap")
    box(p, (0.6, -0.49, 0.145), (0.7, 0.49, 1.26), "Strap")
    for k in range(4):
        pallet(p, -0.65, 0, k * 0.145)
    return m


# ---------------------------------------------------------------------------------------------
# A small fishing boat moored at the quay: origin at the waterline, midships; bow toward -Y (engine +Z).

def hull(p, stations):
    """A hull lofted through cross-sections: each station is (y, half-width at the deck, deck height,
    half-width at the waterline, keel depth). Bands between heights take the hull's three paints."""
    rows = []
    for y, wd, zd, ww, zk in stations:
        rows.append([(wd, y, zd), (wd * 0.98, y, zd - 0.25), (ww, y, 0.0), (ww * 0.55, y, zk * 0.7), (0.0, y, zk)])
    bands = ("HullTrim", "Hull", "Antifouling", "Antifouling")
    for side in (1, -1):
        for i in range(len(rows) - 1):
            a, b = rows[i], rows[i + 1]
            for j, mat in enumerate(bands):
                q = [(side * a[j][0], a[j][1], a[j][2]), (side * b[j][0], b[j][1], b[j][2]),
                     (side * b[j + 1][0], b[j + 1][1], b[j + 1][2]), (side * a[j + 1][0], a[j + 1][1], a[j + 1][2])]
                pts = [v for k, v in enumerate(q) if (kit.Vector(v) - kit.Vector(q[k - 1])).length > 1e-4]
                if len(pts) >= 3:
                    kit.flat_facing(p, pts, (side, 0, 0), mat)
    # The transom at the stern and the deck.
    stern = rows[-1]
    outline = [(s * v[0], v[1], v[2]) for s, v in [(1, x) for x in stern] + [(-1, x) for x in reversed(stern)]]
    outline = [v for k, v in enumerate(outline) if k == 0 or (kit.Vector(v) - kit.Vector(outline[k - 1])).length > 1e-4]
    kit.flat_facing(p, outline, (0, 1, 0), "Hull")
    deck = [(r[0][0], r[0][1], r[0][2] - 0.15) for r in rows] + [(-r[0][0], r[0][1], r[0][2] - 0.15)
                                                                for r in reversed(rows)]
    deck = [v for k, v in enumerate(deck) if k == 0 or (kit.Vector(v) - kit.Vector(deck[k - 1])).length > 1e-4]
    kit.flat_facing(p, deck, (0, 0, 1), "Deck")


def boat():
    m = kit.Model("boat", "boat", overrides={
        "Hull": ("#2c5a8c", 0.1, 0.5, None), "HullTrim": ("#f2f2ee", 0.0, 0.5, None),
        "Antifouling": ("#b8342a", 0.0, 0.7, None), "Deck": ("#b58a5a", 0.0, 0.8, None),
        "Cabin": ("#f4f3ee", 0.0, 0.6, None), "Glass": ("#22323f", 0.3, 0.08, None),
        "Trim": ("#2b2f36", 0.0, 0.6, None), "Fender": ("#e8742b", 0.0, 0.7, None)})
    p = m.part("Boat")
    # y (bow at -Y), half-width at the deck, deck height, half-width at the waterline, keel depth.
    stations = [(-4.1, 0.0, 1.55, 0.0, -0.2), (-3.4, 0.75, 1.45, 0.35, -0.6), (-2.2, 1.25, 1.3, 0.95, -0.8),
                (-0.5, 1.4, 1.2, 1.2, -0.85), (1.5, 1.38, 1.2, 1.15, -0.8), (3.2, 1.25, 1.25, 1.0, -0.6),
                (3.9, 1.15, 1.3, 0.9, -0.4)]
    hull(p, stations)
    # The wheelhouse, aft of midships, with its windows; a mast and a boom.
    box(p, (-0.9, 0.3, 1.05), (0.9, 2.4, 2.9), "Cabin", bevel=0.05)
    box(p, (-1.0, 0.2, 2.9), (1.0, 2.5, 3.05), "Trim")
    box(p, (-0.8, 0.28, 2.0), (0.8, 0.31, 2.6), "Glass")
    for x in (-0.91, 0.88):
        box(p, (x, 0.6, 2.0), (x + 0.03, 1.8, 2.6), "Glass")
    cylinder(p, (0, 1.4, 4.3), 0.06, 2.6, "z", "Trim", segments=6)
    box(p, (-0.05, -1.8, 3.1), (0.05, 1.4, 3.2), "Trim")
    for y in (-1.5, 0.5, 2.5):
        cylinder(p, (1.42, y, 0.7), 0.13, 0.5, "z", "Fender", segments=6)
    return m


# ---------------------------------------------------------------------------------------------
# The harbour light at the end of the pier: a banded tower, a gallery and a lantern lit at night.

def lighthouse():
    m = kit.Model("lighthouse", "landmark", overrides={
        "TowerWhite": ("#f4f3ee", 0.0, 0.6, None), "TowerRed": ("#d6352b", 0.0, 0.6, None),
        "Plinth": ("#8d8a85", 0.0, 0.9, None), "Trim": ("#2b2f36", 0.3, 0.5, None),
        "Glass": ("#bfe3f2", 0.3, 0.05, None), "LampGlow": ("#fff3c8", 0.0, 0.3, "#ffe6a0"),
        "Door": ("#2f5f8a", 0.0, 0.6, None)})
    p = m.part("Light")
    cylinder(p, (0, 0, 0.4), 3.0, 0.8, "z", "Plinth", segments=12)
    r0, r1, top = 2.0, 1.3, 12.0
    bands = 5
    for k in range(bands):
        z0 = 0.8 + (top - 0.8) * k / bands
        z1 = 0.8 + (top - 0.8) * (k + 1) / bands
        ra = r0 + (r1 - r0) * k / bands
        rb = r0 + (r1 - r0) * (k + 1) / bands
        cylinder(p, (0, 0, (z0 + z1) / 2), ra, z1 - z0, "z", "TowerRed" if k % 2 == 0 else "TowerWhite",
                 segments=12, radius2=rb)
    box(p, (-0.45, -r0 - 0.04, 0.8), (0.45, -r0 + 0.3, 2.9), "Door")
    for z in (5.0, 8.4):
        box(p, (-0.25, -1.8 + (z - 5.0) * 0.06, z), (0.25, -1.5, z + 0.9), "Glass")
    cylinder(p, (0, 0, top + 0.15), 1.9, 0.3, "z", "Trim", segments=12)
    cylinder(p, (0, 0, top + 1.35), 0.95, 2.1, "z", "Glass", segments=8)
    cylinder(p, (0, 0, top + 1.35), 0.55, 1.2, "z", "LampGlow", segments=8)
    cylinder(p, (0, 0, top + 2.55), 1.15, 0.3, "z", "Trim", segments=8)
    cylinder(p, (0, 0, top + 3.2), 1.05, 1.0, "z", "TowerRed", segments=8, radius2=0.15)
    # The gallery rail: a thin ring at waist height on the walkway.
    kit.ring(p, (0, 0, top + 1.0), 1.9, 1.84, 0.08, "Trim", segments=12)
    m.info["light"] = [0.0, round(top + 1.35, 3), 0.0]
    m.info["footprint"] = [6.0, 6.0]
    return m


def MODELS():
    return [(f.__name__, f) for f in (road_quay, quay_edge, bollard, harbour_crane, container, container_long,
                                      warehouse, pallet_stack, boat, lighthouse)]
