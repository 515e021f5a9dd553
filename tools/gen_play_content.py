#!/usr/bin/env python3
"""Writes the gameplay scene (data/scenes/MySceneMobile.json), the environment and the five bus
templates (data/content/) and the catalogue. Run from the repository root:

    python3 tools/gen_play_content.py

The game reads the generated files; it never runs this script. Edit the tables below and run it
again rather than editing the JSON by hand.
"""

import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# ---------------------------------------------------------------------------------------------
# Helpers


def obj(name, components=None, children=None, active=True, position=None, euler=None, tag=None,
        layer=None, scale=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if position is not None:
        o["position"] = [round(v, 3) for v in position]
    if euler is not None:
        o["rotation"] = {"euler": [round(v, 3) for v in euler]}
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, enabled=True, **fields):
    c = {"type": type_name}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def shape(size, color, kind="Box", offset=None):
    f = {"kind": kind, "size": size, "color": color}
    if offset is not None:
        f["offset"] = offset
    return comp("Shape", **f)


def heading_vec(yaw):
    r = math.radians(yaw)
    return (math.sin(r), math.cos(r))


def local_to_world(pos, yaw, local):
    """A point given in the frame of a pose on the ground (+X right, +Z forward)."""
    fx, fz = heading_vec(yaw)
    rx, rz = fz, -fx  # right of the heading, in a left-handed frame with +Y up
    return [pos[0] + rx * local[0] + fx * local[2], local[1], pos[2] + rz * local[0] + fz * local[2]]


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# ---------------------------------------------------------------------------------------------
# The town: a grid of roads at these x and z, a lake in one block, road works off the routes.

ROAD_LINES = [-100.0, 0.0, 100.0]
ROAD_WIDTH = 10.0
ROAD_LENGTH = 320.0
GROUND = 640.0

CONE = {"size": [0.5, 0.9, 0.5], "mass": 8.0}


def cone_group(name, centre, yaw, offsets, checker_size):
    """Cones or barriers on layer 8 inside one BoxChecker volume."""
    cones = []
    for i, (x, z) in enumerate(offsets):
        p = local_to_world(centre, yaw, [x, 0.45, z])
        cones.append(obj("Cone%d" % (i + 1), layer=8, position=p, euler=[0, yaw, 0], components=[
            comp("RigidBody", mass=CONE["mass"]),
            comp("BoxCollider", size=CONE["size"]),
            shape(CONE["size"], [1.0, 0.45, 0.05], kind="Cylinder"),
        ]))
    return obj(name, position=[centre[0], 0.0, centre[2]], euler=[0, yaw, 0], components=[
        comp("BoxChecker"),
        comp("BoxCollider", isTrigger=True, size=checker_size, center=[0, checker_size[1] / 2, 0]),
    ], children=[]), cones


def environment():
    children = [obj("Ground", position=[0, -0.5, 0], components=[
        comp("BoxCollider", size=[GROUND, 1.0, GROUND]),
        shape([GROUND, 1.0, GROUND], [0.36, 0.55, 0.3]),
    ])]
    roads = []
    for i, x in enumerate(ROAD_LINES):
        roads.append(obj("NorthSouth%d" % (i + 1), position=[x, 0.01, 0],
                         components=[shape([ROAD_WIDTH, 0.02, ROAD_LENGTH], [0.25, 0.25, 0.27])]))
    for i, z in enumerate(ROAD_LINES):
        roads.append(obj("EastWest%d" % (i + 1), position=[0, 0.012, z],
                         components=[shape([ROAD_LENGTH, 0.02, ROAD_WIDTH], [0.25, 0.25, 0.27])]))
    children.append(obj("Roads", children=roads))

    # Houses in the blocks, away from the road edges.
    houses = []
    n = 0
    for bx in (-150.0, -50.0, 50.0, 150.0):
        for bz in (-150.0, -50.0, 50.0, 150.0):
            if (bx, bz) == (50.0, 50.0):
                continue  # the lake's block
            for dx, dz, h in ((-25, -25, 6), (25, -25, 9), (-25, 25, 12), (25, 25, 7)):
                n += 1
                size = [14, h, 14]
                houses.append(obj("House%d" % n, position=[bx + dx, h / 2, bz + dz], components=[
                    comp("BoxCollider", size=size),
                    shape(size, [0.75 - 0.02 * (n % 7), 0.6 + 0.03 * (n % 5), 0.5]),
                ]))
    children.append(obj("Houses", children=houses))

    children.append(obj("Lake", layer=4, position=[50, 0.0, 50], components=[
        comp("BoxCollider", isTrigger=True, size=[36, 2.0, 36], center=[0, 0.5, 0]),
        shape([36, 0.05, 36], [0.15, 0.4, 0.8]),
    ]))

    works = []
    for name, centre, yaw in (("RoadWorksWest", [-50, 0, -106], 90.0), ("RoadWorksNorth", [-106, 0, 60], 0.0)):
        group, cones = cone_group(name, centre, yaw, [(-1.5, -3), (0, 0), (1.5, 3)], [4, 2, 10])
        children_of_group = []
        for c in cones:
            # Cones are placed in world axes; make them children with local poses.
            lx = c["position"][0] - centre[0]
            lz = c["position"][2] - centre[2]
            r = math.radians(-yaw)
            c["position"] = [round(lx * math.cos(r) + lz * math.sin(r), 3), 0.45,
                             round(-lx * math.sin(r) + lz * math.cos(r), 3)]
            c.pop("rotation", None)
            children_of_group.append(c)
        group["children"] = children_of_group
        works.append(group)
    children.append(obj("RoadWorks", children=works))
    return {"object": obj("Environment", children=children)}


# ---------------------------------------------------------------------------------------------
# Buses: five that look and drive differently.

BUSES = [
    # colour, length, width, height, mass, max km/h, engine N, steer deg, wheelbase
    dict(color=[0.95, 0.75, 0.1], length=12.0, width=2.5, height=2.7, mass=12000, speed=80, force=16000, steer=35, wheelbase=6.2),
    dict(color=[0.85, 0.15, 0.12], length=10.5, width=2.4, height=2.6, mass=9500, speed=90, force=15000, steer=38, wheelbase=5.4),
    dict(color=[0.15, 0.45, 0.85], length=13.0, width=2.55, height=3.2, mass=14500, speed=75, force=19000, steer=32, wheelbase=6.8),
    dict(color=[0.2, 0.7, 0.3], length=11.0, width=2.5, height=3.9, mass=13000, speed=70, force=17000, steer=34, wheelbase=5.8),
    dict(color=[0.95, 0.95, 0.95], length=13.5, width=2.55, height=3.4, mass=15500, speed=100, force=24000, steer=30, wheelbase=7.0),
]


def bus(index, model):
    name = "bus%d" % index
    size = [model["width"], model["height"], model["length"]]
    half = model["length"] / 2
    exits = [obj("E%d" % (i + 1), active=False, position=[model["width"] / 2 + 0.3, 0.0, half - 2.5 - i * 0.9],
                 euler=[0, 90, 0], components=[
                     comp("Animator", defaultState="Idle", walkSpeed=1.4),
                     shape([0.5, 1.7, 0.5], [0.3, 0.3, 0.7 + 0.1 * i], kind="Capsule", offset=[0, 0.85, 0]),
                 ]) for i in range(3)]
    children = [
        obj("Body", tag="Player", position=[0, 0.6 + model["height"] / 2, 0], components=[
            comp("BoxCollider", size=size),
            shape(size, model["color"]),
        ]),
        obj("Windows", position=[0, 0.6 + model["height"] * 0.72, 0.2], components=[
            shape([model["width"] + 0.04, model["height"] * 0.3, model["length"] - 1.2], [0.2, 0.25, 0.3]),
        ]),
        obj("LookAtPoint", position=[model["width"] / 2 + 0.2, 0.0, half - 2.0]),
        obj("Arrow", position=[0, model["height"] + 2.2, 0], components=[
            comp("ArrowLookAt"),
            shape([0.5, 0.3, 2.4], [0.1, 0.9, 0.2], offset=[0, 0, 1.2]),
        ]),
        obj("BusCamera", active=False, position=[model["width"] / 2 + 7, 4.5, half + 8], euler=[15, -145, 0],
            components=[comp("Camera", depth=1.0, fieldOfView=55.0)]),
        obj("WaterSplash", position=[0, 0.5, 0], components=[
            comp("ParticleSystem", effect="splash", duration=2.0, color=[0.7, 0.85, 1.0], size=6.0),
        ]),
        obj("Exit", children=exits),
    ]
    return {"object": obj(name, tag="Player", components=[
        comp("RigidBody", mass=float(model["mass"]), centerOfMass=[0, 1.1, 0], angularDrag=0.5),
        comp("CarController", maxSpeedKmh=float(model["speed"]), engineForce=float(model["force"]),
             maxSteerAngle=float(model["steer"]), wheelbase=model["wheelbase"], track=model["width"] - 0.4),
        comp("BusProperties", rigidbody=name + "#RigidBody", vehicleController=name + "#CarController",
             passangersExit=["%s/Exit/E%d#Animator" % (name, i + 1) for i in range(3)],
             lookAtPoint=name + "/LookAtPoint", busCamera=name + "/BusCamera",
             waterSplash=name + "/WaterSplash#ParticleSystem"),
        comp("AttachPolly"),
        comp("PlayerDriver"),  # the player's keys, pad and touch controls drive it
    ], children=children)}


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
            shape([0.5, 1.7, 0.5], [0.8, 0.3 + 0.2 * i, 0.3], kind="Capsule", offset=[0, 0.85, 0]),
        ]))

    sign = local_to_world([stop[0], 0.0, stop[1]], stop_yaw, [4.0, 0.0, 0.0])
    bay_children = [obj("Marker", position=[0, 0.03, 0], components=[shape([4.0, 0.02, 13.0], [1.0, 0.85, 0.1])])]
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
        obj("Stop", position=sign, euler=[0, stop_yaw, 0], components=[
            shape([0.3, 3.0, 1.6], [0.1, 0.3, 0.9], offset=[0, 1.5, 0])], children=[
            # The trigger spans the lane; it is a child of the sign so boarding hides both.
            obj("StopTrigger", layer=11, position=[-4.0, 0.0, 0.0], components=[
                comp("BoxCollider", isTrigger=True, size=[6.0, 4.0, 4.0], center=[0, 2.0, 0])]),
        ]),
        obj("Passengers", children=passengers),
        obj("Destination", active=False, position=[end[0], 0.0, end[1]], components=[
            shape([1.0, 8.0, 1.0], [0.1, 1.0, 0.3], kind="Cylinder", offset=[0, 4.0, 0])]),
        obj("Bay", position=[end[0], 0.0, end[1]], euler=[0, end_yaw, 0], components=[
            comp("Parking"),
            comp("BoxCollider", isTrigger=True, size=[4.0, 3.0, 6.0], center=[0, 1.5, 0])], children=bay_children),
        obj("Route", children=route_children),
    ] + checkers
    return obj(name, active=False, components=[comp("LevelProperties", **fields)], children=children)


def button(name, label, operation, position, size=(260, 70), haptic=False):
    comps = [
        comp("UiRect", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], position=list(position), size=list(size)),
        comp("Button", onClick=["GamePlayUIManager#GamePlayUIManager.%s()" % operation], color=[0.95, 0.6, 0.1]),
    ]
    if haptic:
        comps.append(comp("DOVibration"))  # a medium-impact haptic on every click
    return obj(name, components=comps, children=[obj("Label", components=[
        comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], size=[0, 0]),
        comp("Text", text=label, fontSize=32, alignment="Center", color=[1, 1, 1])])])


def panel(name, title, buttons, active=False, extra=None, ads=None):
    """`ads` (showAd, isInter) gives the panel a MenuPanel: its buttons become one button set,
    "Buttons", shown each time the panel opens, and the panel asks for the ads the flags name."""
    comps = [comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], size=[0, 0]), comp("Panel", color=[0, 0, 0, 0.6])]
    if extra:
        comps += extra
    children = [obj("Title", components=[
        comp("UiRect", anchorMin=[0.5, 0.3], anchorMax=[0.5, 0.3], position=[-300, -40], size=[600, 80]),
        comp("Text", text=title, fontSize=56, alignment="Center", color=[1, 1, 1])])]
    if ads is None:
        children += buttons
    else:
        show_ad, is_inter = ads
        comps.append(comp("MenuPanel", btns=["Canvas/%s/Buttons" % name], showAd=show_ad, isInter=is_inter))
        children.append(obj("Buttons", components=[comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], size=[0, 0])],
                            children=buttons))
    return obj(name, active=active, components=comps, children=children)


def scene():
    levels = [level_object(i, lv) for i, lv in enumerate(LEVELS)]
    canvas = obj("Canvas", components=[comp("Canvas", referenceResolution=[1920, 1080])], children=[
        obj("GamePlayPanel", components=[comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], size=[0, 0])], children=[
            obj("TimeText", components=[
                comp("UiRect", anchorMin=[0.5, 0], anchorMax=[0.5, 0], position=[-100, 100], size=[200, 70]),
                comp("Text", text="240", fontSize=54, alignment="Center", color=[1, 1, 1])]),
            obj("PauseButton", components=[
                comp("UiRect", anchorMin=[1, 0], anchorMax=[1, 0], position=[-110, 100], size=[90, 90]),
                comp("Button", onClick=["GamePlayUIManager#GamePlayUIManager.OnPauseClick()"], color=[0.2, 0.2, 0.2, 0.8]),
            ], children=[obj("Label", components=[
                comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], size=[0, 0]),
                comp("Text", text="II", fontSize=44, alignment="Center", color=[1, 1, 1])])]),
        ]),
        obj("GarageHint", active=False, components=[
            comp("UiRect", anchorMin=[0.5, 0.15], anchorMax=[0.5, 0.15], position=[-300, 0], size=[600, 110]),
            comp("Image", sprite="garage_hint", color=[1, 1, 1, 0.9]),
        ], children=[obj("Label", components=[
            comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], size=[0, 0]),
            comp("Text", text="Take the passengers to the garage!", fontSize=34, alignment="Center")])]),
        # Pausing and failing ask for an interstitial; completing, for the best rewarded ad.
        panel("PausePanel", "Paused", [
            button("Resume", "Resume", "OnResumeClick", (-130, -60), haptic=True),
            button("Restart", "Restart", "OnRestartClick", (-130, 30), haptic=True),
            button("Home", "Home", "OnHomeClick", (-130, 120), haptic=True),
        ], ads=(False, True)),
        panel("CompletePanel", "Level Complete!", [
            button("Home", "Home", "OnHomeClick", (-400, 60), haptic=True),
            button("Restart", "Restart", "OnRestartClick", (-130, 60), haptic=True),
            button("RateUs", "Rate Us", "RateUsButton", (140, 60)),
        ], extra=[comp("LevelCompleteData")], ads=(True, False)),
        panel("FailPanel", "Level Failed", [
            button("Home", "Home", "OnHomeClick", (-270, 60), haptic=True),
            button("Restart", "Restart", "OnRestartClick", (10, 60), haptic=True),
        ], ads=(False, True)),
        panel("LoadingPanel", "Loading...", [], active=True),
        obj("Fade", components=[
            comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], size=[0, 0]),
            comp("Animator", defaultState="Idle"),
            comp("ScreenFade"),  # the window fades the screen while the animator plays "Fade"
        ]),
    ])
    objects = [
        obj("GameManager", components=[comp(
            "GameManager",
            levels=["Levels/Level%d#LevelProperties" % (i + 1) for i in range(len(LEVELS))],
            waterSplash="Audio/WaterSplash#AudioSource", failSound="Audio/FailSound#AudioSource",
            confettie="Confetti", vehicleCamera="VehicleCamera#FollowCamera", fadeObj="Canvas/Fade#Animator")]),
        obj("GamePlayUIManager", components=[comp(
            "GamePlayUIManager", pausePanel="Canvas/PausePanel", completePanel="Canvas/CompletePanel",
            failPanel="Canvas/FailPanel", gamePlayPanel="Canvas/GamePlayPanel", loadingPanel="Canvas/LoadingPanel",
            timeText="Canvas/GamePlayPanel/TimeText#Text", takeToTheGarageImg="Canvas/GarageHint")]),
        obj("AddressAbleLoad", components=[comp("AddressAbleLoad")]),
        obj("VehicleCamera", position=[0, 6, -14], components=[
            comp("Camera", depth=0.0, fieldOfView=60.0), comp("FollowCamera")]),
        obj("Audio", children=[
            obj("WaterSplash", components=[comp("AudioSource", clip="water_splash", clipSeconds=1.5)]),
            obj("FailSound", components=[comp("AudioSource", clip="fail", clipSeconds=1.2)]),
        ]),
        obj("Confetti", active=False, position=[0, 4, 0], components=[
            comp("ParticleSystem", effect="confetti", duration=3.0, playOnAwake=True, color=[1.0, 0.8, 0.2], size=8.0),
            comp("ScreenConfetti")]),
        canvas,
        obj("Levels", children=levels),
    ]
    return {"objects": objects}


def main():
    write("data/content/environment.json", environment())
    addresses = {"environment": "environment.json"}
    for i, model in enumerate(BUSES):
        write("data/content/buses/bus%d.json" % i, bus(i, model))
        addresses["bus%d" % i] = "buses/bus%d.json" % i
    catalogue_path = os.path.join(ROOT, "data/content/catalogue.json")
    catalogue = {"addresses": {}}
    if os.path.exists(catalogue_path):
        with open(catalogue_path, encoding="utf-8") as f:
            catalogue = json.load(f)
    catalogue.setdefault("addresses", {}).update(addresses)
    write("data/content/catalogue.json", catalogue)
    write("data/scenes/MySceneMobile.json", scene())


if __name__ == "__main__":
    main()
