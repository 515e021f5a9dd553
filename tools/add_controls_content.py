#!/usr/bin/env python3
"""Adds the camera rigs and the ambient actors to the generated content: traffic, pedestrians,
spinning coins and sign, and a crate to launch in the town (data/content/environment.json); the
two-view camera switch with its button, and the aspect fit of the vehicle camera, in the gameplay
scene (data/scenes/MySceneMobile.json); the showroom orbit and aspect fit in the menu
(data/scenes/Menu.json). Run from the repository root after tools/gen_play_content.py:

    python3 tools/add_controls_content.py environment gameplay menu

Each addition is made once; running it again changes nothing.
"""
import json, sys

def shape(kind, size, color, center=None):
    f = {"kind": kind, "size": size, "color": color}
    if center: f["offset"] = center
    return {"type": "Shape", "fields": f}

def path_obj(name, points):
    return {"name": name, "components": [{"type": "PathPassenger", "fields": {
                "nodes": [f"Environment/Ambient/Paths/{name}/N{i}" for i in range(len(points))]}}],
            "children": [{"name": f"N{i}", "position": p} for i, p in enumerate(points)]}

def walker(name, path, start, speed, body):
    return {"name": name, "position": start, "components": [
        {"type": "AgentTraffic", "fields": {"path": f"Environment/Ambient/Paths/{path}#PathPassenger", "speed": speed}},
        *body]}

def car(color):
    return [shape("Box", [2.0, 1.4, 4.4], color)]

def person(color):
    return [shape("Capsule", [1.0, 1.8, 1.0], color)]

def environment(path):
    with open(path) as f:
        d = json.load(f)
    root = d["object"]
    if any(c["name"] == "Ambient" for c in root.get("children", [])):
        return
    paths = [
        # Cars keep to the left lane of the outer north-south and east-west roads, away from the lake.
        path_obj("WestRoad", [[-102.5, 0.7, -150], [-102.5, 0.7, 0], [-102.5, 0.7, 150]]),
        path_obj("SouthRoad", [[-150, 0.7, -102.5], [0, 0.7, -102.5], [150, 0.7, -102.5]]),
        # Pedestrians on the pavements beside the roads.
        path_obj("EastPavement", [[107, 0.9, -150], [107, 0.9, -60], [107, 0.9, 30], [107, 0.9, 150]]),
        path_obj("NorthPavement", [[-150, 0.9, 107], [-40, 0.9, 107], [150, 0.9, 107]]),
    ]
    walkers = [
        walker("Car1", "WestRoad", [-102.5, 0.7, -150], 8.0, car([0.8, 0.15, 0.15])),
        walker("Car2", "WestRoad", [-102.5, 0.7, 150], 6.0, car([0.15, 0.3, 0.8])),
        walker("Car3", "SouthRoad", [-150, 0.7, -102.5], 7.0, car([0.9, 0.8, 0.2])),
        walker("Walker1", "EastPavement", [107, 0.9, -150], 1.4, person([0.9, 0.6, 0.4])),
        walker("Walker2", "EastPavement", [107, 0.9, 150], 1.2, person([0.3, 0.7, 0.4])),
        walker("Walker3", "NorthPavement", [-150, 0.9, 107], 1.5, person([0.6, 0.4, 0.8])),
        walker("Walker4", "NorthPavement", [150, 0.9, 107], 1.3, person([0.95, 0.95, 0.95])),
    ]
    coins = [{"name": f"Coin{i}", "position": p, "rotation": {"euler": [90, 0, 0]}, "components": [
        shape("Cylinder", [1.2, 0.15, 1.2], [1.0, 0.8, 0.1]),
        {"type": "Rotator", "fields": {"speed": 90.0, "ForwardZ": True}}]}
        for i, p in enumerate([[-108, 1.5, -40], [-40, 1.5, 108], [108, 1.5, 60]], start=1)]
    sign = {"name": "SpinningSign", "position": [-108, 4.0, -108], "components": [
        shape("Box", [3.0, 1.2, 0.2], [0.9, 0.2, 0.2]),
        {"type": "Rotator", "fields": {"speed": 45.0, "ForwardY": True}}]}
    crate = {"name": "Crate", "position": [-112, 0.5, 108], "components": [
        {"type": "RigidBody", "fields": {"mass": 5.0}},
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
        shape("Box", [1, 1, 1], [0.6, 0.45, 0.25]),
        {"type": "Flying", "fields": {"rb": "Environment/Ambient/Crate", "thrust": 1000.0}}]}
    root.setdefault("children", []).append({"name": "Ambient", "children": [
        {"name": "Paths", "children": paths},
        {"name": "Traffic", "children": walkers},
        {"name": "Coins", "children": coins},
        sign, crate]})
    with open(path, "w") as f:
        json.dump(d, f, indent=1)
        f.write("\n")

def gameplay(path):
    with open(path) as f:
        d = json.load(f)
    objs = d["objects"]
    if any(o["name"] == "TopView" for o in objs):
        return
    cam = next(o for o in objs if o["name"] == "VehicleCamera")
    cam["components"].append({"type": "CameraSettings"})
    objs.append({"name": "TopView", "position": [0, 150, -80], "components": [
        {"type": "CameraRotation", "fields": {
            "Truck": "Levels", "CameraButton": "Canvas/GamePlayPanel/CameraButton#Button",
            "vehicleRig": "VehicleCamera", "TopCamera": "TopView/TopCamera"}}],
        "children": [{"name": "TopCamera", "active": False, "components": [
            {"type": "Camera", "fields": {"fieldOfView": 60.0, "farClipPlane": 1000.0}},
            {"type": "TiltAround", "enabled": False, "fields": {"speed": 1.0}}]}]})
    canvas = next(o for o in objs if o["name"] == "Canvas")
    panel = next(c for c in canvas["children"] if c["name"] == "GamePlayPanel")
    panel["children"].append({"name": "CameraButton", "components": [
        {"type": "UiRect", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "position": [-210, 100], "size": [90, 90]}},
        {"type": "Button", "fields": {"onClick": ["TopView#CameraRotation.CameraFunc()"], "color": [0.2, 0.2, 0.2, 0.8]}}],
        "children": [{"name": "Label", "components": [
            {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
            {"type": "Text", "fields": {"text": "CAM", "fontSize": 28, "alignment": "Center", "color": [1, 1, 1]}}]}]})
    with open(path, "w") as f:
        json.dump(d, f, indent=1)
        f.write("\n")

def menu(path):
    # The menu scene is written by hand in a compact form: insert text, keep everything else as it is.
    with open(path) as f:
        text = f.read()
    d = json.loads(text)
    cam = next(o for o in d["objects"] if o["name"] == "Main Camera")
    if any(c["type"] == "CameraMove2" for c in cam.get("components", [])):
        return
    start = text.index('"name": "Main Camera"')
    end = text.index("}}]}", start) + 2  # after the last component, before the list closes
    added = (',\n    {"type": "CameraSettings"},\n'
             '    {"type": "CameraMove2", "fields": {"cameraRotateSpeed": 5, "vehicleRoot": "Showroom/Bus0"}}')
    text = text[:end] + added + text[end:]
    json.loads(text)
    with open(path, "w") as f:
        f.write(text)


for what in sys.argv[1:]:
    {"environment": lambda: environment("data/content/environment.json"),
     "gameplay": lambda: gameplay("data/scenes/MySceneMobile.json"),
     "menu": lambda: menu("data/scenes/Menu.json")}[what]()
