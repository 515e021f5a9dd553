"""The suburb: detached houses in their gardens, hedges and fences, birches and blossom trees, and the
narrow lanes with a roundabout and a hill road.

A lane is narrower than the centre's roads (a 7 m carriageway, its kerbs 3.5 m from the centre line,
lanes 1.75 m either side of it) but its pieces are as wide: a 2 m grass verge and a 2 m footway bring
each side out to 7.5 m, so the districts share one grid and a centre road meets a lane through
lane_taper. Road pieces are written in engine coordinates (x right, z forward, y up) and turned into
Blender's axes at the last step; houses and props in Blender's axes, front toward -Y (engine +Z)."""
import math

import kit
import roads
import town
from kit import box, cylinder, sphere
from roads import rect

KERB_X = 3.5            # the kerb line, from the centre line
STONE = roads.KERB      # the kerb stone's width
VERGE_X = 5.5           # the verge ends and the footway begins
HALF = roads.HALF
TOP = roads.TOP
CORNER_R = HALF - KERB_X  # kerb radius at a junction's corners: the arc meets both piece edges
DASH = 2.0              # centre-line dashes: 2 m long, 3 m apart, 1.5 m in from each piece end
LANE_PAINT = {"Verge": ("#6fae4c", 0.0, 0.9, None)}


def P(x, y, z):
    """Engine (x, y, z) to Blender."""
    return (-x, -z, y)


def offset(pts, d, half=None):
    """The polyline moved d to its left (x right, z up, as on a map), corners mitred so that a band keeps its
    width round a bend. Kerb lines are written with the land on their left. With half, an end that lies on
    a piece edge (|x| or |z| = half) slides along that edge, so the band ends flush with the piece."""
    normals = []
    for a, b in zip(pts, pts[1:]):
        dx, dz = b[0] - a[0], b[1] - a[1]
        n = math.hypot(dx, dz)
        normals.append((-dz / n, dx / n))
    out = []
    for i, p in enumerate(pts):
        ns = [normals[j] for j in (i - 1, i) if 0 <= j < len(normals)]
        nx, nz = sum(n[0] for n in ns), sum(n[1] for n in ns)
        ln = math.hypot(nx, nz)
        nx, nz = nx / ln, nz / ln
        if len(ns) == 2:
            cos = ns[0][0] * nx + ns[0][1] * nz
            nx, nz = nx / cos, nz / cos
        elif half is not None:
            along = None
            if abs(abs(p[0]) - half) < 1e-6:
                along = (0.0, 1.0 if nz >= 0 else -1.0)
            elif abs(abs(p[1]) - half) < 1e-6:
                along = (1.0 if nx >= 0 else -1.0, 0.0)
            if along is not None:
                cos = along[0] * nx + along[1] * nz
                nx, nz = along[0] / cos, along[1] / cos
        out.append((p[0] + nx * d, p[1] + nz * d))
    return out


def band(part, a, b, h, mat):
    """The ground between two polylines of the same length."""
    roads.ground(part, a + b[::-1], h, mat)


def side_wall(part, pts, h0, h1, mat, to_left):
    """Vertical quads along a polyline, facing its left side or its right."""
    for a, b in zip(pts, pts[1:]):
        dx, dz = b[0] - a[0], b[1] - a[1]
        nx, nz = (-dz, dx) if to_left else (dz, -dx)
        kit.flat_facing(part, [P(a[0], h0, a[1]), P(b[0], h0, b[1]), P(b[0], h1, b[1]), P(a[0], h1, a[1])],
                        (-nx, -nz, 0), mat)


def lane_side(part, kerb, outer=None, edges=(), half=HALF):
    """A kerb with its verge and footway on its left. With outer (points running on from the verge line's
    end back toward its start) the footway fills out to them; else it is 2 m wide. edges: the piece's own
    outer edges, given with the piece on their left, walled from the ground up to the footway."""
    side_wall(part, kerb, 0.0, TOP, "Kerb", to_left=False)
    stone = offset(kerb, STONE, half)
    band(part, kerb, stone, TOP, "Kerb")
    verge = offset(kerb, VERGE_X - KERB_X, half)
    band(part, stone, verge, TOP, "Verge")
    if outer is None:
        band(part, verge, offset(kerb, HALF - KERB_X, half), TOP, "Pavement")
    else:
        roads.ground(part, verge + outer, TOP, "Pavement")
    for e in edges:
        side_wall(part, e, 0.0, TOP, "Kerb", to_left=False)


def dashes_z(part, z0, z1):
    """Centre-line dashes along a straight from z0 to z1 in the lanes' rhythm."""
    z = z0 + 1.5
    while z + DASH <= z1 - 1.5 + 1e-6:
        rect(part, -0.06, z, 0.06, z + DASH, "LineWhite")
        z += DASH + 3.0


def give_way(part, x_mouth, sign):
    """A broken double line across a side road's incoming lane at its mouth. sign +1: the mouth is at
    x_mouth on the -X edge and the incoming traffic drives +X (its lane toward -Z); -1 mirrors."""
    for row in (0.5, 1.0):
        x = x_mouth + sign * row
        for k in range(5):
            z = -0.3 - k * 0.65
            z = z if sign > 0 else -z
            rect(part, min(x, x + sign * 0.25), min(z, z - sign * 0.4), max(x, x + sign * 0.25),
                 max(z, z - sign * 0.4), "LineWhite")


def corner_kerb(cc):
    """The kerb round a junction's corner whose centre is the piece corner cc: a quarter circle from one
    piece edge to the other, running anticlockwise so that the corner is on its left."""
    sx, sz = (1 if cc[0] > 0 else -1), (1 if cc[1] > 0 else -1)
    a = math.degrees(math.atan2(0, -sx))   # toward the piece's middle along X
    b = math.degrees(math.atan2(-sz, 0))   # toward it along Z
    a0 = a if round((a + 90 - b) % 360) == 0 else b
    return kit.arc(cc[0], cc[1], CORNER_R, a0, a0 + 90, 6)


def lane_corner_piece(part, cc):
    kerb = corner_kerb(cc)
    lane_side(part, kerb, outer=[cc])


def lane_model(name, kind="road"):
    return kit.Model(name, kind, overrides=LANE_PAINT)


def lane_straight():
    m = lane_model("lane_straight")
    p = m.part("Road")
    rect(p, -KERB_X, -5, KERB_X, 5, "Asphalt", h=0.0)
    for s in (1, -1):
        lane_side(p, [(s * KERB_X, s * 5), (s * KERB_X, -s * 5)], edges=[[(s * HALF, -s * 5), (s * HALF, s * 5)]])
        roads.seams(p, min(s * VERGE_X, s * HALF), max(s * VERGE_X, s * HALF), (-2.5, 0, 2.5))
    dashes_z(p, -5, 5)
    m.info.update(size=[15.0, 10.0], connects=["-Z", "+Z"], kerb=KERB_X, lane=KERB_X / 2)
    return m


def lane_corner():
    """A 90-degree bend joining the -Z and the -X edges about the piece corner at engine (-7.5, -7.5), like
    road_corner: the centre line on a 7.5 m radius, the kerbs on 4 m and 11 m."""
    m = lane_model("lane_corner")
    p = m.part("Road")
    c = (-HALF, -HALF)
    # The carriageway between the kerbs, its outer edge the 11 m arc.
    roads.ground(p, kit.arc(c[0], c[1], HALF - KERB_X, 0, 90, 8)[::-1] + kit.arc(c[0], c[1], HALF + KERB_X, 0, 90, 12),
                 0.0, "Asphalt")
    lane_side(p, kit.arc(c[0], c[1], HALF - KERB_X, 0, 90, 8), outer=[c])
    # The outer side's footway ends on an arc, walled down to the ground; beyond it, toward the piece's
    # far corner, the town's own ground shows, as in a roundabout's corners.
    kerb = kit.arc(c[0], c[1], HALF + KERB_X, 90, 0, 12)
    lane_side(p, kerb)
    side_wall(p, offset(kerb, HALF - KERB_X, HALF), 0.0, TOP, "Kerb", to_left=True)
    length = math.pi / 2 * HALF
    for s0 in (1.5, length - 1.5 - DASH):
        roads.arc_strip(p, c, HALF, math.degrees(s0 / HALF), math.degrees((s0 + DASH) / HALF), 0.12, "LineWhite",
                        steps=3)
    m.info.update(size=[15.0, 15.0], connects=["-Z", "-X"], turn_centre=[-HALF, -HALF], centre_radius=HALF,
                  kerb=KERB_X, lane=KERB_X / 2)
    return m


def lane_tjunction():
    """The lane runs along Z; a side lane leaves toward engine -X and gives way at its mouth."""
    m = lane_model("lane_tjunction")
    p = m.part("Road")
    rect(p, -HALF, -HALF, KERB_X, HALF, "Asphalt", h=0.0)
    lane_side(p, [(KERB_X, HALF), (KERB_X, -HALF)], edges=[[(HALF, -HALF), (HALF, HALF)]])
    roads.seams(p, VERGE_X, HALF, (-5, -2.5, 0, 2.5, 5))
    for cc in ((-HALF, HALF), (-HALF, -HALF)):
        lane_corner_piece(p, cc)
    dashes_z(p, -HALF, HALF)
    give_way(p, -HALF, 1)
    m.info.update(size=[15.0, 15.0], connects=["-Z", "+Z", "-X"], kerb=KERB_X, lane=KERB_X / 2)
    return m


def lane_junction():
    """A crossroads of lanes: the one along Z runs through, the side lanes give way at both mouths."""
    m = lane_model("lane_junction")
    p = m.part("Road")
    rect(p, -HALF, -HALF, HALF, HALF, "Asphalt", h=0.0)
    for sx in (1, -1):
        for sz in (1, -1):
            lane_corner_piece(p, (sx * HALF, sz * HALF))
    dashes_z(p, -HALF, HALF)
    give_way(p, -HALF, 1)
    give_way(p, HALF, -1)
    m.info.update(size=[15.0, 15.0], connects=["-Z", "+Z", "-X", "+X"], kerb=KERB_X, lane=KERB_X / 2)
    return m


def lane_taper():
    """Where a centre road (at -Z, kerbs 4.5 m out, a 3 m pavement) narrows into a lane (at +Z): the kerbs
    close in over 10 m and a verge opens behind them."""
    m = lane_model("lane_taper")
    p = m.part("Road")
    wide = roads.LANE
    roads.ground(p, [(-wide, -5), (wide, -5), (KERB_X, 5), (-KERB_X, 5)], 0.0, "Asphalt")
    for s in (1, -1):
        kerb = [(s * KERB_X, s * 5), (s * wide, -s * 5)] if s > 0 else [(s * wide, -5), (s * KERB_X, 5)]
        side_wall(p, kerb, 0.0, TOP, "Kerb", to_left=False)
        stone = offset(kerb, STONE, 5.0)
        band(p, kerb, stone, TOP, "Kerb")
        narrow_end = stone[0] if s > 0 else stone[1]
        wide_end = stone[1] if s > 0 else stone[0]
        roads.ground(p, [narrow_end, (s * VERGE_X, 5), wide_end], TOP, "Verge")
        roads.ground(p, [wide_end, (s * VERGE_X, 5), (s * HALF, 5), (s * HALF, -5)], TOP, "Pavement")
        side_wall(p, [(s * HALF, -s * 5), (s * HALF, s * 5)], 0.0, TOP, "Kerb", to_left=False)
    for z0 in (-3.5, 1.5):
        rect(p, -0.07, z0, 0.07, z0 + DASH, "LineWhite")
    m.info.update(size=[15.0, 10.0], connects=["-Z", "+Z"], kerb={"-Z": wide, "+Z": KERB_X})
    return m


# ---------------------------------------------------------------------------------------------
# The roundabout: 35 x 35 m, the place of a junction and the first straight of each of its four roads, so
# it drops into the grid where a crossroads was. Lanes on all four arms; traffic goes round with the
# island on its left and gives way to what is already on the ring.

RB_HALF = 17.5
RB_OUTER = 12.0          # the ring's outer kerb
RB_FILLET = 5.0          # the kerb's radius where an arm opens into the ring
RB_ISLAND = 5.0          # the island's kerb
RB_APRON = 6.2           # the cobbled overrun round the island, for a long coach's rear wheels
APRON_H = 0.05


def roundabout_quadrant_kerb():
    """The kerb from the +Z arm round to the +X arm, the land (x > 0, z > 0) on its left."""
    fc = (KERB_X + RB_FILLET, math.sqrt((RB_OUTER + RB_FILLET) ** 2 - (KERB_X + RB_FILLET) ** 2))
    t_ring = math.degrees(math.atan2(fc[1], fc[0]))
    t_fillet = math.degrees(math.atan2(-fc[1], -fc[0]))  # from the fillet's centre toward the ring's
    half = [(KERB_X, RB_HALF)] + kit.arc(fc[0], fc[1], RB_FILLET, 180, t_fillet + 360 if t_fillet < 0 else t_fillet,
                                         3)
    ring = kit.arc(0, 0, RB_OUTER, t_ring, 90 - t_ring, 3)
    mirrored = [(z, x) for x, z in reversed(half)]
    return half + ring[1:-1] + mirrored


def roundabout():
    m = lane_model("roundabout", "roundabout")
    m.mats.overrides.update({"Setts": ("#a99c8a", 0.0, 0.9, None), "Leaves": ("#4f9c3c", 0.0, 0.85, None),
                             "Leaves2": ("#68b84a", 0.0, 0.85, None)})
    p = m.part("Road")
    quad = roundabout_quadrant_kerb()

    def turn(pts, k):
        for _ in range(k):
            pts = [(z, -x) for x, z in pts]
        return pts

    outline = []
    for k in range(4):
        outline += turn(quad, k)
    roads.ground(p, outline, 0.0, "Asphalt")
    footway_outer = offset(quad, HALF - KERB_X, RB_HALF)
    for k in range(4):
        lane_side(p, turn(quad, k), half=RB_HALF)
        # Behind the footway the town's own ground shows, out to the piece's corners.
        side_wall(p, turn(footway_outer, k), 0.0, TOP, "Kerb", to_left=True)
    # The island: a cobbled apron a coach may run over, then a kerbed grass mound with shrubs.
    seg = 12
    ring_out = kit.arc(0, 0, RB_APRON, 0, 360, seg)[:-1]
    ring_in = kit.arc(0, 0, RB_ISLAND, 0, 360, seg)[:-1]
    for i in range(seg):
        j = (i + 1) % seg
        roads.ground(p, [ring_in[i], ring_out[i], ring_out[j], ring_in[j]], APRON_H, "Setts")
    side_wall(p, ring_out + ring_out[:1], 0.0, APRON_H, "Kerb", to_left=False)
    side_wall(p, ring_in + ring_in[:1], APRON_H, TOP, "Kerb", to_left=False)
    cylinder(p, (0, 0, TOP + 0.25), RB_ISLAND, 0.5, "z", "Verge", segments=seg, radius2=RB_ISLAND - 1.6)
    for k, (x, y, r) in enumerate(((0.0, 0.0, 1.3), (0.9, 0.6, 0.9), (-0.8, -0.5, 0.8))):
        sphere(p, (x, y, TOP + 0.5 + r * 0.6), r, "Leaves" if k == 0 else "Leaves2", subdiv=1, scale=(1, 1, 0.8))
    # Each arm: its centre-line dash, a painted splitter between the lanes and the give-way line across the
    # lane coming in (on an arm along +Z traffic comes in heading -Z, in the lane toward -X).
    for k in range(4):
        marks = []
        marks.append([(-0.06, RB_HALF - 0.5), (0.06, RB_HALF - 0.5), (0.06, RB_HALF - 0.5 - DASH),
                      (-0.06, RB_HALF - 0.5 - DASH)])
        tip, base, hw = 15.0, RB_OUTER + 0.6, 0.8
        for a, b in (((0, tip), (hw, base)), ((hw, base), (-hw, base)), ((-hw, base), (0, tip))):
            dx, dz = b[0] - a[0], b[1] - a[1]
            n = math.hypot(dx, dz)
            nx, nz = -dz / n * 0.06, dx / n * 0.06
            marks.append([(a[0] + nx, a[1] + nz), (b[0] + nx, b[1] + nz), (b[0] - nx, b[1] - nz),
                          (a[0] - nx, a[1] - nz)])
        for z in (base + 0.7, base + 1.4):
            w = hw * (tip - z) / (tip - base) - 0.1
            marks.append([(-w, z - 0.05), (w, z - 0.05), (w, z + 0.05), (-w, z + 0.05)])
        for i in range(5):
            x = -0.4 - i * 0.62
            marks.append([(x, base - 0.2), (x - 0.4, base - 0.2), (x - 0.4, base + 0.1), (x, base + 0.1)])
        for mk in marks:
            roads.ground(p, turn(mk, k), roads.LINE_H, "LineWhite")
    m.info.update(size=[2 * RB_HALF, 2 * RB_HALF], connects=["-Z", "+Z", "-X", "+X"], kerb=KERB_X,
                  lane=KERB_X / 2, ring={"outer": RB_OUTER, "island": RB_ISLAND, "apron": RB_APRON})
    return m


# ---------------------------------------------------------------------------------------------
# The hill: a lane that climbs 3 m over 40 m between stone walls, and the flat piece that runs on along
# the top. The climb eases in and out over 10 m at each end, so both ends meet flat road without a kink.

HILL_RISE = 3.0
HILL_LENGTH = 40.0
HILL_EASE = 10.0
PARAPET = 0.8           # the wall stands this far above the footway
PARAPET_W = 0.3


def hill_height(s):
    """The road's height s metres up the ramp."""
    k = HILL_RISE / (HILL_LENGTH - HILL_EASE)  # the grade of the straight middle part
    if s <= HILL_EASE:
        return k * s * s / (2 * HILL_EASE)
    if s >= HILL_LENGTH - HILL_EASE:
        r = HILL_LENGTH - s
        return HILL_RISE - k * r * r / (2 * HILL_EASE)
    return k * HILL_EASE / 2 + k * (s - HILL_EASE)


def walled_lane(p, stations, cap_start):
    """A lane along Z through (z, road height) stations, walled on both sides down to the ground."""
    up = (0, 0, 1)
    for (z0, h0), (z1, h1) in zip(stations, stations[1:]):
        kit.flat_facing(p, [P(-KERB_X, h0, z0), P(KERB_X, h0, z0), P(KERB_X, h1, z1), P(-KERB_X, h1, z1)], up,
                        "Asphalt")
        for s in (1, -1):
            out = (-s, 0, 0)  # engine +X (s = 1) is Blender -X

            def strip(xa, xb, lift, mat):
                kit.flat_facing(p, [P(s * xa, h0 + lift, z0), P(s * xb, h0 + lift, z0), P(s * xb, h1 + lift, z1),
                                    P(s * xa, h1 + lift, z1)], up, mat)

            def face(x, lo0, hi0, lo1, hi1, facing, mat):
                kit.flat_facing(p, [P(s * x, lo0, z0), P(s * x, lo1, z1), P(s * x, hi1, z1), P(s * x, hi0, z0)],
                                facing, mat)

            face(KERB_X, h0, h0 + TOP, h1, h1 + TOP, (s, 0, 0), "Kerb")
            strip(KERB_X, KERB_X + STONE, TOP, "Kerb")
            strip(KERB_X + STONE, VERGE_X, TOP, "Verge")
            strip(VERGE_X, HALF - PARAPET_W, TOP, "Pavement")
            face(HALF - PARAPET_W, h0 + TOP, h0 + TOP + PARAPET, h1 + TOP, h1 + TOP + PARAPET, (s, 0, 0), "Stone")
            strip(HALF - PARAPET_W, HALF, TOP + PARAPET, "Coping")
            face(HALF, 0.0, h0 + TOP + PARAPET, 0.0, h1 + TOP + PARAPET, out, "Stone")
    if cap_start:
        z, h = stations[0]
        for s in (1, -1):
            xa, xb = s * (HALF - PARAPET_W), s * HALF
            kit.flat_facing(p, [P(xa, h + TOP, z), P(xb, h + TOP, z), P(xb, h + TOP + PARAPET, z),
                                P(xa, h + TOP + PARAPET, z)], (0, 1, 0), "Stone")


def dashes_on(p, stations):
    """Centre-line dashes on a sloping lane, each split where the slope changes so it never sinks."""
    zs = [z for z, _ in stations]

    def h_at(z):
        for (za, ha), (zb, hb) in zip(stations, stations[1:]):
            if za <= z <= zb:
                return ha + (hb - ha) * (z - za) / (zb - za)
        return stations[-1][1]

    z = zs[0] + 1.5
    while z + DASH <= zs[-1] - 1.5 + 1e-6:
        cuts = [z] + [c for c in zs if z < c < z + DASH] + [z + DASH]
        for a, b in zip(cuts, cuts[1:]):
            ha, hb = h_at(a) + roads.LINE_H, h_at(b) + roads.LINE_H
            kit.flat_facing(p, [P(-0.06, ha, a), P(0.06, ha, a), P(0.06, hb, b), P(-0.06, hb, b)], (0, 0, 1),
                            "LineWhite")
        z += DASH + 3.0


HILL_PAINT = dict(LANE_PAINT, Stone=("#b3a995", 0.0, 0.9, None), Coping=("#dcd6c8", 0.0, 0.85, None))


def lane_ramp():
    m = kit.Model("lane_ramp", "road", overrides=HILL_PAINT)
    p = m.part("Road")
    hl = HILL_LENGTH / 2
    ss = [0.0, 2.5, 5.0, 7.5, HILL_EASE, HILL_LENGTH - HILL_EASE, 32.5, 35.0, 37.5, HILL_LENGTH]
    stations = [(s - hl, round(hill_height(s), 4)) for s in ss]
    walled_lane(p, stations, cap_start=True)
    dashes_on(p, stations)
    m.info.update(size=[15.0, HILL_LENGTH], connects=["-Z", "+Z"], kerb=KERB_X, lane=KERB_X / 2, rise=HILL_RISE,
                  grade=round(HILL_RISE / (HILL_LENGTH - HILL_EASE), 4),
                  profile=[[z, h] for z, h in stations])
    return m


def lane_hilltop():
    m = kit.Model("lane_hilltop", "road", overrides=HILL_PAINT)
    p = m.part("Road")
    stations = [(-5.0, HILL_RISE), (5.0, HILL_RISE)]
    walled_lane(p, stations, cap_start=False)
    dashes_on(p, stations)
    m.info.update(size=[15.0, 10.0], connects=["-Z", "+Z"], kerb=KERB_X, lane=KERB_X / 2, top=HILL_RISE)
    return m


# ---------------------------------------------------------------------------------------------
# Detached houses, each on a 14 x 18 m plot: the house set back behind a front garden, a path to the door,
# a drive, and hedges or a low wall round the plot. Front (door, street) toward -Y, engine +Z.

PLOT_W, PLOT_D = 14.0, 18.0
GARDEN_PAINT = {"Lawn": ("#74b552", 0.0, 0.9, None), "Hedge": ("#3f8a3a", 0.0, 0.85, None),
                "Drive": ("#a9a397", 0.0, 0.9, None)}


def lawn_and_paths(p, path_x, drive_x0, drive_x1, drive_y1, path_y1):
    hw, hd = PLOT_W / 2, PLOT_D / 2
    kit.flat_facing(p, [(hw, -hd, 0.02), (hw, hd, 0.02), (-hw, hd, 0.02), (-hw, -hd, 0.02)], (0, 0, 1), "Lawn")
    kit.flat_facing(p, [(path_x - 0.55, -hd, 0.04), (path_x + 0.55, -hd, 0.04), (path_x + 0.55, path_y1, 0.04),
                        (path_x - 0.55, path_y1, 0.04)], (0, 0, 1), "Path")
    kit.flat_facing(p, [(drive_x0, -hd, 0.04), (drive_x1, -hd, 0.04), (drive_x1, drive_y1, 0.04),
                        (drive_x0, drive_y1, 0.04)], (0, 0, 1), "Drive")


def hedge_run(p, x0, y0, x1, y1, h=1.0):
    box(p, (x0, y0, 0), (x1, y1, h), "Hedge", bevel=0.12)


def garden_model(name, overrides):
    paint = dict(town.HOUSE_PAINT)
    paint.update(GARDEN_PAINT)
    paint.update(overrides)
    return kit.Model(name, "house", overrides=paint)


def house_detached_a():
    """Two storeys, a red-tiled gable roof, a porch canopy; hedges all round."""
    m = garden_model("house_detached_a", {"Wall": ("#f3e1bd", 0.0, 0.9, None),
                                          "RoofTile": ("#c65a3e", 0.0, 0.8, None),
                                          "Door": ("#2f6e4a", 0.0, 0.6, None),
                                          "Glass": ("#8cb4d4", 0.2, 0.15, None)})
    p = m.part("House")
    w, d, h = 8.4, 7.0, 5.6
    cx, cy = -1.2, 1.2
    mark = p.mark()
    box(p, (-w / 2, -d / 2, 0), (w / 2, d / 2, h), "Wall")
    box(p, (-w / 2 - 0.05, -d / 2 - 0.05, 0), (w / 2 + 0.05, d / 2 + 0.05, 0.35), "Plinth")
    town.gable_roof(p, w, d, h, 3.0)
    town.door(p, w, d, "front", -1.6)
    town.on_wall(p, w, d, "front", -1.6, 2.45, 2.6, 1.8, 0.9, "Frame")  # porch canopy
    town.window(p, w, d, "front", 1.6, 0.9, 1.8, 1.3)
    for u in (-1.6, 1.6):
        town.window(p, w, d, "front", u, 3.5, 1.2, 1.2)
        town.window(p, w, d, "back", u, 0.9, 1.2, 1.3, frame=False)
        town.window(p, w, d, "back", u, 3.5, 1.2, 1.2, frame=False)
    for face in ("left", "right"):
        town.window(p, w, d, face, 0, 1.0, 1.0, 1.2, frame=False)
        town.window(p, w, d, face, 0, 6.3, 0.7, 0.7, frame=False)
    box(p, (2.6, 0.5, h + 1.6), (3.3, 1.2, h + 3.4), "Brick", bevel=0.03)
    p.move_since(mark, (cx, cy, 0))
    door_x = cx - 1.6
    front = cy - d / 2
    lawn_and_paths(p, door_x, 3.8, 6.6, 3.0, front - 0.4)
    hw, hd = PLOT_W / 2, PLOT_D / 2
    hedge_run(p, -hw, -hd, door_x - 0.7, -hd + 0.6)
    hedge_run(p, door_x + 0.7, -hd, 3.6, -hd + 0.6)
    hedge_run(p, -hw, -hd + 0.6, -hw + 0.6, hd)
    hedge_run(p, hw - 0.6, 3.2, hw, hd)
    hedge_run(p, -hw + 0.6, hd - 0.6, hw - 0.6, hd)
    m.info["footprint"] = [PLOT_W, PLOT_D]
    return m


def house_detached_b():
    """A white bungalow with a gabled wing toward the street and a slate roof; a low brick wall in front."""
    m = garden_model("house_detached_b", {"Wall": ("#f6f4ee", 0.0, 0.9, None),
                                          "RoofTile": ("#5b6470", 0.0, 0.8, None),
                                          "Door": ("#3c72b0", 0.0, 0.6, None),
                                          "Glass": ("#8cb4d4", 0.2, 0.15, None)})
    p = m.part("House")
    w, d, h = 10.0, 6.5, 3.0
    cx, cy = -0.6, 2.4
    mark = p.mark()
    box(p, (-w / 2, -d / 2, 0), (w / 2, d / 2, h), "Wall")
    box(p, (-w / 2 - 0.05, -d / 2 - 0.05, 0), (w / 2 + 0.05, d / 2 + 0.05, 0.3), "Plinth")
    town.gable_roof(p, w, d, h, 2.6)
    town.door(p, w, d, "front", -2.4)
    town.window(p, w, d, "front", -4.0, 0.9, 1.2, 1.3)
    town.window(p, w, d, "front", -0.6, 0.9, 1.4, 1.3)
    for u in (-3.0, 0.0, 3.0):
        town.window(p, w, d, "back", u, 0.9, 1.3, 1.3, frame=False)
    town.window(p, w, d, "left", 0, 0.9, 1.2, 1.3, frame=False)
    town.window(p, w, d, "right", 0, 0.9, 1.2, 1.3, frame=False)
    box(p, (-3.6, 0.3, h + 1.0), (-3.0, 0.9, h + 2.9), "Brick", bevel=0.03)
    p.move_since(mark, (cx, cy, 0))
    # The wing, built along X and turned so that its gable faces the street.
    ww, wd, wx = 5.2, 4.4, 2.3
    mark = p.mark()
    box(p, (-ww / 2, -wd / 2, 0), (ww / 2, wd / 2, h), "Wall")
    box(p, (-ww / 2 - 0.05, -wd / 2 - 0.05, 0), (ww / 2 + 0.05, wd / 2 + 0.05, 0.3), "Plinth")
    town.gable_roof(p, ww, wd, h, 2.0, over=0.3)
    town.window(p, ww, wd, "right", 0, 0.8, 2.2, 1.5)
    town.window(p, ww, wd, "front", 0.6, 0.9, 1.0, 1.2, frame=False)
    p.turn_since(mark, 90)
    p.move_since(mark, (wx, cy - d / 2 - ww / 2 + 1.0, 0))
    door_x = cx - 2.4
    front = cy - d / 2
    lawn_and_paths(p, door_x, 4.9, 6.7, -1.0, front - 0.4)
    hw, hd = PLOT_W / 2, PLOT_D / 2
    for x0, x1 in ((-hw, door_x - 0.7), (door_x + 0.7, 4.7)):
        box(p, (x0, -hd, 0), (x1, -hd + 0.3, 0.6), "Brick")
        box(p, (x0, -hd, 0.6), (x1, -hd + 0.32, 0.68), "Frame")
    for x in (door_x - 0.9, door_x + 0.9, 4.5):
        box(p, (x - 0.2, -hd, 0), (x + 0.2, -hd + 0.35, 0.85), "Brick")
    hedge_run(p, -hw, -hd + 0.3, -hw + 0.6, hd, h=1.2)
    hedge_run(p, hw - 0.6, -0.8, hw, hd, h=1.2)
    hedge_run(p, -hw + 0.6, hd - 0.6, hw - 0.6, hd, h=1.2)
    m.info["footprint"] = [PLOT_W, PLOT_D]
    return m


def house_detached_c():
    """Two storeys of brick under a hipped roof, a garage at the side with its drive; hedges."""
    m = garden_model("house_detached_c", {"Wall": ("#b8694c", 0.0, 0.9, None),
                                          "RoofTile": ("#7a4a3a", 0.0, 0.8, None),
                                          "Door": ("#b83b3b", 0.0, 0.6, None),
                                          "Glass": ("#8cb4d4", 0.2, 0.15, None),
                                          "GarageDoor": ("#eeeeea", 0.1, 0.5, None),
                                          "DoorSlat": ("#c9cbc8", 0.1, 0.5, None)})
    p = m.part("House")
    w, d, h = 7.6, 7.0, 5.6
    cx, cy = -2.2, 1.0
    mark = p.mark()
    box(p, (-w / 2, -d / 2, 0), (w / 2, d / 2, h), "Wall")
    box(p, (-w / 2 - 0.05, -d / 2 - 0.05, 0), (w / 2 + 0.05, d / 2 + 0.05, 0.35), "Plinth")
    over = 0.45
    kit.tbox(p, (0, 0), h - 0.1, h + 2.6, (w + 2 * over, d + 2 * over), (w - d, 0.0), "RoofTile")
    town.door(p, w, d, "front", 0.0)
    town.on_wall(p, w, d, "front", 0.0, 2.45, 2.6, 1.6, 0.7, "Frame")
    for u in (-2.3, 2.3):
        town.window(p, w, d, "front", u, 0.9, 1.4, 1.3)
        town.window(p, w, d, "back", u, 0.9, 1.2, 1.3, frame=False)
        town.window(p, w, d, "back", u, 3.5, 1.2, 1.2, frame=False)
    for u in (-2.3, 0.0, 2.3):
        town.window(p, w, d, "front", u, 3.5, 1.1 if u else 0.7, 1.2 if u else 0.9)
    town.window(p, w, d, "right", 0, 0.9, 1.2, 1.3, frame=False)
    town.window(p, w, d, "right", 0, 3.5, 1.2, 1.2, frame=False)
    p.move_since(mark, (cx, cy, 0))
    # The garage, flat-roofed, flush with the house's back wall.
    gx0, gx1 = cx + w / 2, cx + w / 2 + 3.4
    gy0, gy1 = cy - d / 2 + 0.8, cy + d / 2
    box(p, (gx0, gy0, 0), (gx1, gy1, 2.8), "Wall")
    box(p, (gx0, gy0 - 0.1, 2.8), (gx1 + 0.1, gy1 + 0.1, 3.0), "Roofing")
    box(p, (gx0 + 0.35, gy0 - 0.05, 0), (gx1 - 0.35, gy0, 2.25), "GarageDoor")
    for z in (0.55, 1.1, 1.65):
        box(p, (gx0 + 0.35, gy0 - 0.07, z), (gx1 - 0.35, gy0 - 0.03, z + 0.05), "DoorSlat")
    front = cy - d / 2
    lawn_and_paths(p, cx, gx0 + 0.2, gx1 - 0.2, gy0, front - 0.4)
    hw, hd = PLOT_W / 2, PLOT_D / 2
    hedge_run(p, -hw, -hd, cx - 0.7, -hd + 0.6, h=0.9)
    hedge_run(p, cx + 0.7, -hd, gx0, -hd + 0.6, h=0.9)
    hedge_run(p, -hw, -hd + 0.6, -hw + 0.6, hd)
    hedge_run(p, hw - 0.6, -hd, hw, hd)
    hedge_run(p, -hw + 0.6, hd - 0.6, hw - 0.6, hd)
    m.info["footprint"] = [PLOT_W, PLOT_D]
    return m


# ---------------------------------------------------------------------------------------------
# Garden boundaries (2 m along X, to line a plot or a lane) and the suburb's trees.

def hedge():
    m = kit.Model("hedge", "prop", overrides={"Hedge": ("#3f8a3a", 0.0, 0.85, None),
                                              "Hedge2": ("#4d9a42", 0.0, 0.85, None)})
    p = m.part("Hedge")
    box(p, (-1.0, -0.35, 0), (1.0, 0.35, 1.0), "Hedge", bevel=0.15)
    box(p, (-0.7, -0.3, 0.8), (0.1, 0.3, 1.2), "Hedge2", bevel=0.15)
    return m


def garden_fence():
    m = kit.Model("garden_fence", "prop", overrides={"FenceWood": ("#9a6a3e", 0.0, 0.85, None),
                                                     "FenceWoodDark": ("#7a5130", 0.0, 0.85, None)})
    p = m.part("Fence")
    for x in (-0.95, 0.95):
        box(p, (x - 0.05, -0.05, 0), (x + 0.05, 0.05, 1.55), "FenceWoodDark")
    box(p, (-0.9, -0.02, 0.1), (0.9, 0.02, 1.45), "FenceWood")
    box(p, (-1.0, -0.04, 1.45), (1.0, 0.04, 1.52), "FenceWoodDark")
    for k in range(6):
        x = -0.86 + k * 0.3
        for sgn in (1, -1):
            kit.rib(p, (x, sgn * 0.02, 0.12), (0.14, 0, 0), (0, 0, 1.3), (0, sgn * 0.012, 0), "FenceWood")
    return m


def tree_birch():
    m = kit.Model("tree_birch", "tree", overrides={"BirchBark": ("#eeeae0", 0.0, 0.8, None),
                                                   "BarkMark": ("#2f2f33", 0.0, 0.9, None),
                                                   "Leaves": ("#a6cf5e", 0.0, 0.85, None),
                                                   "Leaves2": ("#8dbb4a", 0.0, 0.85, None)})
    p = m.part("Tree")
    cylinder(p, (0, 0, 2.6), 0.13, 5.2, "z", "BirchBark", segments=6, radius2=0.07)
    for z, a in ((0.9, 0), (1.7, 130), (2.6, 250)):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        kit.obox(p, (c * 0.12, s * 0.12, z), ((c * 0.02, s * 0.02, 0), (-s * 0.07, c * 0.07, 0), (0, 0, 0.05)),
                 "BarkMark")
    for k, (x, y, z, r) in enumerate(((0, 0, 4.6, 1.1), (0.45, -0.2, 3.5, 0.85), (-0.35, 0.3, 5.6, 0.7))):
        sphere(p, (x, y, z), r, "Leaves" if k != 1 else "Leaves2", subdiv=2, scale=(1.0, 1.0, 1.5))
    return m


def tree_blossom():
    m = kit.Model("tree_blossom", "tree", overrides={"Bark": ("#6d4a35", 0.0, 0.9, None),
                                                     "Blossom": ("#f4a9c6", 0.0, 0.8, None),
                                                     "Blossom2": ("#e98bb2", 0.0, 0.8, None)})
    p = m.part("Tree")
    cylinder(p, (0, 0, 0.9), 0.18, 1.8, "z", "Bark", segments=6, radius2=0.14)
    for a in (30, 200):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        kit.obox(p, (c * 0.4, s * 0.4, 2.2), ((c * 0.45, s * 0.45, 0.45), (-s * 0.08, c * 0.08, 0),
                                              (-c * 0.06, -s * 0.06, 0.06)), "Bark")
    for k, (x, y, z, r) in enumerate(((0, 0, 3.2, 1.7), (1.0, 0.5, 2.9, 1.1), (-1.0, -0.4, 3.0, 1.2))):
        sphere(p, (x, y, z), r, "Blossom" if k == 0 else "Blossom2", subdiv=2, scale=(1.0, 1.0, 0.75))
    return m


def MODELS():
    roads_ = [lane_straight, lane_corner, lane_tjunction, lane_junction, lane_taper, roundabout, lane_ramp,
              lane_hilltop]
    houses = [house_detached_a, house_detached_b, house_detached_c]
    props = [hedge, garden_fence, tree_birch, tree_blossom]
    return [(f.__name__, f) for f in roads_ + houses + props]
