#!/usr/bin/env python3
"""Writes the classic level set's scene files and its build list into a data folder.

The classic scenes repeat a lot (24 level buttons, 20 content entries, 60 stars, ten level scenes
that share the gameplay content), so they are written from this one description rather than by
hand. Run it after changing the layout:  python3 classic/tools/make_classic_scenes.py data
"""

import json
import os
import sys

BUILD = ["ClassicMenu", "ClassicLevel", "MainMenu", "Levels", "GameOver", "LevelComplete",
         "ClassicLoading", "ClassicStart",
         "vesk3", "vesk4", "vesk6", "vesk7", "vesk8", "vesk9", "vesk10", "vesk11", "vesk12", "vesk13"]
LEVEL_SCENES = BUILD[8:]


def ui(name, pos, size, components=(), children=(), active=True, anchors=None, portrait=None):
    """A UI object; `portrait` is its (pos, size) on a portrait screen, with the same anchors."""
    rect = {"type": "UiRect", "fields": {"position": list(pos), "size": list(size)}}
    if anchors:
        rect["fields"]["anchorMin"], rect["fields"]["anchorMax"] = anchors
    if portrait:
        rect["fields"]["hasPortrait"] = True
        rect["fields"]["portrait"] = {"anchorMin": list(anchors[0]) if anchors else [0, 0],
                                      "anchorMax": list(anchors[1]) if anchors else [0, 0],
                                      "position": list(portrait[0]), "size": list(portrait[1])}
    obj = {"name": name, "components": [rect] + list(components)}
    if not active:
        obj["active"] = False
    if children:
        obj["children"] = list(children)
    return obj


def text(value, size, color="#ffffff", bold=False):
    fields = {"text": value, "fontSize": size, "color": color, "alignment": "Center"}
    if bold:
        fields["bold"] = True
    return {"type": "Text", "fields": fields}


def button(name, pos, size, call, label, color="#2a6f97", portrait=None):
    return ui(name, pos, size,
              [{"type": "Button", "fields": {"onClick": [call], "color": color, "disabledColor": "#55555580"}}],
              [ui("Label", (0, 0), (0, 0), [text(label, 40, bold=True)], anchors=([0, 0], [1, 1]))],
              portrait=portrait)


def backdrop(color):
    """The whole screen behind a panel, whatever the shape of the screen."""
    return {"name": "Backdrop", "components": [
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "relativeTo": "Screen"}},
        {"type": "Panel", "fields": {"color": color}}]}


def list_menu():
    """Laid out on a fitted canvas: 1920 x 1080 units on a landscape screen, 1080 x 1920 on a portrait
    one (the levels six across, or four)."""
    menu = "MenuManager#MenuManager"
    level_buttons = []
    for n in range(1, 25):
        row, col = divmod(n - 1, 6)
        prow, pcol = divmod(n - 1, 4)
        b = button("Level%d" % n, (260 + col * 240, 260 + row * 170), (200, 130), "%s.Level%d" % (menu, n), str(n),
                   portrait=((60 + pcol * 250, 330 + prow * 190), (220, 150)))
        if n <= 20:
            # The level's rating: three filled stars under its number, off until rated.
            b["children"] += [ui("Star%d" % j, (40 + 45 * (j - 1), 95), (30, 30),
                                 [{"type": "Icon", "fields": {"icon": "Star", "color": "#ffd60a"}}])
                              for j in range(1, 4)]
        level_buttons.append(b)
    level_buttons.append(button("Back", (60, 60), (220, 100), menu + ".Back", "Back", "#8a3b3b",
                                portrait=((60, 1720), (300, 120))))
    top = ([0, 0], [1, 0])
    canvas = {"name": "Canvas", "components": [{"type": "Canvas", "fields": {
        "scaleMode": "Fit", "portraitReferenceResolution": [1080, 1920]}}], "children": [
        ui("MainPanel", (0, 0), (0, 0), anchors=([0, 0], [1, 1]), children=[
            backdrop("#14324a"),
            ui("Title", (0, 120), (0, 160), [text("Farm Truck", 110, bold=True)], anchors=top,
               portrait=((0, 330), (0, 200))),
            button("Play", (760, 420), (400, 120), menu + ".Play", "Play", "#2e8b57", portrait=((240, 700), (600, 150))),
            button("RateUs", (760, 570), (400, 100), menu + ".RateUs", "Rate us",
                   portrait=((240, 900), (600, 130))),
            button("More", (760, 700), (400, 100), menu + ".More", "More games", portrait=((240, 1060), (600, 130))),
            button("Exit", (760, 830), (400, 100), menu + ".Exit", "Exit", "#8a3b3b", portrait=((240, 1220), (600, 130))),
        ]),
        ui("LevelSelection", (0, 0), (0, 0), anchors=([0, 0], [1, 1]), active=False,
           children=[backdrop("#14324a"),
                     ui("Title", (0, 80), (0, 120), [text("Choose a level", 80, bold=True)], anchors=top,
                        portrait=((0, 150), (0, 140)))]
           + level_buttons),
        ui("Loading", (0, 0), (0, 0), anchors=([0, 0], [1, 1]), active=False, children=[
               backdrop("#000000e0"),
               ui("Levelstext", (0, 440), (0, 200), [text("", 96, bold=True)], anchors=top,
                  portrait=((0, 760), (0, 200))),
               ui("Hint", (0, 640), (0, 100), [text("Loading...", 48, "#cccccc")], anchors=top,
                  portrait=((0, 960), (0, 100))),
           ]),
    ]}
    fields = {"MainPanel": "Canvas/MainPanel", "LevelSelection": "Canvas/LevelSelection",
              "Loading": "Canvas/Loading", "Levelstext": "Canvas/Loading/Levelstext"}
    for n in range(2, 25):
        fields["BL%d" % n] = "Canvas/LevelSelection/Level%d#Button" % n
    camera = {"name": "Camera", "position": [0, 5, -10],
              "components": [{"type": "Camera", "fields": {"backgroundColor": "#0b1d2b"}}]}
    stars = {"type": "Stars", "fields": {"FilledStars": [
        "Canvas/LevelSelection/Level%d/Star%d" % (k, j) for k in range(1, 21) for j in range(1, 4)]}}
    return {"objects": [camera, canvas, {"name": "MenuManager", "components": [
        {"type": "MenuManager", "fields": fields}, stars]}]}


def shape(kind, color, size=None, offset=None):
    s = {"type": "Shape", "fields": {"kind": kind, "color": color}}
    if size:
        s["fields"]["size"] = size
    if offset:
        s["fields"]["offset"] = offset
    return s


def model(name, offset=None):
    """A model of data/models (tools/art), its origin `offset` in its object."""
    m = {"type": "ModelRenderer", "fields": {"model": name}}
    if offset:
        m["fields"]["offset"] = offset
    return m


def box_collider(size, trigger=False):
    c = {"type": "BoxCollider", "fields": {"size": size}}
    if trigger:
        c["fields"]["isTrigger"] = True
    return c


# ---------------------------------------------------------------------------------------------
# The classic gameplay scene: the truck with its cargo, driven by the player's keys, pad or touch,
# on a course of its own for each level: a road with bends and bumps to the finish line. The whole
# ground is the layer (10) on which a box counts as lost, so a box that falls off the truck ends the
# level; the finish line completes it. Each model is drawn by Shapes of its size until the model
# renderer is in the engine (MODEL_RENDERER, as in tools/content/town.py).

import math

MODEL_RENDERER = None
LOST_LAYER = 10
ROAD_WIDTH = 7.0
DECK_TOP = 1.1          # the truck's deck, from data/models/manifest.json
DECK_Z = (-3.5, 1.1)    # inside the tailgate and the cab
BOX = 0.9               # cargo boxes' edge (the model's crate is 1 m; these fit two abreast)
BUMP = [ROAD_WIDTH, 0.12, 0.7]


def look(model, stand_in):
    if MODEL_RENDERER is None:
        return stand_in
    return [{"type": MODEL_RENDERER, "fields": {"model": model}}]


def rounded(v):
    return [round(x, 3) for x in v]


# Courses as steps from the start, heading +Z: ("straight", metres), ("turn", degrees (+ right),
# radius), ("bump",). The first ten are the levels of the level grid; levels 11 to 20 drive them
# mirrored. The cargo: boxes flat two abreast, in one row down the middle, or a second layer on top.
COURSES = [
    dict(steps=[("straight", 50), ("turn", 30, 45), ("straight", 50)], cargo="2x2", par=25),
    dict(steps=[("straight", 40), ("turn", -60, 35), ("straight", 40), ("turn", 60, 35), ("straight", 40)],
         cargo="2x2", par=30),
    dict(steps=[("straight", 40), ("bump",), ("straight", 30), ("turn", 90, 28), ("straight", 40), ("bump",),
                ("straight", 30)], cargo="1x3", par=35),
    dict(steps=[("straight", 35), ("turn", -45, 24), ("straight", 15), ("turn", 90, 24), ("straight", 15),
                ("turn", -45, 24), ("straight", 25), ("bump",), ("straight", 30)], cargo="1x3", par=35),
    dict(steps=[("straight", 45), ("bump",), ("straight", 20), ("turn", 90, 30), ("straight", 40), ("bump",),
                ("straight", 20), ("turn", -90, 30), ("straight", 40), ("bump",), ("straight", 25)],
         cargo="2x3", par=45),
    dict(steps=[("straight", 55), ("turn", 180, 26), ("straight", 50), ("bump",), ("straight", 25)],
         cargo="2x3", par=40),
    dict(steps=[("straight", 30), ("turn", 60, 22), ("straight", 20), ("turn", -60, 22), ("bump",),
                ("straight", 20), ("turn", 60, 22), ("straight", 20), ("turn", -60, 22), ("straight", 30)],
         cargo="2x3", par=45),
    dict(steps=[("straight", 40), ("bump",), ("straight", 15), ("bump",), ("straight", 20), ("turn", -90, 26),
                ("straight", 45), ("turn", 135, 24), ("straight", 35), ("bump",), ("straight", 30)],
         cargo="2x2+2", par=50),
    dict(steps=[("straight", 35), ("turn", 90, 18), ("straight", 15), ("turn", -90, 18), ("straight", 15),
                ("turn", 90, 18), ("bump",), ("straight", 40)], cargo="2x2+2", par=45),
    dict(steps=[("straight", 40), ("bump",), ("straight", 20), ("turn", -120, 22), ("straight", 25), ("bump",),
                ("straight", 15), ("turn", 150, 20), ("straight", 30), ("turn", -30, 30), ("bump",),
                ("straight", 40)], cargo="2x2+2", par=55),
]
LEVEL_COUNT = 20


def course(n):
    """Course of level n (1-based): its steps, cargo and par."""
    base = COURSES[(n - 1) % 10]
    if n <= 10:
        return base
    steps = [(s[0], -s[1], s[2]) if s[0] == "turn" else s for s in base["steps"]]
    return dict(steps=steps, cargo="2x3", par=base["par"])


def walk(steps, spacing=2.5):
    """The centre line: points about `spacing` apart with their heading (degrees), where the bumps
    are, and the pieces of road (start and end points of each straight, short chords round a bend)."""
    x, z, yaw = 0.0, 0.0, 0.0
    points = [(x, z, yaw)]
    bumps = []
    pieces = []
    for step in steps:
        if step[0] == "straight":
            begin = (x, z)
            n = max(1, int(round(step[1] / spacing)))
            for _ in range(n):
                x += math.sin(math.radians(yaw)) * step[1] / n
                z += math.cos(math.radians(yaw)) * step[1] / n
                points.append((x, z, yaw))
            pieces.append((begin, (x, z)))
        elif step[0] == "turn":
            degrees, radius = step[1], step[2]
            n = max(2, int(round(abs(degrees) / 10.0)))
            for _ in range(n):
                half = degrees / n / 2
                chord = 2 * radius * math.sin(math.radians(abs(degrees) / n / 2))
                begin = (x, z)
                yaw += half
                x += math.sin(math.radians(yaw)) * chord
                z += math.cos(math.radians(yaw)) * chord
                yaw += half
                points.append((x, z, yaw))
                pieces.append((begin, (x, z)))
        else:
            bumps.append((x, z, yaw))
    return points, bumps, pieces


def road_objects(segments, bumps):
    pieces = []
    for k, (a, b) in enumerate(segments):
        mx, mz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        length = math.hypot(b[0] - a[0], b[1] - a[1]) + 0.6  # overlapping, so bends have no gaps
        yaw = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
        pieces.append({"name": "Road%d" % (k + 1), "position": rounded([mx, 0.0, mz]),
                       "rotation": {"euler": [0, round(yaw, 3), 0]},
                       "components": [shape("Box", "#6b6157", [ROAD_WIDTH, 0.02, length]),
                                      shape("Box", "#e9e3d5", [0.15, 0.025, length])]})
    for k, (x, z, yaw) in enumerate(bumps):
        pieces.append({"name": "Bump%d" % (k + 1), "position": rounded([x, BUMP[1] / 2, z]),
                       "rotation": {"euler": [0, round(yaw, 3), 0]},
                       "components": [shape("Box", "#f2c14e", BUMP), box_collider(BUMP)]})
    return pieces


def finish_objects(points, par):
    x, z, yaw = points[-1]
    # The line a little before the end of the road, so the truck crosses it on the road.
    back = 6.0
    fx, fz = x - math.sin(math.radians(yaw)) * back, z - math.cos(math.radians(yaw)) * back
    posts = [{"name": "Post%s" % side, "position": [s * (ROAD_WIDTH / 2 + 0.4), 2.5, 0],
              "components": [shape("Cylinder", "#ffffff", [0.3, 5.0, 0.3])]} for side, s in (("L", -1), ("R", 1))]
    banner = {"name": "Banner", "position": [0, 5.2, 0],
              "components": [shape("Box", "#2e8b57", [ROAD_WIDTH + 1.2, 0.8, 0.2])]}
    return {"name": "Finish", "position": rounded([fx, 0.0, fz]), "rotation": {"euler": [0, round(yaw, 3), 0]},
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [ROAD_WIDTH, 4.0, 2.0],
                                                             "center": [0, 2.0, 0]}},
                           {"type": "FinishLine", "fields": {"parSeconds": float(par)}}],
            "children": posts + [banner]}


def route_objects(points):
    """The way for the playtest recorder's driver: the road's middle, on past the finish line."""
    x, z, yaw = points[-1]
    extra = [(x + math.sin(math.radians(yaw)) * d, z + math.cos(math.radians(yaw)) * d) for d in (5.0, 10.0)]
    way = [(p[0], p[1]) for p in points[2::2]] + extra  # every 5 m
    return {"name": "Route", "children": [{"name": "W%d" % i, "position": rounded([p[0], 0.0, p[1]])}
                                          for i, p in enumerate(way)]}


def scenery(points, n):
    """Trees beside the road, off it by a few metres."""
    trees = []
    for k, (x, z, yaw) in enumerate(points[4::12]):
        side = 1 if (k + n) % 2 else -1
        rx, rz = math.cos(math.radians(yaw)), -math.sin(math.radians(yaw))
        tx, tz = x + rx * side * (ROAD_WIDTH / 2 + 4.0), z + rz * side * (ROAD_WIDTH / 2 + 4.0)
        trees.append({"name": "Tree%d" % (k + 1), "position": rounded([tx, 0.0, tz]), "components": look(
            "tree_round", [shape("Box", "#6b4f2a", [0.4, 2.0, 0.4], [0, 1.0, 0]),
                           shape("Sphere", "#3f7d3a", [3.0, 2.8, 3.0], [0, 3.2, 0])])})
    return trees


def cargo_offsets(kind):
    """Boxes' centres on the deck, in the truck's frame."""
    y = DECK_TOP + BOX / 2 + 0.01
    rows = {"2x2": [-2.9, -1.8], "2x3": [-2.9, -1.85, -0.8], "1x3": [-2.9, -1.85, -0.8], "2x2+2": [-2.7, -1.7]}[kind]
    columns = [0.0] if kind == "1x3" else [-0.5, 0.5]
    boxes = [(cx, y, rz) for rz in rows for cx in columns]
    if kind == "2x2+2":
        boxes += [(cx, y + BOX + 0.01, -2.2) for cx in columns]
    return boxes


def cargo(n, start):
    sx, sz, syaw = start
    r = math.radians(syaw)
    out = []
    for k, (lx, ly, lz) in enumerate(cargo_offsets(course(n)["cargo"])):
        wx = sx + lx * math.cos(r) + lz * math.sin(r)
        wz = sz - lx * math.sin(r) + lz * math.cos(r)
        out.append({"name": "Box%d" % (k + 1), "position": rounded([wx, ly, wz]),
                    "rotation": {"euler": [0, round(syaw, 3), 0]},
                    "components": look("cargo_box", [shape("Box", "#c68642", [BOX, BOX, BOX])]) + [
                        {"type": "RigidBody", "fields": {"mass": 30.0}},
                        box_collider([BOX, BOX, BOX]), {"type": "destroyer"}]})
    return out


def truck():
    """The truck: a body on four wheels, the cab and a deck with low boards round it."""
    def part(name, size, pos, color):
        return {"name": name, "tag": "Player", "position": pos, "components": [
            shape("Box", color, size), box_collider(size)]}
    children = [
        part("Chassis", [2.4, 0.55, 7.0], [0, 0.825, -0.06], "#3a5a40"),
        part("Cab", [2.4, 1.6, 2.2], [0, 1.9, 2.35], "#588157"),
        part("BoardL", [0.1, 0.3, 4.7], [-1.15, DECK_TOP + 0.15, -1.2], "#344e41"),
        part("BoardR", [0.1, 0.3, 4.7], [1.15, DECK_TOP + 0.15, -1.2], "#344e41"),
        part("Tailgate", [2.4, 0.3, 0.1], [0, DECK_TOP + 0.15, -3.55], "#344e41"),
    ]
    if MODEL_RENDERER is not None:
        for c in children:
            c["components"] = [k for k in c["components"] if k["type"] != "Shape"]
        children.append({"name": "Model", "components": look("truck", [])})
    return {"name": "Truck", "tag": "Player", "components": [
        {"type": "RigidBody", "fields": {"mass": 6000.0, "centerOfMass": [0, 0.9, 0], "angularDrag": 0.5}},
        {"type": "CarController", "fields": {
            "maxSpeedKmh": 60.0, "engineForce": 13000.0, "brakeTorque": 4200.0, "maxSteerAngle": 38.0,
            "wheelbase": 4.2, "track": 1.95, "wheelRadius": 0.46, "maxLateralAcceleration": 4.0}},
        {"type": "PlayerDriver"}], "children": children}


def pause_canvas():
    pause = "LevelContent#ClassicPause"
    return {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        ui("PauseButton", (1760, 40), (120, 100), [{"type": "Button", "fields": {
            "onClick": [pause + ".Pause"], "color": "#14324ae0"}}],
           [ui("Label", (0, 0), (0, 0), [text("II", 48)], anchors=([0, 0], [1, 1]))]),
        ui("PausePanel", (0, 0), (0, 0), [{"type": "Panel", "fields": {"color": "#000000b0"}}],
           anchors=([0, 0], [1, 1]), active=False, children=[
               ui("Title", (0, 300), (0, 140), [text("Paused", 96)], anchors=([0, 0], [1, 0])),
               button("Resume", (760, 500), (400, 120), pause + ".Resume", "Resume", "#2e8b57"),
               button("Home", (760, 660), (400, 120), pause + ".Home", "Menu", "#8a3b3b"),
           ]),
    ]}


def gameplay(level=0):
    content = []
    truck_content = []
    placements = []
    for n in range(1, LEVEL_COUNT + 1):
        start = (0.0, 0.0, 0.0)
        placements.append({"name": "Start%d" % n, "position": [start[0], 0, start[1]],
                           "rotation": {"euler": [0, start[2], 0]}})
        if level and n != level:
            # A level scene holds its own level; the lists still name an entry for every level.
            content.append({"name": "Level%d" % n, "active": False})
            truck_content.append({"name": "Level%d" % n, "active": False})
            continue
        c = course(n)
        points, bumps, segments = walk(c["steps"])
        content.append({"name": "Level%d" % n, "active": False,
                        "children": road_objects(segments, bumps) + [finish_objects(points, c["par"]),
                                                                     route_objects(points)] + scenery(points, n)})
        truck_content.append({"name": "Level%d" % n, "active": False, "children": cargo(n, start)})
    crops = []
    for i in range(8):
        crops.append({"name": "Crop%d" % (i + 1), "position": [-40 + (i % 4) * 2, 0.5, -40 + (i // 4) * 2],
                      "components": look("crop", [shape("Cylinder", "#e9d8a6", [0.6, 1.0, 0.6])]) + [
                          {"type": "ClipAnimation", "fields": {"defaultClip": "Cut", "clipSeconds": 1.0}},
                          box_collider([1.2, 1.0, 1.2], trigger=True), {"type": "Crop"}]})
    objects = [
        {"name": "Ground", "layer": LOST_LAYER, "position": [0, -0.5, 0],
         "components": [shape("Box", "#7a9a55", [800, 1, 800]), box_collider([800, 1, 800])]},
        {"name": "Content", "children": content},
        {"name": "TruckContent", "children": truck_content},
        {"name": "Placements", "children": placements},
        truck(),
        # The farm behind every start: the tractor's marker, the harvester and its crops.
        {"name": "Tractor", "position": [-30, 0, -40], "components": look(
            "tractor", [shape("Box", "#d62828", [2, 2, 3])])},
        {"name": "TractorPoint", "components": [{"type": "TractorPoint", "fields": {"Tractor": "Tractor"}}]},
        {"name": "Harvester", "tag": "Harvester", "position": [-45, 1.1, -40], "components": look(
            "harvester", [shape("Box", "#fcbf49", [2.4, 2.2, 3.4])]) + [
            {"type": "RigidBody", "fields": {"mass": 3000, "constraints": 112}}, box_collider([2.4, 2.2, 3.4])]},
        {"name": "Field", "children": crops},
        {"name": "LevelContent", "components": [
            {"type": "SetActive", "fields": {"Levels": ["Content/Level%d" % n for n in range(1, 21)]}},
            {"type": "TruckPlacements", "fields": {
                "Levels": ["TruckContent/Level%d" % n for n in range(1, 21)],
                "Placements": ["Placements/Start%d" % n for n in range(1, 21)],
                "Truck": "Truck"}},
            {"type": "ClassicPause", "fields": {"pausePanel": "Canvas/PausePanel",
                                                "pauseButton": "Canvas/PauseButton"}}]},
        # After the content switches, so that it follows the truck from where they put it.
        {"name": "Camera", "position": [0, 6, -12], "components": [
            {"type": "Camera", "fields": {"backgroundColor": "#87ceeb", "fieldOfView": 60.0}},
            {"type": "FollowCamera", "fields": {"target": "Truck#CarController", "distance": 13.0,
                                                "height": 6.0, "lookHeight": 1.5}}]},
        pause_canvas(),
    ]
    if level:
        # A level scene of the level grid: it says which level it is before anything reads "Level".
        objects.insert(0, {"name": "SceneLevel", "components": [{"type": "SceneLevel", "fields": {"level": level}}]})
    return {"objects": objects}


# Styles: the captions stay empty, so colour per state and an image name (which the window shows
# as the element's label) carry each element's meaning.
def style(color, image="", hover=None, active=None, text_color="#ffffff"):
    s = {"normal": {"background": color, "textColor": text_color}}
    if image:
        s["normal"]["backgroundImage"] = image
    s["hover"] = {"background": hover or color}
    s["active"] = {"background": active or color}
    if image:
        s["hover"]["backgroundImage"] = image
        s["active"]["backgroundImage"] = image
    s["fontSize"] = 40
    return s


def button_style(color, hover, active, image):
    return style(color, image, hover, active)


GREEN = ("#2e8b57", "#3cb371", "#1f5f3b")
BLUE = ("#2a6f97", "#3d8bbd", "#1b4965")
RED = ("#9b2226", "#c1121f", "#6a040f")
GOLD = ("#b08900", "#d4a600", "#7a5f00")


def screen(type_name, fields):
    return {"objects": [{"name": type_name, "components": [{"type": type_name, "fields": fields}]}]}


def main_menu():
    f = {"BackR": [0, 0, 1280, 800], "BackS": style("#0b3d2e"),
         "Panel": [340, 120, 600, 600], "PanelS": style("#14324a", "Farm Truck"),
         "SettingsPanel": [960, 220, 300, 360], "SettingsR": style("#1b263b", "Controls"),
         "Steering": [990, 300, 240, 110], "SteeringS": button_style(*BLUE, "Wheel"),
         "touche": [990, 440, 240, 110], "toucheS": button_style(*BLUE, "Touch"),
         "Settings": [1030, 40, 220, 90], "SettingsS": button_style(*GOLD, "Settings"),
         "Play": [440, 220, 400, 130], "PlayS": button_style(*GREEN, "Play"),
         "More": [440, 380, 400, 100], "MoreS": button_style(*BLUE, "More"),
         "RateUS": [440, 500, 400, 100], "RateUSS": button_style(*BLUE, "Rate us"),
         "Exit": [440, 620, 400, 80], "ExitS": button_style(*RED, "Exit")}
    return screen("MainMenu", f)


def levels():
    f = {"BackR": [0, 0, 1280, 800], "BackS": style("#0b3d2e", "Levels"),
         "BackBR": [30, 30, 160, 90], "BackBS": button_style(*RED, "Back")}
    for s in range(1, 11):
        row, col = divmod(s - 1, 5)
        rect = [140 + col * 210, 220 + row * 260, 170, 170]
        f["Lev%d" % s] = rect
        f["Lev%dS" % s] = button_style(*GREEN, str(s))
        if s > 1:
            f["Lock%d" % s] = rect
            f["Lock%dS" % s] = style("#444444", "Locked %d" % s, text_color="#aaaaaa")
    return screen("Levels", f)


def game_over():
    return screen("GameOver", {
        "Background": [0, 0, 1280, 800], "BackgroundS": style("#3d0b0b"),
        "GameOverPanel": [290, 150, 700, 500], "GameOverPanelS": style("#1b1b1b", "Game over"),
        "MainMenuR": [350, 480, 260, 110], "MainMenuS": button_style(*BLUE, "Home"),
        "RestartR": [670, 480, 260, 110], "RestartS": button_style(*GREEN, "Restart")})


def level_complete():
    return screen("levelcomp", {
        "BackR": [0, 0, 1280, 800], "BackS": style("#0b3d2e"),
        "PanelR": [290, 150, 700, 500], "PanelS": style("#14324a", "Level complete"),
        "NextR": [670, 480, 260, 110], "NextS": button_style(*GREEN, "Next"),
        "MainR": [350, 480, 260, 110], "MainS": button_style(*BLUE, "Home")})


def write(folder, name, doc):
    with open(os.path.join(folder, "scenes", name + ".json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "data"
    with open(os.path.join(root, "builds", "classic.json"), "w") as f:
        f.write('{"scenes": [' + ", ".join('"%s"' % s for s in BUILD) + "]}\n")
    write(root, "ClassicMenu", list_menu())
    write(root, "ClassicLevel", gameplay())
    write(root, "MainMenu", main_menu())
    write(root, "Levels", levels())
    write(root, "GameOver", game_over())
    write(root, "LevelComplete", level_complete())
    write(root, "ClassicLoading", {"objects": [{"name": "Loading", "components": [{"type": "Loading"}]}]})
    write(root, "ClassicStart", {"objects": [{"name": "Start", "components": [{"type": "mains"}, {"type": "LoadingAd"}]}]})
    for level, name in enumerate(LEVEL_SCENES, start=1):
        write(root, name, gameplay(level))


if __name__ == "__main__":
    main()
