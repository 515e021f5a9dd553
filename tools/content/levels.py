"""The eight levels of the gameplay scene: each a route through the town with its stop, its bay,
its cones and its time limit, and the "Route" the autopilot follows.

A level's way is given on the roads' centre lines: the start, then the points it turns at
(junctions, the mouths of drives, points in a yard), then the bay. From these the route keeps to the
right lane (LANE from the centre line; yards are driven down their middle) and rounds every turn
on an arc a coach can take. The stop is put on one of the legs, the gates and the bay's cones
where the level asks for them.

Section index: the levels; geometry; cones; the level object."""

import math

from common import comp, local_to_world, obj, shape
from town import DEPOT, LANE, PAVEMENT, TERMINUS, block_bounds, heading, look, right_of

# ---------------------------------------------------------------------------------------------
# The levels, easiest first. `way`: centre-line points from the start to the last turn before the
# bay; `yard`: the index of the first point inside a yard (the leg to it and those after it are
# driven down the middle); `stop`: (leg, metres along it); `gates`: (leg, metres) of cone gates across the lane;
# `bay`: which bay (BAYS), `bay_gap`: metres between the cone rows that line it (None: no cones);
# `stop_cones`: cones along the centre line beside the stop; `time`: the limit in seconds.

DEPOT_X0, DEPOT_Z0, DEPOT_X1, DEPOT_Z1 = block_bounds(DEPOT)
TERM_X0, TERM_Z0, TERM_X1, TERM_Z1 = block_bounds(TERMINUS)

# Bays: mouth (x, z), the direction into the bay (yaw), and how it is entered.
BAYS = {
    "DepotEast42": dict(mouth=(68.0, 42.5), yaw=90.0, reverse=False),
    "DepotEast54": dict(mouth=(68.0, 54.5), yaw=90.0, reverse=False),
    "DepotNorth41": dict(mouth=(41.5, 66.0), yaw=0.0, reverse=False),
    "DepotNorth47": dict(mouth=(47.5, 66.0), yaw=0.0, reverse=False),
    "DepotNorth53": dict(mouth=(53.5, 66.0), yaw=0.0, reverse=False),
    # Backwards at 45 degrees off the south drive: driven past northwards, then backed in.
    "DepotEchelon": dict(mouth=(52.45, 25.05), yaw=135.0, reverse=True, lane=((47.5, 7.5), (47.5, 60.0))),
    "TerminusWest": dict(mouth=(-160.5, 148.0), yaw=-45.0, reverse=False),
    # Backwards at a right angle off the terminus drive.
    "TerminusEast": dict(mouth=(-134.5, 135.0), yaw=90.0, reverse=True, lane=((-147.5, 102.5), (-147.5, 175.0))),
}

# Cones and gates stand at least 40 m past a turn: a coach needs that to settle in its lane again.
LEVELS = [
    # 1: one turn, into the depot.
    dict(way=[(0, -60), (0, 42.5), (40, 42.5)], yard=2, stop=(0, 30), gates=[], bay="DepotEast42",
         bay_gap=5.6, stop_cones=0, time=100),
    # 2: three turns, the stop lined.
    dict(way=[(-60, -95), (0, -95), (0, 42.5), (41.5, 42.5)], yard=3, stop=(0, 40), gates=[],
         bay="DepotNorth41", bay_gap=5.4, stop_cones=5, time=130),
    # 3: across a road with traffic, three turns.
    dict(way=[(-170, -95), (0, -95), (0, 0), (47.5, 0), (47.5, 30)], yard=4, stop=(0, 125), gates=[],
         bay="DepotNorth47", bay_gap=5.0, stop_cones=6, time=150),
    # 4: gates on the way, past the lake.
    dict(way=[(30, -95), (95, -95), (95, 0), (47.5, 0), (47.5, 20), (53.5, 40)], yard=4, stop=(1, 65),
         gates=[(0, 25), (0, 45)], bay="DepotNorth53", bay_gap=5.0, stop_cones=6, time=130),
    # 5: to the terminus, with the traffic of two roads.
    dict(way=[(0, -120), (0, -95), (-95, -95), (-95, 95), (-147.5, 95), (-147.5, 135.0)], yard=5, stop=(2, 140),
         gates=[], bay="TerminusWest", bay_gap=4.8, stop_cones=6, time=160),
    # 6: the first bay to back into.
    dict(way=[(-60, 0), (47.5, 0), (47.5, 30)], yard=2, stop=(0, 75), gates=[(0, 30)], bay="DepotEchelon",
         bay_gap=5.0, stop_cones=6, time=110),
    # 7: a long way round the lake, gates and a tight bay.
    dict(way=[(190, -140), (190, -95), (95, -95), (95, 95), (0, 95), (0, 42.5), (30, 42.5), (45, 54.5)],
         yard=6, stop=(2, 140), gates=[(1, 45), (1, 70)], bay="DepotEast54", bay_gap=4.4, stop_cones=7,
         time=190),
    # 8: the longest, backing into the terminus at a right angle.
    dict(way=[(0, -150), (0, 0), (-95, 0), (-95, 95), (-147.5, 95), (-147.5, 125)], yard=5, stop=(2, 70),
         gates=[(1, 45), (1, 70)], bay="TerminusEast", bay_gap=4.4, stop_cones=7, time=190),
]

TURN_RADIUS = 11.0   # the route's arcs: within every bus's tightest turn at walking pace
REVERSE_RADIUS = 11.0
POINT_SPACING = 8.0  # metres between the route's points on a straight
ARC_STEP = 15.0      # degrees between its points on an arc
BAY_LENGTH = 14.0
BAY_WIDTH = 4.5
REAR_AXLE = 3.1      # behind the origin of bus 0: what the reversing points are for
PARK_DEPTH = 9.0     # how far into a bay (along it) the autopilot aims the bus's origin (it stops short)
SHELTER = 5.0        # the stop's shelter, from the centre line

# ---------------------------------------------------------------------------------------------
# Geometry on the ground, (x, z) tuples.

def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def add(a, b, k=1.0):
    return (a[0] + b[0] * k, a[1] + b[1] * k)


def length(v):
    return math.hypot(v[0], v[1])


def unit(v):
    n = length(v)
    return (v[0] / n, v[1] / n)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1]


def direction(yaw):
    r = math.radians(yaw)
    return (math.sin(r), math.cos(r))


def intersect(p, d, q, e):
    """Where the line p + t d meets the line q + s e."""
    den = d[0] * e[1] - d[1] * e[0]
    t = ((q[0] - p[0]) * e[1] - (q[1] - p[1]) * e[0]) / den
    return add(p, d, t)


def turn_sign(d_in, d_out):
    """+1 for a right turn, -1 for a left one (the engine's frame: +X right of +Z)."""
    cross = d_in[1] * d_out[0] - d_in[0] * d_out[1]
    return 1.0 if cross > 0 else -1.0


def arc(corner, d_in, d_out, radius, step=ARC_STEP):
    """Points on the arc of `radius` that joins a line along d_in to one along d_out, both through
    `corner`; the first is where it leaves the first line, the last where it meets the second."""
    theta = math.acos(max(-1.0, min(1.0, dot(d_in, d_out))))
    if theta < 1e-3:
        return [corner]
    t = radius * math.tan(theta / 2)
    start = add(corner, d_in, -t)
    s = turn_sign(d_in, d_out)
    centre = add(start, right_of(d_in), s * radius)
    a0 = math.atan2(start[0] - centre[0], start[1] - centre[1])
    n = max(2, int(math.ceil(math.degrees(theta) / step)))
    pts = []
    for k in range(n + 1):
        a = a0 + s * theta * k / n
        pts.append((centre[0] + radius * math.sin(a), centre[1] + radius * math.cos(a)))
    return pts


def lane_lines(way, yard):
    """Each leg's line: a point on it and its direction, kept LANE to the right on the roads."""
    legs = []
    for i, (a, b) in enumerate(zip(way, way[1:])):
        d = unit(sub(b, a))
        off = 0.0 if i + 1 >= yard else LANE
        legs.append((add(a, right_of(d), off), d))
    return legs


def along_line(a, b, spacing=POINT_SPACING):
    """Points from a (exclusive) to b (inclusive), about `spacing` apart."""
    n = max(1, int(math.ceil(length(sub(b, a)) / spacing)))
    return [add(a, sub(b, a), k / n) for k in range(1, n + 1)]


def route_forward(way, yard, end):
    """The lane-keeping route from the start to `end`, the last leg running from way[-1] to end."""
    full = list(way) + [end]
    legs = lane_lines(full, yard)
    points = [legs[0][0]]
    for i in range(1, len(legs)):
        (p, d), (q, e) = legs[i - 1], legs[i]
        if dot(d, e) > 0.9999:
            continue  # straight on: the next leg carries on along the same line
        corner = intersect(p, d, q, e)
        bend = arc(corner, d, e, TURN_RADIUS)
        points += along_line(points[-1], bend[0])[:-1] + bend
    last = legs[-1]
    stop = add(last[0], last[1], dot(sub(end, last[0]), last[1]))
    points += along_line(points[-1], stop)
    return points


def point_on_leg(way, yard, leg, metres):
    legs = lane_lines(way, yard)
    p, d = legs[leg]
    start = add(p, d, dot(sub(way[leg], p), d))
    return add(start, d, metres), d


def polyline_length(points):
    return sum(length(sub(b, a)) for a, b in zip(points, points[1:]))


# ---------------------------------------------------------------------------------------------
# Cones: each its own watched volume, so knocking any one of them out of its place fails the level.

CONE_SIZE = [0.4, 0.75, 0.4]
CONE_KG = 4.0
# A cone is round: a coach's corner that clips it glances off and nudges it aside, where a box
# would be carried along in front of the bumper out of its place. It stands on a flat rubber foot,
# most of its weight low, and grips the road. The watched box around it is the same as ever: it
# fails the level only once the cone is knocked clean out of it.
CONE_RADIUS = 0.2
CONE_FOOT = 0.04
CONE_FRICTION = 0.8


def cone(name, x, z):
    half = CONE_SIZE[1] / 2
    body = obj("Cone", layer=8, position=[0, half, 0], components=[
        comp("RigidBody", mass=CONE_KG, centerOfMass=[0, -0.2, 0]),
        comp("CapsuleCollider", radius=CONE_RADIUS, height=CONE_SIZE[1], friction=CONE_FRICTION),
        comp("BoxCollider", size=[CONE_SIZE[0], CONE_FOOT, CONE_SIZE[2]], center=[0, CONE_FOOT / 2 - half, 0],
             friction=CONE_FRICTION),
    ] + look("traffic_cone", [shape([0.45, 0.75, 0.45], [1.0, 0.45, 0.05], kind="Cylinder")]))
    return obj(name, position=[x, 0.0, z], components=[
        comp("BoxChecker"),
        comp("BoxCollider", isTrigger=True, size=[1.3, 1.6, 1.3], center=[0, 0.8, 0]),
    ], children=[body])


# ---------------------------------------------------------------------------------------------
# The level object.

def bay_geometry(bay):
    mouth = bay["mouth"]
    into = direction(bay["yaw"])
    return mouth, into


def reverse_points(bay, stop_origin, lane_dir):
    """The rear axle's way back from where the bus stopped past the bay to deep in it."""
    mouth, into = bay_geometry(bay)
    rear = add(stop_origin, lane_dir, -REAR_AXLE)
    back = (-lane_dir[0], -lane_dir[1])
    corner = intersect(rear, back, mouth, into)
    bend = arc(corner, back, into, REVERSE_RADIUS)
    deep = add(mouth, into, BAY_LENGTH - REAR_AXLE - 0.3)  # it stops a little short of it
    pts = along_line(rear, bend[0], 4.0)[:-1] + bend + along_line(bend[-1], deep, 4.0)
    return pts


def level_object(index, level):
    name = "Level%d" % (index + 1)
    path = "Levels/" + name
    way = [tuple(map(float, p)) for p in level["way"]]
    yard = level["yard"]
    bay = BAYS[level["bay"]]
    mouth, into = bay_geometry(bay)

    if not bay["reverse"]:
        end = add(mouth, into, PARK_DEPTH)
        route = route_forward(way + [add(mouth, into, -1.0)], yard, end)
        reverse_from = None
    else:
        # Past the bay on its drive, far enough for the arc back into it, then backwards.
        lane_dir = unit(sub(bay["lane"][1], bay["lane"][0]))
        lane_pt = bay["lane"][0]
        corner = intersect(lane_pt, lane_dir, mouth, into)
        theta = math.acos(max(-1.0, min(1.0, dot((-lane_dir[0], -lane_dir[1]), into))))
        past = REVERSE_RADIUS * math.tan(theta / 2) + 5.0 + REAR_AXLE
        stop_origin = add(corner, lane_dir, past)
        route = route_forward(way, yard, stop_origin)
        reverse_from = len(route)
        route += reverse_points(bay, stop_origin, lane_dir)

    start = route[0]
    start_yaw = heading(*sub(route[1], route[0]))
    stop, stop_dir = point_on_leg(way, yard, *level["stop"])
    stop_yaw = heading(*stop_dir)
    kerb_side = right_of(stop_dir)
    # The stop's box is the lane by the kerb; the sign and the shelter stand on the pavement.
    pickup = add(stop, kerb_side, 0.25)

    # The route's points in order; those backed to are named so, for the autopilot.
    route_children = []
    for i, p in enumerate(route):
        label = ("Reverse%d" if reverse_from is not None and i >= reverse_from else "W%d") % i
        route_children.append(obj(label, position=[round(p[0], 3), 0.0, round(p[1], 3)]))

    passengers = []
    for i, local in enumerate(([3.6, 0.0, 1.0], [4.4, 0.0, 2.2], [4.2, 0.0, -0.8])[: 2 + index % 2]):
        p = local_to_world([stop[0], 0.0, stop[1]], stop_yaw, local)
        passengers.append(obj("Passenger%d" % (i + 1), position=[p[0], 0.15, p[2]], euler=[0, stop_yaw - 90, 0],
                              components=[
                                  comp("Animator", defaultState="Idle", walkSpeed=1.4),
                                  comp("lookAt", enabled=False),
                              ] + look("person", [shape([0.5, 1.7, 0.5], [0.8, 0.3 + 0.2 * i, 0.3], kind="Capsule",
                                                        offset=[0, 0.85, 0])])))

    # The stop's shelter and sign stand on the pavement facing the road; the trigger and the box
    # painted in the lane are their children, so that boarding hides them all.
    shelter_at = add(stop, kerb_side, SHELTER - LANE)
    in_lane = SHELTER - LANE - 0.25
    stop_obj = obj("Stop", position=[round(shelter_at[0], 3), 0.15, round(shelter_at[1], 3)],
                   euler=[0, round(stop_yaw - 90.0, 3), 0],
                   components=look("bus_stop", [
                       shape([5.0, 2.6, 1.8], [0.55, 0.65, 0.75, 0.6], offset=[0, 1.3, -0.9]),
                       shape([0.2, 3.0, 0.2], [0.1, 0.3, 0.9], offset=[2.8, 1.5, -0.2])]),
                   children=[
                       obj("StopTrigger", layer=11, position=[0.0, -0.15, in_lane],
                           components=[comp("BoxCollider", isTrigger=True, size=[8.0, 4.0, 3.5], center=[0, 2.0, 0])]),
                       obj("StopBox", position=[0.0, -0.144, in_lane],
                           components=look("stop_area", [shape([16.0, 0.006, 3.5], [0.95, 0.8, 0.1, 0.5])])),
                   ])

    cones = []
    # Cones along the centre line beside the stop, keeping the coach to its lane.
    for k in range(level["stop_cones"]):
        p = add(stop, stop_dir, 6.0 * (k - (level["stop_cones"] - 2)))
        p = add(p, kerb_side, -(LANE - 0.3))
        cones.append(cone("StopCone%d" % (k + 1), round(p[0], 3), round(p[1], 3)))
    # Gates: a pair of cones across the lane, 3.9 m apart.
    for g, (leg, metres) in enumerate(level["gates"]):
        p, d = point_on_leg(way, yard, leg, metres)
        for side in (-1, 1):
            q = add(p, right_of(d), side * 1.95)
            cones.append(cone("Gate%d%s" % (g + 1, "R" if side > 0 else "L"), round(q[0], 3), round(q[1], 3)))

    # The bay: its trigger deep in it, its lines and sign, cones along both sides and across its back.
    bay_yaw = bay["yaw"]
    bay_centre = add(mouth, into, BAY_LENGTH / 2)
    bay_cones = []
    if level["bay_gap"] is not None:
        half = level["bay_gap"] / 2
        for side in (-1, 1):
            for k, s in enumerate((1.0, 5.0, 9.0, 13.0)):
                p = add(add(mouth, into, s), right_of(into), side * half)
                bay_cones.append(cone("Bay%s%d" % ("R" if side > 0 else "L", k + 1), round(p[0], 3), round(p[1], 3)))
        p = add(mouth, into, BAY_LENGTH + 1.0)
        bay_cones.append(cone("BayBack", round(p[0], 3), round(p[1], 3)))
    bay_obj = obj("Bay", position=[round(bay_centre[0], 3), 0.0, round(bay_centre[1], 3)], euler=[0, bay_yaw, 0],
                  components=[
                      comp("Parking"),
                      # Entered 10 m into the bay: the whole coach is in it but its last metre.
                      comp("BoxCollider", isTrigger=True, size=[3.5, 3.0, 3.0],
                           center=[0, 1.5, BAY_LENGTH / 2 - 2.5]),
                  ], children=[
                      obj("Marker", position=[0, 0.006, 0], components=look(
                          "bay_lines", [shape([BAY_WIDTH, 0.006, BAY_LENGTH], [1.0, 1.0, 1.0, 0.55])])),
                      obj("Sign", position=[-(BAY_WIDTH / 2 + 1.0), 0.0, BAY_LENGTH / 2 + 0.5], components=look(
                          "bay_sign", [shape([0.12, 3.2, 0.12], [0.5, 0.5, 0.55], kind="Cylinder", offset=[0, 1.6, 0]),
                                       shape([1.1, 1.1, 0.08], [0.1, 0.3, 0.85], offset=[0, 3.65, 0])])),
                      obj("Cones", children=[dict(c, position=_local(c["position"], bay_centre, bay_yaw))
                                             for c in bay_cones]),
                  ])

    fields = dict(playerTransform=path + "/Start", newPos=path + "/Pickup", cargoObj=path + "/Destination",
                  passangersEntry=["%s/Passengers/Passenger%d#Animator" % (path, i + 1) for i in range(len(passengers))])
    if level["time"] is not None:
        fields["timedata"] = float(level["time"])
    children = [
        obj("Start", position=[round(start[0], 3), 0.0, round(start[1], 3)], euler=[0, round(start_yaw, 3), 0]),
        obj("Pickup", position=[round(pickup[0], 3), 0.0, round(pickup[1], 3)], euler=[0, round(stop_yaw, 3), 0]),
        stop_obj,
        obj("Passengers", children=passengers),
        obj("Destination", active=False, position=[round(bay_centre[0], 3), 0.0, round(bay_centre[1], 3)],
            components=[shape([1.0, 8.0, 1.0], [0.1, 1.0, 0.3, 0.6], kind="Cylinder", offset=[0, 4.0, 0])]),
        bay_obj,
        obj("Cones", children=cones),
        obj("Route", children=route_children),
    ]
    return obj(name, active=False, components=[comp("LevelProperties", **fields)], children=children)


def _local(position, centre, yaw):
    """A world point on the ground in the frame of a pose at `centre` turned by `yaw`."""
    lx, lz = position[0] - centre[0], position[2] - centre[1]
    fx, fz = direction(yaw)
    rx, rz = right_of((fx, fz))
    return [round(lx * rx + lz * rz, 3), position[1], round(lx * fx + lz * fz, 3)]
