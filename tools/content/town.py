"""The town: the environment template (data/content/environment.json). Roads on a grid of 4-way
junctions, built from the road pieces of data/models (they tile: a junction is 15 x 15 m, a straight
or a zebra crossing 15 x 10 m, a dead end 15 x 15 m), with lane markings, kerbs and pavements; blocks
of houses of varied size set back from the kerb, trees, lamps, fences and benches; a lake; the bus
depot and the terminus where the levels' bays are; traffic and people on their paths.

Section index: the grid; looks (models or their stand-ins); roads; blocks; the lake, the depot and
the terminus; traffic and people; the environment.

The road geometry here (lines, lanes, turns) is also what levels.py builds its routes from."""

import math
import random

from common import comp, obj, shape

# ---------------------------------------------------------------------------------------------
# The grid. Junction centres on every pair of LINES; past the outer junctions each road runs on to
# a dead end (its turning circle is where traffic turns round). +X is east, +Z north.

SPACING = 95.0                                # junction to junction: a junction and 8 straights
LINES = [-190.0, -95.0, 0.0, 95.0, 190.0]
END = 225.0                                   # the dead ends' centres, beyond the outer junctions
JUNCTION_HALF = 7.5
PIECE = 10.0                                  # a straight piece's length
LANE = 2.25                                   # a lane's middle, from the centre line
KERB = 4.5                                    # the kerb line, from the centre line
PAVEMENT = 7.5                                # the pavement's outer edge
KERB_HEIGHT = 0.15
GROUND = 560.0

ASPHALT = [0.22, 0.22, 0.24]
PAVING = [0.62, 0.6, 0.56]
KERB_STONE = [0.75, 0.74, 0.7]
PAINT = [0.95, 0.95, 0.92]
GRASS = [0.36, 0.55, 0.3]

# What the coach meets. The ground says what a wheel rolls on (the game scores the pavement and the
# grass); what stands up either stops the coach with a bounce (buildings, walls, trees, parked
# coaches and traffic: static or kinematic, a little bouncy and smooth, so a coach pressed
# against one slides off it as it steers away), or gives way and falls (street furniture and garden
# fences: light dynamic bodies that the coach knocks over and drives on past). The ground lies 1 cm
# under the roads, as its grass is drawn, so that a wheel's ray meets the road first.
GROUND_TOP = -0.01
STOPS = dict(friction=0.3, bounciness=0.25)
ROAD = dict(surface="Road")
KERB_SURFACE = dict(surface="Pavement")
LAMP_KG = 80.0        # a lamp post that snaps at its foot
FENCE_PIECE_KG = 15.0
BENCH_KG = 40.0
FALLS = dict(friction=0.6)
# Things that give way stand as scenery, outside the physics, until something moving comes within
# this many metres of them (WakeOnApproach), so that neither the chase camera's rays nor the wheels
# meet one standing; knocked over, they are light bodies, which both pass by too. On a layer of
# their own, so that what they are can be told by it.
WAKE_REACH = 0.5
PROP_LAYER = 9


def gives_way(mass, centre_of_mass, size, centre, angular_drag=0.05):
    """The components that make a standing thing give way: its body and its solid box, off while
    it stands, and what switches them on when something comes near."""
    return [comp("RigidBody", enabled=False, mass=mass, centerOfMass=centre_of_mass, angularDrag=angular_drag),
            comp("BoxCollider", enabled=False, size=size, center=centre, **FALLS),
            comp("WakeOnApproach", reach=WAKE_REACH)]

# Blocks by (column, row) of the grid, counted from the west and the south.
DEPOT = (2, 2)      # x 0..95, z 0..95
LAKE = (3, 1)       # x 95..190, z -95..0
PARK = (1, 2)       # x -95..0, z 0..95
TERMINUS = (0, 3)   # x -190..-95, z 95..190


def block_bounds(block):
    """The block's ground inside its pavements: (x0, z0, x1, z1)."""
    i, j = block
    return (LINES[i] + PAVEMENT, LINES[j] + PAVEMENT, LINES[i + 1] - PAVEMENT, LINES[j + 1] - PAVEMENT)


# Gaps in the pavements where a drive leaves the road: (axis, line, side, centre, width). A road of
# axis "z" runs north-south at x = line; side +1 is its east pavement. A road of axis "x" runs
# east-west at z = line; side +1 is its north pavement.
DRIVES = {
    "DepotWest": ("z", 0.0, 1, 42.5, 16.0),
    "DepotSouth": ("x", 0.0, 1, 47.5, 16.0),
    "Terminus": ("x", 95.0, 1, -147.5, 16.0),
}


def heading(dx, dz):
    """Yaw in degrees of a direction on the ground (0 along +Z, 90 along +X)."""
    return math.degrees(math.atan2(dx, dz))


def right_of(d):
    """The right of a unit direction (x, z) on the ground, in the engine's left-handed frame."""
    return (d[1], -d[0])


# ---------------------------------------------------------------------------------------------
# Looks. Each visible thing names the model of data/models it is drawn with. Until the model
# renderer is in the engine, the town draws each one as a few Shapes of about its size; setting
# MODEL_RENDERER to that component's type name draws the models instead, and nothing else changes.

MODEL_RENDERER = None


def look(model, stand_in):
    if MODEL_RENDERER is None:
        return stand_in
    return [comp(MODEL_RENDERER, model=model)]


def box(size, color, offset=None):
    return shape(size, color, offset=offset)


# ---------------------------------------------------------------------------------------------
# Roads. A road line is a run of pieces between junctions. Drawn as stand-ins, a run between two
# junctions is one stretch of asphalt, two pavements, the edge lines and the centre dashes, and the
# zebra crossings next to the junctions; the pieces it stands for are listed as its tiles.

def line_runs(axis, line):
    """The stretches of a road line between junction edges and out to its dead ends: (start, end,
    kind), kind "gap" between two junctions, "spur" out to a dead end."""
    runs = [(-END + JUNCTION_HALF, LINES[0] - JUNCTION_HALF, "spur")]
    for a, b in zip(LINES, LINES[1:]):
        runs.append((a + JUNCTION_HALF, b - JUNCTION_HALF, "gap"))
    runs.append((LINES[-1] + JUNCTION_HALF, END - JUNCTION_HALF, "spur"))
    return runs


def along(axis, line, s, across=0.0, y=0.0):
    """A point on road `line` of `axis` at distance s along it and `across` to its east/north side."""
    if axis == "z":
        return [line + across, y, s]
    return [s, y, line + across]


def drive_gaps(axis, line, side):
    return [(c - w / 2, c + w / 2) for (a, l, sd, c, w) in DRIVES.values() if a == axis and l == line and sd == side]


def split(start, end, gaps):
    """[start, end] without the gaps."""
    pieces = [(start, end)]
    for g0, g1 in gaps:
        out = []
        for a, b in pieces:
            if g1 <= a or g0 >= b:
                out.append((a, b))
                continue
            if g0 > a:
                out.append((a, g0))
            if g1 < b:
                out.append((g1, b))
        pieces = out
    return pieces


def strip_shape(axis, line, origin, s0, s1, across0, across1, y0, y1, color):
    """A box spanning s0..s1 along the road and across0..across1 across it, from y0 to y1, as a
    Shape placed from `origin` (the point its object stands at)."""
    length = s1 - s0
    width = across1 - across0
    size = [width, y1 - y0, length] if axis == "z" else [length, y1 - y0, width]
    centre = along(axis, line, (s0 + s1) / 2, (across0 + across1) / 2, (y0 + y1) / 2)
    return shape(size, color, offset=[round(centre[k] - origin[k], 3) for k in range(3)])


def strip(name, axis, line, s0, s1, across0, across1, y0, y1, color, collider=None):
    """The same box as an object of its own (solid, with these collider fields, when `collider` is
    given)."""
    length = s1 - s0
    width = across1 - across0
    size = [width, y1 - y0, length] if axis == "z" else [length, y1 - y0, width]
    centre = along(axis, line, (s0 + s1) / 2, (across0 + across1) / 2, (y0 + y1) / 2)
    comps = [box(size, color)] if color is not None else []
    if collider is not None:
        comps.append(comp("BoxCollider", size=size, **collider))
    return obj(name, position=centre, components=comps)


def run_objects(axis, line, start, end, kind):
    """One stretch of road, with its tiles named and its pavements solid."""
    yaw = 0.0 if axis == "z" else 90.0
    count = int(round((end - start) / PIECE))
    tiles = []
    for k in range(count):
        model = "road_straight"
        if kind == "gap" and (k == 0 or k == count - 1):
            model = "road_crossing"
        tiles.append((model, start + PIECE * (k + 0.5)))
    children = []
    if MODEL_RENDERER is not None:
        for k, (model, s) in enumerate(tiles):
            children.append(obj("Tile%d" % (k + 1), position=along(axis, line, s), euler=[0, yaw, 0],
                                components=look(model, [])))
    else:
        origin = along(axis, line, (start + end) / 2)
        paint = [strip_shape(axis, line, origin, start, end, -KERB, KERB, -0.02, 0.0, ASPHALT)]
        for side in (1, -1):
            paint.append(strip_shape(axis, line, origin, start, end, side * 4.2 - 0.075, side * 4.2 + 0.075,
                                     0.0, 0.004, PAINT))
        for model, s in tiles:
            s0 = s - PIECE / 2
            for d in ((1.0, 6.0) if model == "road_straight" else ()):
                paint.append(strip_shape(axis, line, origin, s0 + d, s0 + d + 3.0, -0.075, 0.075, 0.0, 0.004, PAINT))
            if model == "road_crossing":
                for stripe in range(9):
                    a = -4.0 + stripe
                    paint.append(strip_shape(axis, line, origin, s - 1.5, s + 1.5, a - 0.25, a + 0.25, 0.0, 0.004,
                                             PAINT))
        children.append(obj("Surface", position=origin, components=paint))
    # The road and the pavements are solid whichever way they are drawn: a wheel knows which it is on,
    # and one that mounts the kerb feels it.
    children.append(strip("Asphalt", axis, line, start, end, -KERB, KERB, -0.02, 0.0, None, collider=ROAD))
    for side, label in ((1, "East" if axis == "z" else "North"), (-1, "West" if axis == "z" else "South")):
        for n, (a, b) in enumerate(split(start, end, drive_gaps(axis, line, side))):
            lo, hi = sorted((side * KERB, side * PAVEMENT))
            pave = strip("Pavement%s%d" % (label, n + 1), axis, line, a, b, lo, hi, 0.0, KERB_HEIGHT, PAVING,
                         collider=KERB_SURFACE)
            k0, k1 = sorted((side * KERB, side * (KERB + 0.15)))
            pave["components"].append(strip_shape(axis, line, pave["position"], a, b, k0, k1, KERB_HEIGHT,
                                                  KERB_HEIGHT + 0.01, KERB_STONE))
            children.append(pave)
    name = "%s%d_%d" % ("NorthSouth" if axis == "z" else "EastWest", LINES.index(line) + 1, int(start))
    return obj(name.replace("-", "m"), children=children)


def junction_object(x, z):
    children = []
    road = comp("BoxCollider", size=[15.0, 0.02, 15.0], **ROAD)
    if MODEL_RENDERER is not None:
        return obj("Junction", position=[x, 0, z], components=look("road_junction", []), children=[
            obj("Asphalt", position=[0, -0.01, 0], components=[road])])
    children.append(obj("Asphalt", position=[0, -0.01, 0], components=[box([15.0, 0.02, 15.0], ASPHALT), road]))
    for sx in (1, -1):
        for sz in (1, -1):
            c = (sx * (KERB + PAVEMENT) / 2, sz * (KERB + PAVEMENT) / 2)
            size = [PAVEMENT - KERB, KERB_HEIGHT, PAVEMENT - KERB]
            children.append(obj("Corner%s%s" % ("E" if sx > 0 else "W", "N" if sz > 0 else "S"),
                                position=[c[0], KERB_HEIGHT / 2, c[1]],
                                components=[box(size, PAVING), comp("BoxCollider", size=size, **KERB_SURFACE)]))
    # The stop line across each mouth's incoming lane.
    for k, (dx, dz) in enumerate(((0, -1), (1, 0), (0, 1), (-1, 0))):
        # Traffic arriving from the (dx, dz) side drives towards -(dx, dz); its lane is on its right.
        d = (-dx, -dz)
        r = right_of(d)
        cx = dx * (JUNCTION_HALF - 0.65) + r[0] * 2.2
        cz = dz * (JUNCTION_HALF - 0.65) + r[1] * 2.2
        size = [4.1, 0.004, 0.3] if dx == 0 else [0.3, 0.004, 4.1]
        children.append(obj("StopLine%d" % (k + 1), position=[cx, 0.002, cz], components=[box(size, PAINT)]))
    return obj("J%d_%d" % (int(x), int(z)), position=[x, 0, z], children=children)


def dead_end_object(axis, line, sign):
    """The turning circle at the end of a road line; sign +1 at its north or east end."""
    centre = along(axis, line, sign * END)
    if axis == "z":
        yaw = 0.0 if sign > 0 else 180.0
    else:
        yaw = 90.0 if sign > 0 else -90.0
    name = "End%s%d%s" % (axis.upper(), LINES.index(line) + 1, "Plus" if sign > 0 else "Minus")
    road = comp("BoxCollider", size=[15.0, 0.02, 15.0], **ROAD)
    if MODEL_RENDERER is not None:
        return obj(name, position=centre, euler=[0, yaw, 0], components=look("road_end", []), children=[
            obj("Asphalt", position=[0, -0.01, 0], components=[road])])
    return obj(name, position=centre, euler=[0, yaw, 0], children=[
        obj("Asphalt", position=[0, -0.01, 0], components=[box([15.0, 0.02, 15.0], ASPHALT), road]),
        obj("Back", position=[0, KERB_HEIGHT / 2, 7.0], components=[
            box([15.0, KERB_HEIGHT, 1.0], PAVING),
            comp("BoxCollider", size=[15.0, KERB_HEIGHT, 1.0], **KERB_SURFACE)]),
    ])


def drives():
    """Asphalt across the pavement where a drive leaves the road, down to the yard."""
    out = []
    for name, (axis, line, side, centre, width) in DRIVES.items():
        lo, hi = sorted((side * KERB, side * (PAVEMENT + 0.5)))
        out.append(strip("Drive" + name, axis, line, centre - width / 2, centre + width / 2, lo, hi, -0.02, 0.0,
                         ASPHALT, collider=ROAD))
    return out


def roads():
    lines = []
    for axis in ("z", "x"):
        for line in LINES:
            children = [run_objects(axis, line, a, b, kind) for a, b, kind in line_runs(axis, line)]
            children += [dead_end_object(axis, line, 1), dead_end_object(axis, line, -1)]
            lines.append(obj(("NorthSouth%d" if axis == "z" else "EastWest%d") % (LINES.index(line) + 1),
                             children=children))
    junctions = [junction_object(x, z) for x in LINES for z in LINES]
    return obj("Roads", children=lines + [obj("Junctions", children=junctions), obj("Drives", children=drives())])


# ---------------------------------------------------------------------------------------------
# Blocks: houses along the streets, set back behind front gardens and kept away from the corners
# (a coach's chase camera swings wide there), trees in the gardens, lamps and benches on the
# pavements.

# model: footprint across (X) and deep (Z, the door side toward +Z), height, wall and roof colours
HOUSES = {
    "house_small": ([8.0, 8.0], 6.4, [0.86, 0.8, 0.7], [0.6, 0.25, 0.2]),
    "house_terrace": ([18.0, 10.0], 8.9, [0.7, 0.45, 0.35], [0.35, 0.3, 0.32]),
    "shop": ([12.0, 10.0], 5.1, [0.9, 0.88, 0.82], [0.2, 0.45, 0.6]),
    "apartment": ([16.0, 12.0], 12.5, [0.78, 0.76, 0.8], [0.4, 0.4, 0.45]),
    "office": ([20.0, 14.0], 12.6, [0.6, 0.68, 0.75], [0.3, 0.32, 0.35]),
}
SETBACK = 5.0        # front garden between the pavement and a house
CORNER_CLEAR = 16.0  # no house this close to a block's corner


def house(name, model, x, z, yaw, tint):
    (w, d), h, wall, roof = HOUSES[model]
    wall = [min(1.0, c * tint) for c in wall]
    stand_in = [box([w, h * 0.8, d], wall, offset=[0, h * 0.4, 0]),
                box([w + 0.4, h * 0.2, d + 0.4], roof, offset=[0, h * 0.9, 0]),
                box([1.2, 2.1, 0.1], [0.35, 0.22, 0.15], offset=[0, 1.05, d / 2 + 0.05])]
    return obj(name, position=[x, 0, z], euler=[0, yaw, 0], components=look(model, stand_in) + [
        comp("BoxCollider", size=[w, h, d], center=[0, h / 2, 0], **STOPS)])


def tree(name, x, z, kind, scale=1.0):
    if kind == "tree_pine":
        stand_in = [box([0.35, 1.6, 0.35], [0.4, 0.28, 0.18], offset=[0, 0.8, 0]),
                    shape([2.6 * scale, 3.8 * scale, 2.6 * scale], [0.16, 0.38, 0.2], kind="Cylinder",
                          offset=[0, 1.4 + 1.9 * scale, 0])]
    else:
        stand_in = [box([0.4, 2.0, 0.4], [0.42, 0.3, 0.2], offset=[0, 1.0, 0]),
                    shape([3.0 * scale, 2.8 * scale, 3.0 * scale], [0.25, 0.5, 0.22], kind="Sphere",
                          offset=[0, 2.0 + 1.3 * scale, 0])]
    # A round trunk: a coach that catches it with a corner slides off rather than hanging on it.
    return obj(name, position=[x, 0, z], components=look(kind, stand_in) + [
        comp("CapsuleCollider", radius=0.25, height=3.0, center=[0, 1.5, 0], **STOPS)])


def lamp(name, x, z, yaw):
    stand_in = [shape([0.18, 5.0, 0.18], [0.3, 0.32, 0.35], kind="Cylinder", offset=[0, 2.5, 0]),
                box([0.35, 0.2, 0.9], [0.95, 0.9, 0.6], offset=[0, 4.9, 0.8])]
    # Knocked over, it falls and lies where it fell; its weight low, as the foot of a post is, so
    # that it stands steady until it is hit.
    return obj(name, layer=PROP_LAYER, position=[x, KERB_HEIGHT, z], euler=[0, yaw, 0],
               components=look("lamp_post", stand_in) + gives_way(LAMP_KG, [0, 1.5, 0], [0.3, 5.0, 0.3], [0, 2.5, 0],
                                                                  angular_drag=0.3))


def prop(name, model, x, z, yaw, size, color, y=0.0, mass=None):
    """A thing standing on the ground: light (`mass` kg) ones give way and fall, the rest stop the
    coach."""
    centre = [0, size[1] / 2, 0]
    solid = (gives_way(mass, [0, size[1] / 3, 0], size, centre) if mass
             else [comp("BoxCollider", size=size, center=centre, **STOPS)])
    return obj(name, layer=PROP_LAYER if mass else None, position=[x, y, z], euler=[0, yaw, 0],
               components=look(model, [box(size, color, offset=[0, size[1] / 2, 0])]) + solid)


FENCE_PIECE = 2.0  # metres: the fence model's length


def fence_run(name, a, b, y=0.0):
    """A garden fence from a to b (x, z): pieces about 2 m long, each its own light body, so that a
    coach knocks down the pieces it meets and the rest stand."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    yaw = heading(dx, dz) - 90.0  # a fence piece runs along its X
    mid = [round((a[0] + b[0]) / 2, 3), y, round((a[1] + b[1]) / 2, 3)]
    n = max(1, int(length // FENCE_PIECE))
    piece = length / n
    stand_in = [box([piece - 0.02, 1.0, 0.08], [0.85, 0.85, 0.8], offset=[0, 0.5, 0])]
    pieces = [obj("F%d" % (k + 1), layer=PROP_LAYER, position=[round(length * ((k + 0.5) / n - 0.5), 3), 0, 0],
                  components=look("fence", stand_in) + gives_way(
                      FENCE_PIECE_KG, [0, 0.3, 0], [round(piece - 0.02, 3), 1.0, 0.1], [0, 0.5, 0]))
              for k in range(n)]
    return obj(name, position=mid, euler=[0, yaw, 0], children=pieces)


def wall_run(name, a, b, y=0.0):
    """A low wall from a to b (x, z), solid along its length: a yard's edge stops the coach."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    yaw = heading(dx, dz) - 90.0
    mid = [round((a[0] + b[0]) / 2, 3), y, round((a[1] + b[1]) / 2, 3)]
    return obj(name, position=mid, euler=[0, yaw, 0], components=[
        box([length, 1.0, 0.08], [0.85, 0.85, 0.8], offset=[0, 0.5, 0]),
        comp("BoxCollider", size=[length, 1.0, 0.1], center=[0, 0.5, 0], **STOPS)])


def block_sides(block):
    """The four street sides of a block: (label, frontage start, frontage end, inward direction)."""
    x0, z0, x1, z1 = block_bounds(block)
    return [("South", (x0, z0), (x1, z0), (0, 1)), ("North", (x1, z1), (x0, z1), (0, -1)),
            ("West", (x0, z1), (x0, z0), (1, 0)), ("East", (x1, z0), (x1, z1), (-1, 0))]


def houses_block(block, rng):
    children = []
    n = 0
    kinds = list(HOUSES)
    for label, a, b, inward in block_sides(block):
        dx, dz = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dz)
        u = (dx / length, dz / length)
        facing = heading(-inward[0], -inward[1])  # the door toward the street
        s = CORNER_CLEAR
        while True:
            model = rng.choice(kinds)
            (w, d), _, _, _ = HOUSES[model]
            if s + w > length - CORNER_CLEAR:
                break
            n += 1
            c = s + w / 2
            depth = SETBACK + d / 2
            x = a[0] + u[0] * c + inward[0] * depth
            z = a[1] + u[1] * c + inward[1] * depth
            children.append(house("House%d" % n, model, round(x, 2), round(z, 2), facing, 0.85 + 0.3 * rng.random()))
            # A tree in the front garden beside it.
            tx = a[0] + u[0] * (s + w + 2.0) + inward[0] * 2.5
            tz = a[1] + u[1] * (s + w + 2.0) + inward[1] * 2.5
            children.append(tree("Tree%d" % n, round(tx, 2), round(tz, 2), rng.choice(["tree_round", "tree_pine"]),
                                 0.8 + 0.4 * rng.random()))
            s += w + rng.uniform(4.0, 8.0)
        # A low fence along the front gardens, stopping short of the corners.
        fa = (a[0] + u[0] * (CORNER_CLEAR - 2) + inward[0] * 0.6, a[1] + u[1] * (CORNER_CLEAR - 2) + inward[1] * 0.6)
        fb = (a[0] + u[0] * (length - CORNER_CLEAR + 2) + inward[0] * 0.6,
              a[1] + u[1] * (length - CORNER_CLEAR + 2) + inward[1] * 0.6)
        children.append(fence_run("Fence" + label, fa, fb, y=GROUND_TOP))
    # Trees on the corner lawns: open ground the camera can swing over.
    x0, z0, x1, z1 = block_bounds(block)
    for k, (cx, cz) in enumerate(((x0 + 6, z0 + 6), (x1 - 6, z0 + 6), (x0 + 6, z1 - 6), (x1 - 6, z1 - 6))):
        children.append(tree("CornerTree%d" % (k + 1), cx, cz, "tree_round", 1.1))
    i, j = block
    return obj("Block%d_%d" % (i + 1, j + 1), children=children)


def park_block(block, rng):
    x0, z0, x1, z1 = block_bounds(block)
    children = [obj("Lawn", position=[(x0 + x1) / 2, 0.0, (z0 + z1) / 2], components=[
        box([x1 - x0, 0.01, z1 - z0], [0.3, 0.6, 0.28])])]
    n = 0
    for gx in range(5):
        for gz in range(5):
            if (gx + gz) % 2:
                continue
            n += 1
            x = x0 + 10 + gx * 15 + rng.uniform(-3, 3)
            z = z0 + 10 + gz * 15 + rng.uniform(-3, 3)
            children.append(tree("Tree%d" % n, round(x, 2), round(z, 2), rng.choice(["tree_round", "tree_pine"]),
                                 0.9 + 0.5 * rng.random()))
    for k, (x, z) in enumerate(((x0 + 25, z0 + 40), (x0 + 55, z0 + 40))):
        children.append(prop("Bench%d" % (k + 1), "bench", x, z, 0.0, [1.8, 0.85, 0.5], [0.5, 0.35, 0.2],
                             mass=BENCH_KG))
    return obj("Park", children=children)


def street_furniture():
    """Lamps on every pavement, away from the junction corners; a bin and a hydrant here and there."""
    children = []
    n = 0
    for axis in ("z", "x"):
        for line in LINES:
            for a, b, kind in line_runs(axis, line):
                s = a + 8.0
                while s < b - 6.0:
                    for side in (1, -1):
                        if any(g0 - 2 < s < g1 + 2 for g0, g1 in drive_gaps(axis, line, side)):
                            continue
                        n += 1
                        p = along(axis, line, s, side * (PAVEMENT - 0.5))
                        # The lamp's head reaches out over the road.
                        yaw = (-90.0 if side > 0 else 90.0) if axis == "z" else (180.0 if side > 0 else 0.0)
                        children.append(lamp("Lamp%d" % n, p[0], p[2], yaw))
                    s += 32.0
    return obj("StreetLamps", children=children)


# ---------------------------------------------------------------------------------------------
# The lake, the depot and the terminus.

def lake():
    x0, z0, x1, z1 = block_bounds(LAKE)
    # Water from 6 m inside the block's edge: a coach that leaves the road there drives into it.
    wx0, wz0, wx1, wz1 = x0 + 6, z0 + 6, x1 - 6, z1 - 6
    w, d = wx1 - wx0, wz1 - wz0
    centre = [(wx0 + wx1) / 2, 0.0, (wz0 + wz1) / 2]
    reeds = [tree("Reed%d" % (k + 1), px, pz, "tree_round", 0.7)
             for k, (px, pz) in enumerate(((x1 - 3, z1 - 3), (x0 + 3, z1 - 3), (x1 - 3, z0 + 3)))]
    return obj("Lake", layer=4, position=centre, components=[
        comp("BoxCollider", isTrigger=True, size=[w, 2.0, d], center=[0, 0.5, 0]),
        shape([w, 0.05, d], [0.15, 0.4, 0.8]),
    ], children=[obj("Shore", position=[0, -0.005, 0], components=[shape([w + 8, 0.01, d + 8], [0.75, 0.7, 0.5])])]
        + [dict(r, position=[r["position"][0] - centre[0], 0, r["position"][2] - centre[2]]) for r in reeds])


def yard(name, block, fence_gaps):
    """A paved yard filling a block, fenced along its streets but for its drives."""
    x0, z0, x1, z1 = block_bounds(block)
    children = [obj("Surface", position=[(x0 + x1) / 2, -0.005, (z0 + z1) / 2], components=[
        box([x1 - x0, 0.01, z1 - z0], [0.3, 0.3, 0.31]),
        comp("BoxCollider", size=[x1 - x0, 0.01, z1 - z0], **ROAD)])]
    for label, a, b, inward in block_sides(block):
        dx, dz = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dz)
        u = (dx / length, dz / length)
        spans = [(0.0, length)]
        for gap_side, g0, g1 in fence_gaps:
            if gap_side != label:
                continue
            # Gaps are given along the road's own axis; measured here from a.
            s0 = abs((g0 - (a[0] if dz == 0 else a[1])))
            s1 = abs((g1 - (a[0] if dz == 0 else a[1])))
            s0, s1 = sorted((s0, s1))
            spans = [(p, q) for p, q in split(spans[0][0], spans[0][1], [(s0, s1)])]
        for k, (p, q) in enumerate(spans):
            fa = (a[0] + u[0] * p + inward[0] * 0.5, a[1] + u[1] * p + inward[1] * 0.5)
            fb = (a[0] + u[0] * q + inward[0] * 0.5, a[1] + u[1] * q + inward[1] * 0.5)
            children.append(wall_run("Fence%s%d" % (label, k + 1), fa, fb))
    return obj(name, children=children)


def depot():
    x0, z0, x1, z1 = block_bounds(DEPOT)
    d = obj("Depot", children=[])
    y = yard("Yard", DEPOT, [("West", 34.5, 50.5), ("South", 39.5, 55.5)])
    garage = house("Garage", "office", x1 - 14, z1 - 10, 180.0, 1.0)
    # The depot's own parked coaches: solid, in bays the levels do not use.
    parked = []
    for k, z in enumerate((20.0, 26.0)):
        parked.append(obj("ParkedCoach%d" % (k + 1), position=[x1 - 9, 0, z], euler=[0, 90, 0], components=look(
            "coach_city", [box([2.5, 2.7, 12.0], [0.8, 0.8, 0.75], offset=[0, 1.95, 0])]) + [
            comp("BoxCollider", size=[2.5, 2.7, 12.0], center=[0, 1.95, 0], **STOPS)]))
    d["children"] = [y, garage] + parked
    return d


def terminus():
    x0, z0, x1, z1 = block_bounds(TERMINUS)
    t = yard("Terminus", TERMINUS, [("South", -155.5, -139.5)])
    shelter = prop("Shelter", "bus_stop", x1 - 6, z1 - 6, 180.0, [5.0, 3.0, 2.0], [0.55, 0.6, 0.65])
    office = house("Office", "shop", x0 + 12, z1 - 9, 180.0, 1.0)
    t["children"] += [shelter, office]
    return t


# ---------------------------------------------------------------------------------------------
# Traffic and people. Cars drive a road line from dead end to dead end and back, keeping to the
# right, solid to the coach and waiting for it; people walk the pavements.

TRAFFIC_LINES = [("z", -95.0), ("x", 95.0), ("x", -190.0), ("z", 190.0)]
CARS = {
    "car_hatch": ([1.76, 1.5, 4.0], [0.8, 0.15, 0.15]),
    "car_sedan": ([1.8, 1.45, 4.6], [0.15, 0.3, 0.8]),
    "car_van": ([1.95, 2.1, 5.0], [0.92, 0.92, 0.9]),
}


def line_path_points(axis, line):
    stations = [-END, -END + 10.0] + LINES + [END - 10.0, END]
    return [along(axis, line, s) for s in stations]


def path_obj(name, points):
    return {"name": name, "components": [{"type": "PathPassenger", "fields": {
                "nodes": [f"Environment/Ambient/Paths/{name}/N{i}" for i in range(len(points))]}}],
            "children": [{"name": f"N{i}", "position": [round(v, 3) for v in p]} for i, p in enumerate(points)]}


def traffic_car(name, path, model, start, start_node, speed, color=None):
    size, paint = CARS[model]
    paint = color or paint
    half = size[2] / 2
    stand_in = [box([size[0], size[1] * 0.6, size[2]], paint, offset=[0, size[1] * 0.3 + 0.15, 0]),
                box([size[0] * 0.9, size[1] * 0.4, size[2] * 0.55], [0.2, 0.25, 0.3],
                    offset=[0, size[1] * 0.8 + 0.15, -0.1])]
    return {"name": name, "position": [round(v, 3) for v in start], "components": [
        {"type": "RigidBody", "fields": {"mass": 1200.0, "isKinematic": True}},
        {"type": "BoxCollider", "fields": {"size": size, "center": [0, size[1] / 2, 0], **STOPS}},
        {"type": "AgentTraffic", "fields": {"path": f"Environment/Ambient/Paths/{path}#PathPassenger",
                                            "speed": speed, "rot": 6.0, "ReachDistance": 1.0,
                                            "startNode": start_node, "laneOffset": LANE,
                                            "lookAhead": 14.0, "noseDistance": half + 0.3, "keepDistance": 2.5}},
        *look(model, stand_in)]}


def person(name, path, start, start_node, speed, color):
    return {"name": name, "position": [round(v, 3) for v in start], "components": [
        {"type": "AgentTraffic", "fields": {"path": f"Environment/Ambient/Paths/{path}#PathPassenger",
                                            "speed": speed, "startNode": start_node, "laneOffset": 6.0}},
        *look("person", [shape([0.5, 1.7, 0.5], color, kind="Capsule", offset=[0, 0.85 + KERB_HEIGHT, 0])])]}


def lane_point(points, node, offset):
    """Where a walker heading for `node` from the one before keeps `offset` to the right."""
    a, b = points[node - 1], points[node]
    dx, dz = b[0] - a[0], b[2] - a[2]
    n = math.hypot(dx, dz)
    r = right_of((dx / n, dz / n))
    return [b[0] + r[0] * offset, 0.0, b[2] + r[1] * offset]


def ambient():
    rng = random.Random(11)
    paths = []
    walkers = []
    models = list(CARS)
    for k, (axis, line) in enumerate(TRAFFIC_LINES):
        name = "Road%d" % (k + 1)
        points = line_path_points(axis, line)
        paths.append(path_obj(name, points))
        # Two cars a line, each starting a little short of its own waypoint, facing along its lane.
        for c, node in enumerate((3, 6)):
            start = lane_point(points, node, LANE)
            a = points[node - 1]
            back = 30.0 + 10.0 * c
            d = [points[node][0] - a[0], points[node][2] - a[2]]
            n = math.hypot(*d)
            start = [start[0] - d[0] / n * back, 0.0, start[2] - d[1] / n * back]
            walkers.append(traffic_car("Car%d_%d" % (k + 1, c + 1), name, models[(k + c) % 3], start, node,
                                       rng.choice([7.0, 8.0, 9.0])))
    # People on the pavements of two streets.
    for k, (axis, line) in enumerate((("x", -95.0), ("z", 95.0))):
        name = "Walk%d" % (k + 1)
        points = [along(axis, line, s) for s in LINES]
        paths.append(path_obj(name, points))
        for p, node in enumerate((1, 3)):
            start = lane_point(points, node, 6.0)
            walkers.append(person("Walker%d_%d" % (k + 1, p + 1), name,
                                  [start[0] - (0 if axis == "x" else 0), 0.0, start[2]], node, 1.3 + 0.1 * p,
                                  [0.9, 0.6 - 0.2 * p, 0.4]))
    coins = [{"name": f"Coin{i}", "position": p, "rotation": {"euler": [90, 0, 0]}, "components": [
        *look("coin", [shape([1.2, 0.15, 1.2], [1.0, 0.8, 0.1], kind="Cylinder")]),
        {"type": "Rotator", "fields": {"speed": 90.0, "ForwardZ": True}}]}
        for i, p in enumerate([[-60, 1.5, -60], [-60, 1.5, 60], [140, 1.5, 60]], start=1)]
    sign = {"name": "SpinningSign", "position": [-108, 4.0, -108], "components": [
        shape([3.0, 1.2, 0.2], [0.9, 0.2, 0.2]),
        {"type": "Rotator", "fields": {"speed": 45.0, "ForwardY": True}}]}
    crate = {"name": "Crate", "position": [-40, 0.5, 40], "components": [
        {"type": "RigidBody", "fields": {"mass": 5.0}},
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
        *look("cargo_box", [shape([1, 1, 1], [0.6, 0.45, 0.25])]),
        {"type": "Flying", "fields": {"rb": "Environment/Ambient/Crate", "thrust": 1000.0}}]}
    return ({"name": "Ambient", "children": [
        {"name": "Paths", "children": paths},
        {"name": "Traffic", "children": walkers},
        {"name": "Coins", "children": coins},
        sign, crate]})


# ---------------------------------------------------------------------------------------------
# The environment.

def environment():
    rng = random.Random(7)
    children = [obj("Ground", position=[0, GROUND_TOP - 0.5, 0], components=[
        comp("BoxCollider", size=[GROUND, 1.0, GROUND], surface="Grass"),
        shape([GROUND, 1.0, GROUND], GRASS),
    ])]
    children.append(roads())
    blocks = []
    for i in range(len(LINES) - 1):
        for j in range(len(LINES) - 1):
            if (i, j) in (DEPOT, LAKE, TERMINUS):
                continue
            if (i, j) == PARK:
                blocks.append(park_block((i, j), rng))
            else:
                blocks.append(houses_block((i, j), rng))
    children.append(obj("Blocks", children=blocks))
    children.append(street_furniture())
    children.append(lake())
    children.append(depot())
    children.append(terminus())
    children.append(ambient())
    return {"object": obj("Environment", children=children)}
