"""The eight levels of the gameplay scene: each a route on the town's roads with its stop, bay,
passengers and time limit, and the "Route" the autopilot follows."""

import math

from common import cone_group, comp, local_to_world, obj, shape
from models import bay_marking, bay_sign, person, shelter, stop_marking

# ---------------------------------------------------------------------------------------------
# Levels. Each is a route on the roads: the start pose, the corners (rounded for the coach), the
# stop somewhere along it and the bay at its end. Yaw 0 drives towards +Z, 90 towards +X.

LEVELS = [
    # start (x, z), yaw, corners [(x, z)], stop after how many metres, time limit, bay cones offset
    dict(start=(0, -140), yaw=0, corners=[], end=(0, -10), stop_at=60, time=None, gap=None),
    dict(start=(0, -140), yaw=0, corners=[(0, 0)], end=(70, 0), stop_at=80, time=180, gap=None),
    dict(start=(-100, -140), yaw=0, corners=[(-100, 0)], end=(-35, 0), stop_at=90, time=150, gap=4.2),
    dict(start=(100, 140), yaw=180, corners=[(100, 0)], end=(30, 0), stop_at=80, time=130, gap=4.0),
    dict(start=(-140, 100), yaw=90, corners=[(0, 100)], end=(0, 30), stop_at=80, time=110, gap=3.8),
    dict(start=(140, -100), yaw=-90, corners=[(0, -100)], end=(0, -30), stop_at=80, time=95, gap=3.6),
    dict(start=(-100, -140), yaw=0, corners=[(-100, 0), (0, 0)], end=(0, 60), stop_at=80, time=85, gap=3.5),
    dict(start=(100, -140), yaw=0, corners=[(100, 0), (0, 0)], end=(0, 70), stop_at=80, time=75, gap=3.4),
]

CORNER_RADIUS = 16.0


def polyline(level):
    pts = [level["start"]] + level["corners"] + [level["end"]]
    return [(float(x), float(z)) for x, z in pts]


def rounded_route(pts):
    """The polyline with each corner replaced by a few points on an arc."""
    out = [pts[0]]
    for i in range(1, len(pts) - 1):
        a, b, c = pts[i - 1], pts[i], pts[i + 1]
        d1 = ((b[0] - a[0]), (b[1] - a[1]))
        d2 = ((c[0] - b[0]), (c[1] - b[1]))
        l1 = math.hypot(*d1)
        l2 = math.hypot(*d2)
        u1 = (d1[0] / l1, d1[1] / l1)
        u2 = (d2[0] / l2, d2[1] / l2)
        p0 = (b[0] - u1[0] * CORNER_RADIUS, b[1] - u1[1] * CORNER_RADIUS)
        p2 = (b[0] + u2[0] * CORNER_RADIUS, b[1] + u2[1] * CORNER_RADIUS)
        for t in (0.0, 0.25, 0.5, 0.75, 1.0):
            # quadratic Bezier through the corner
            x = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * b[0] + t * t * p2[0]
            z = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * b[1] + t * t * p2[1]
            out.append((x, z))
    out.append(pts[-1])
    return out


def point_along(pts, metres):
    """The point and heading `metres` along the polyline."""
    left = metres
    for a, b in zip(pts, pts[1:]):
        seg = math.hypot(b[0] - a[0], b[1] - a[1])
        if left <= seg:
            t = left / seg
            yaw = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
            return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t), yaw
        left -= seg
    raise ValueError("stop beyond the route")


def level_object(index, level):
    name = "Level%d" % (index + 1)
    path = "Levels/" + name
    pts = polyline(level)
    stop, stop_yaw = point_along(pts, level["stop_at"])
    end = pts[-1]
    end_yaw = math.degrees(math.atan2(end[0] - pts[-2][0], end[1] - pts[-2][1]))

    # The route the autopilot follows: past the start, to the stop, then on to the bay.
    full = rounded_route(pts)
    route = []
    travelled = 0.0
    stop_added = False
    for a, b in zip(full, full[1:]):
        seg = math.hypot(b[0] - a[0], b[1] - a[1])
        if not stop_added and travelled + seg >= level["stop_at"]:
            route.append(stop)
            stop_added = True
        travelled += seg
        route.append(b)
    # Waypoints close behind the stop are dropped: after boarding the coach stands on the stop.
    cleaned = []
    for p in route:
        if cleaned and math.hypot(p[0] - cleaned[-1][0], p[1] - cleaned[-1][1]) < 4.0:
            continue
        cleaned.append(p)
    route_children = [obj("W%d" % i, position=[p[0], 0.0, p[1]]) for i, p in enumerate(cleaned)]

    passengers = []
    for i, local in enumerate(([5.0, 0.0, 3.5], [5.8, 0.0, 5.0], [6.4, 0.0, 2.4])[: 2 + index % 2]):
        p = local_to_world([stop[0], 0.0, stop[1]], stop_yaw, local)
        passengers.append(obj("Passenger%d" % (i + 1), position=p, euler=[0, stop_yaw - 90, 0], components=[
            comp("Animator", defaultState="Idle", walkSpeed=1.4),
            comp("lookAt", enabled=False),
        ] + person(index * 3 + i + 1)))

    sign = local_to_world([stop[0], 0.0, stop[1]], stop_yaw, [4.0, 0.0, 0.0])
    bay_children = [obj("Marker", position=[0, 0.02, 0], components=bay_marking()),
                    obj("Sign", position=[-3.4, 0, 6.2], euler=[0, 180, 0], components=bay_sign())]
    checkers = []
    if level["gap"] is not None:
        offsets = []
        for side in (-1, 1):
            for z in (-5.0, 0.0, 5.0):
                offsets.append((side * level["gap"], z))
        group, cones = cone_group("BayCones", [end[0], 0.0, end[1]], end_yaw, offsets, [level["gap"] * 2 + 3, 2, 16])
        for c in cones:
            lx = c["position"][0] - end[0]
            lz = c["position"][2] - end[1]
            r = math.radians(-end_yaw)
            c["position"] = [round(lx * math.cos(r) + lz * math.sin(r), 3), 0.45,
                             round(-lx * math.sin(r) + lz * math.cos(r), 3)]
            c.pop("rotation", None)
        group["children"] = cones
        checkers.append(group)

    fields = dict(playerTransform=path + "/Start", newPos=path + "/Pickup", cargoObj=path + "/Destination",
                  passangersEntry=["%s/Passengers/Passenger%d#Animator" % (path, i + 1) for i in range(len(passengers))])
    if level["time"] is not None:
        fields["timedata"] = float(level["time"])
    children = [
        obj("Start", position=[pts[0][0], 0.0, pts[0][1]], euler=[0, level["yaw"], 0]),
        obj("Pickup", position=[stop[0], 0.0, stop[1]], euler=[0, stop_yaw, 0]),
        obj("Stop", position=sign, euler=[0, stop_yaw, 0], children=[
            # The trigger spans the lane; it is a child of the stop so boarding hides it and the
            # marking on the road together.
            obj("StopTrigger", layer=11, position=[-4.0, 0.0, 0.0], components=[
                comp("BoxCollider", isTrigger=True, size=[6.0, 4.0, 4.0], center=[0, 2.0, 0])]),
            obj("Marking", position=[-4.0, 0.02, 0.0], components=stop_marking()),
        ]),
        # The shelter stays when the stop is done with; the passengers wait in front of it.
        obj("Shelter", position=local_to_world([stop[0], 0.0, stop[1]], stop_yaw, [7.0, 0.0, 4.0]),
            euler=[0, stop_yaw - 90, 0], components=shelter()),
        obj("Passengers", children=passengers),
        # A see-through column of light over the bay once the passengers are on: found from afar.
        obj("Destination", active=False, position=[end[0], 0.0, end[1]], components=[
            shape([2.2, 14.0, 2.2], [0.25, 1.0, 0.45, 0.35], kind="Cylinder", offset=[0, 7.0, 0])]),
        obj("Bay", position=[end[0], 0.0, end[1]], euler=[0, end_yaw, 0], components=[
            comp("Parking"),
            comp("BoxCollider", isTrigger=True, size=[4.0, 3.0, 6.0], center=[0, 1.5, 0])], children=bay_children),
        obj("Route", children=route_children),
    ] + checkers
    return obj(name, active=False, components=[comp("LevelProperties", **fields)], children=children)
