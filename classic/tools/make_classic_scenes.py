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


def shape(kind, color, size=None):
    s = {"type": "Shape", "fields": {"kind": kind, "color": color}}
    if size:
        s["fields"]["size"] = size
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


def gameplay():
    palette = ["#e63946", "#f4a261", "#e9c46a", "#2a9d8f", "#264653"]
    content = {"name": "Content", "children": [
        {"name": "Level%d" % n, "position": [-12 + 1.2 * (n - 1), 0.05, 12],
         "components": [shape("Cylinder", palette[(n - 1) % 5], [0.8, 0.1, 0.8])]} for n in range(1, 21)]}
    truck_content = {"name": "TruckContent", "children": [
        {"name": "Level%d" % n, "position": [12, 0.05, -12 + 1.2 * (n - 1)],
         "components": [shape("Box", palette[(n - 1) % 5], [0.6, 0.1, 0.6])]} for n in range(1, 21)]}
    # Each level starts the truck on the road at its own place and heading.
    placements = {"name": "Placements", "children": [
        {"name": "Start%d" % n, "position": [-6 + 0.6 * (n - 1), 0, -6 + 0.3 * (n - 1)],
         "rotation": {"euler": [0, (n - 1) * 18, 0]}} for n in range(1, 21)]}
    boxes = []
    for i in range(6):
        row, col = divmod(i, 2)
        # 0.7 m crates: the 1 m crate model at seven tenths, its bottom on the box's.
        boxes.append({"name": "Box%d" % (i + 1), "position": [-0.4 + 0.8 * col, 1.45, -1.2 + 0.8 * row],
                      "components": [{"type": "RigidBody", "fields": {"mass": 20}},
                                     box_collider([0.7, 0.7, 0.7]), {"type": "destroyer"}],
                      "children": [{"name": "Crate", "position": [0, -0.35, 0], "scale": [0.7, 0.7, 0.7],
                                    "components": [model("cargo_box")]}]})
    # The truck's model with colliders for its deck (top 1.1 m, from z -3.6 to 1.2) and its cab.
    truck = {"name": "Truck", "components": [model("truck")], "children": [
        {"name": "Bed", "position": [0, 0.85, -1.2], "components": [box_collider([2.4, 0.5, 4.8])]},
        {"name": "Cab", "position": [0, 1.4, 2.35], "components": [box_collider([2.4, 2.6, 2.2])]},
    ] + boxes}
    crops = []
    for i in range(8):
        crops.append({"name": "Crop%d" % (i + 1), "position": [20 + (i % 4) * 2, 0.5, 6 + (i // 4) * 2],
                      "components": [model("crop", [0, -0.5, 0]),
                                     {"type": "ClipAnimation", "fields": {"defaultClip": "Cut", "clipSeconds": 1.0}},
                                     box_collider([1.2, 1.0, 1.2], trigger=True), {"type": "Crop"}]})
    return {"objects": [
        {"name": "Camera", "position": [0, 14, -22], "rotation": {"euler": [30, 0, 0]},
         "components": [{"type": "Camera", "fields": {"backgroundColor": "#87ceeb"}}]},
        {"name": "Road", "position": [0, -0.25, 0],
         "components": [shape("Box", "#6b705c", [40, 0.5, 40]), box_collider([40, 0.5, 40])]},
        {"name": "LostGround", "layer": 10, "position": [0, -3, 0],
         "components": [shape("Box", "#1d3557", [200, 1, 200]), box_collider([200, 1, 200])]},
        content, truck_content, placements, truck,
        {"name": "Tractor", "position": [16, 0, 0], "components": [model("tractor")]},
        {"name": "TractorPoint", "components": [{"type": "TractorPoint", "fields": {"Tractor": "Tractor"}}]},
        {"name": "Harvester", "tag": "Harvester", "position": [18, 1.1, 12],
         "components": [model("harvester", [0, -1.1, 0]),
                        {"type": "RigidBody", "fields": {"mass": 3000, "constraints": 112}},
                        box_collider([2.4, 2.2, 3.4])]},
        {"name": "Field", "children": crops},
        {"name": "LevelContent", "components": [
            {"type": "SetActive", "fields": {"Levels": ["Content/Level%d" % n for n in range(1, 21)]}},
            {"type": "TruckPlacements", "fields": {
                "Levels": ["TruckContent/Level%d" % n for n in range(1, 21)],
                "Placements": ["Placements/Start%d" % n for n in range(1, 21)],
                "Truck": "Truck"}}]},
    ]}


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
    for name in LEVEL_SCENES:
        write(root, name, gameplay())


if __name__ == "__main__":
    main()
