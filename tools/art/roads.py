"""Road pieces that tile on a grid, their road surface at y = 0 and pavement tops at y = 0.15: a 9 m
carriageway (two 4.5 m lanes, traffic on the right), kerbs, and 3 m pavements, 15 m across in all; and the
painted markings laid on them. Written in engine coordinates (x right, z forward) and turned into
Blender's axes at the last step."""
import math

import bmesh
from mathutils import Vector

import kit

HALF = 7.5          # half the width of every piece
LANE = 4.5          # the kerb line
KERB = 0.15         # width of the kerb stone
TOP = 0.15          # pavement top
LINE_H = 0.005      # road paint stands this far above the asphalt
MARK_H = 0.01       # loose markings (stop box, bay) a little higher, so they never fight the lane lines
EDGE_LINE = 4.2
CORNER_R = 2.5      # kerb radius at a junction's corners


def B(p, h):
    """Engine (x, z) at height h to Blender (x, y, z)."""
    return (-p[0], -p[1], h)


def ground(part, pts, h, mat):
    bm = bmesh.new()
    face = bm.faces.new([bm.verts.new(B(p, h)) for p in pts])
    face.normal_update()
    if face.normal.z < 0:
        face.normal_flip()
    part.merge(bm, mat)


def wall(part, pts, h0, h1, mat, inside):
    """Vertical quads along a polyline, facing away from the point inside."""
    bm = bmesh.new()
    for a, b in zip(pts, pts[1:]):
        q = [bm.verts.new(B(a, h0)), bm.verts.new(B(b, h0)), bm.verts.new(B(b, h1)), bm.verts.new(B(a, h1))]
        f = bm.faces.new(q)
        f.normal_update()
        mid = (Vector(B(a, 0)) + Vector(B(b, 0))) / 2
        if f.normal.dot(mid - Vector(B(inside, 0))) < 0:
            f.normal_flip()
    part.merge(bm, mat)


def inset(pts, d, inside):
    """The polyline moved d toward the side of inside, vertex by vertex."""
    out = []
    normals = []
    for a, b in zip(pts, pts[1:]):
        dx, dz = b[0] - a[0], b[1] - a[1]
        n = math.hypot(dx, dz)
        nx, nz = -dz / n, dx / n
        mx, mz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        if (inside[0] - mx) * nx + (inside[1] - mz) * nz < 0:
            nx, nz = -nx, -nz
        normals.append((nx, nz))
    for i, p in enumerate(pts):
        ns = [normals[j] for j in (i - 1, i) if 0 <= j < len(normals)]
        nx, nz = sum(n[0] for n in ns), sum(n[1] for n in ns)
        ln = math.hypot(nx, nz)
        nx, nz = nx / ln, nz / ln
        if len(ns) == 2:  # keep the kerb the same width round a bend
            cos = ns[0][0] * nx + ns[0][1] * nz
            nx, nz = nx / max(cos, 0.5), nz / max(cos, 0.5)
        out.append((p[0] + nx * d, p[1] + nz * d))
    return out


def pavement(part, kerb, outer, inside, outer_walls=()):
    """A raised pavement: the kerb face and stone along kerb (road side), the paved top closed by outer."""
    wall(part, kerb, 0.0, TOP, "Kerb", inside)
    stone = inset(kerb, KERB, inside)
    bm_pts = list(zip(kerb, kerb[1:], stone, stone[1:]))
    for a, b, c, d in bm_pts:
        ground(part, [a, b, d, c], TOP, "Kerb")
    ground(part, stone + outer, TOP, "Pavement")
    for edge in outer_walls:
        wall(part, edge, 0.0, TOP, "Kerb", inside)


def strip(part, a, b, width, mat, h=LINE_H):
    dx, dz = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dz)
    nx, nz = -dz / n * width / 2, dx / n * width / 2
    ground(part, [(a[0] + nx, a[1] + nz), (b[0] + nx, b[1] + nz), (b[0] - nx, b[1] - nz), (a[0] - nx, a[1] - nz)],
           h, mat)


def rect(part, x0, z0, x1, z1, mat, h=LINE_H):
    ground(part, [(x0, z0), (x1, z0), (x1, z1), (x0, z1)], h, mat)


def arc_strip(part, c, r, a0, a1, width, mat, steps=6):
    outer = kit.arc(c[0], c[1], r + width / 2, a0, a1, steps)
    inner = kit.arc(c[0], c[1], r - width / 2, a0, a1, steps)
    for i in range(steps):
        ground(part, [inner[i], outer[i], outer[i + 1], inner[i + 1]], LINE_H, "LineWhite")


def seams(part, x0, x1, zs):
    for z in zs:
        rect(part, x0, z - 0.02, x1, z + 0.02, "PavementSeam", h=TOP + 0.003)


def straight_sides(part, z0, z1, sides=(1, -1)):
    for s in sides:
        pavement(part, [(s * LANE, z0), (s * LANE, z1)], [(s * HALF, z1), (s * HALF, z0)], (s * 6.0, 0),
                 outer_walls=[[(s * HALF, z0), (s * HALF, z1)]])


def junction_corner(part, sx, sz):
    c = (sx * (LANE + CORNER_R), sz * (LANE + CORNER_R))
    a0 = math.degrees(math.atan2(-sz, 0))
    a1 = math.degrees(math.atan2(0, -sx))
    if a1 - a0 > 180:
        a1 -= 360
    if a0 - a1 > 180:
        a1 += 360
    kerb = [(sx * HALF, sz * LANE)] + kit.arc(c[0], c[1], CORNER_R, a0, a1, 6) + [(sx * LANE, sz * HALF)]
    pavement(part, kerb, [(sx * HALF, sz * HALF)], (sx * 7.3, sz * 7.3))


def road_straight():
    m = kit.Model("road_straight", "road")
    p = m.part("Road")
    rect(p, -LANE, -5, LANE, 5, "Asphalt", h=0.0)
    straight_sides(p, -5, 5)
    for s in (1, -1):
        rect(p, s * EDGE_LINE - 0.075, -5, s * EDGE_LINE + 0.075, 5, "LineWhite")
        seams(p, min(s * LANE, s * HALF), max(s * LANE, s * HALF), (-2.5, 0, 2.5))
    for z0 in (-4, 1):
        rect(p, -0.075, z0, 0.075, z0 + 3, "LineWhite")
    m.info.update(size=[15.0, 10.0], connects=["-Z", "+Z"])
    return m


def road_crossing():
    m = kit.Model("road_crossing", "road")
    p = m.part("Road")
    rect(p, -LANE, -5, LANE, 5, "Asphalt", h=0.0)
    straight_sides(p, -5, 5)
    for s in (1, -1):
        for z0, z1 in ((-5, -2.2), (2.2, 5)):
            rect(p, s * EDGE_LINE - 0.075, z0, s * EDGE_LINE + 0.075, z1, "LineWhite")
        # Tactile paving where people step off the kerb.
        x0, x1 = sorted((s * (LANE + KERB), s * (LANE + KERB + 1.2)))
        rect(p, x0, -1.5, x1, 1.5, "Tactile", h=TOP + 0.004)
    for k in range(9):
        x = -4.0 + k
        rect(p, x - 0.25, -1.5, x + 0.25, 1.5, "LineWhite")
    for z0, z1 in ((-4.3, -2.5), (2.5, 4.3)):
        rect(p, -0.075, z0, 0.075, z1, "LineWhite")
    m.info.update(size=[15.0, 10.0], connects=["-Z", "+Z"], crossing={"z": [-1.5, 1.5]})
    return m


def stop_line(p, k):
    """The stop line across the incoming right-hand lane at one mouth of a junction; k quarter turns."""
    pts = [(0.15, -HALF + 0.5), (4.2, -HALF + 0.5), (4.2, -HALF + 0.8), (0.15, -HALF + 0.8)]
    for _ in range(k):
        pts = [(z, -x) for x, z in pts]
    ground(p, pts, LINE_H, "LineWhite")


def road_junction():
    m = kit.Model("road_junction", "road")
    p = m.part("Road")
    rect(p, -HALF, -HALF, HALF, HALF, "Asphalt", h=0.0)
    for sx in (1, -1):
        for sz in (1, -1):
            junction_corner(p, sx, sz)
    for k in range(4):
        stop_line(p, k)
    m.info.update(size=[15.0, 15.0], connects=["-Z", "+Z", "-X", "+X"])
    return m


def road_tjunction():
    m = kit.Model("road_tjunction", "road")
    p = m.part("Road")
    rect(p, -HALF, -HALF, LANE, HALF, "Asphalt", h=0.0)
    straight_sides(p, -HALF, HALF, sides=(1,))
    junction_corner(p, -1, 1)
    junction_corner(p, -1, -1)
    rect(p, EDGE_LINE - 0.075, -HALF, EDGE_LINE + 0.075, HALF, "LineWhite")
    seams(p, LANE, HALF, (-5, -2.5, 0, 2.5, 5))
    for z0 in (-6.5, -1.5, 3.5):
        rect(p, -0.075, z0, 0.075, z0 + 3, "LineWhite")
    # Give way: traffic from the branch (driving +X, its right-hand lane toward -Z) yields at the mouth.
    for k in range(6):
        z = -4.2 + k * 0.7
        rect(p, -HALF + 0.5, z, -HALF + 0.8, z + 0.4, "LineWhite")
    m.info.update(size=[15.0, 15.0], connects=["-Z", "+Z", "-X"])
    return m


def road_corner():
    m = kit.Model("road_corner", "road")
    p = m.part("Road")
    c = (-HALF, -HALF)
    rect(p, -HALF, -HALF, HALF, HALF, "Asphalt", h=0.0)
    pavement(p, kit.arc(c[0], c[1], HALF - LANE, 0, 90, 8), [c], (-7.3, -7.3))
    pavement(p, kit.arc(c[0], c[1], HALF + LANE, 0, 90, 12), [(-HALF, HALF), (HALF, HALF), (HALF, -HALF)], (6.5, 6.5),
             outer_walls=[[(-HALF, HALF), (HALF, HALF), (HALF, -HALF)]])
    arc_strip(p, c, HALF - EDGE_LINE, 0, 90, 0.15, "LineWhite")
    arc_strip(p, c, HALF + EDGE_LINE, 0, 90, 0.15, "LineWhite", steps=12)
    # Two dashes on the centre line, the gaps at the ends matching a straight piece's.
    length = math.pi / 2 * HALF
    for s0 in (1.3, length - 4.3):
        arc_strip(p, c, HALF, math.degrees(s0 / HALF), math.degrees((s0 + 3) / HALF), 0.15, "LineWhite", steps=4)
    m.info.update(size=[15.0, 15.0], connects=["-Z", "-X"], turn_centre=[-HALF, -HALF], centre_radius=HALF)
    return m


def road_end():
    m = kit.Model("road_end", "road")
    p = m.part("Road")
    r = 7.0
    z_meet = -math.sqrt(r * r - LANE * LANE)
    a = math.degrees(math.atan2(z_meet, LANE))
    kerb = [(LANE, -HALF)] + kit.arc(0, 0, r, a, 180 - a, 20) + [(-LANE, -HALF)]
    rect(p, -HALF, -HALF, HALF, HALF, "Asphalt", h=0.0)
    pavement(p, kerb, [(-HALF, -HALF), (-HALF, HALF), (HALF, HALF), (HALF, -HALF)], (7.3, 7.3),
             outer_walls=[[(-HALF, -HALF), (-HALF, HALF), (HALF, HALF), (HALF, -HALF)]])
    for s in (1, -1):
        rect(p, s * EDGE_LINE - 0.075, -HALF, s * EDGE_LINE + 0.075, z_meet + 0.3, "LineWhite")
    rect(p, -0.075, -6.5, 0.075, -3.5, "LineWhite")
    m.info.update(size=[15.0, 15.0], connects=["-Z"], turning_radius=r)
    return m


def outline(p, w, l, width, mat):
    hw, hl = w / 2, l / 2
    rect(p, -hw, -hl, hw, -hl + width, mat, MARK_H)
    rect(p, -hw, hl - width, hw, hl, mat, MARK_H)
    rect(p, -hw, -hl + width, -hw + width, hl - width, mat, MARK_H)
    rect(p, hw - width, -hl + width, hw, hl - width, mat, MARK_H)


def stop_area():
    m = kit.Model("stop_area", "marking")
    p = m.part("Marking")
    outline(p, 3.5, 16.0, 0.25, "LineYellow")
    # Lettering for a driver coming up the lane (+Z): long letters, read from behind.
    kit.text(p, "BUS", B((0, -2.5), MARK_H), "+z180", 2.4, 6.0, "LineYellow", stretch=2.2)
    for z in (3.2, 5.0):
        rect(p, -1.5, z, 1.5, z + 0.25, "LineYellow", MARK_H)
    m.info.update(size=[3.5, 16.0])
    return m


def bay_lines():
    m = kit.Model("bay_lines", "marking")
    p = m.part("Marking")
    outline(p, 4.5, 14.0, 0.2, "LineWhite")
    kit.text(p, "P", B((0, 0), MARK_H), "+z180", 2.0, 4.0, "LineWhite", stretch=1.6)
    m.info.update(size=[4.5, 14.0])
    return m


def bay_sign():
    m = kit.Model("bay_sign", "prop")
    p = m.part("Sign")
    kit.cylinder(p, (0, 0, 1.6), 0.06, 3.2, "z", "Metal", segments=8)
    kit.cbox(p, (0, 0, 3.65), (1.1, 0.08, 1.1), "SignBlue", bevel=0.03)
    for facing, y in (("-y", -0.045), ("+y", 0.045)):
        kit.text(p, "P", (0, y, 3.65), facing, 0.8, 0.8, "SignWhite")
    kit.cylinder(p, (0, 0, 0.05), 0.2, 0.1, "z", "Kerb", segments=8)
    return m


def MODELS():
    return [(f.__name__, f) for f in (road_straight, road_crossing, road_junction, road_tjunction, road_corner,
                                      road_end, stop_area, bay_lines, bay_sign)]
