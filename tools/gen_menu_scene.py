#!/usr/bin/env python3
"""Writes the menu scene (data/scenes/Menu.json): the main panel with its settings and exit dialogs,
one level button per level of the gameplay scene, the bus showroom, the coin balance, background
music and a camera. Laid out on a 1920 x 1080 reference canvas.

    tools/gen_menu_scene.py [LEVELS] > data/scenes/Menu.json

LEVELS is the number of levels of data/scenes/MySceneMobile.json (8)."""
import json, sys

LEVELS = int(sys.argv[1]) if len(sys.argv) > 1 else 8
C = "MenuController#MainMenuScript."

def rect(x, y, w, h):
    return {"type": "UiRect", "fields": {"position": [x, y], "size": [w, h]}}

def stretch():
    return {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}

def text(t, size=40, color="#ffffff", align="Center"):
    return {"type": "Text", "fields": {"text": t, "fontSize": size, "color": color, "alignment": align,
                                        "raycastTarget": False}}

def label(t, size=44, color="#ffffff"):
    return {"name": "Label", "components": [stretch(), text(t, size, color)]}

def button(name, x, y, w, h, calls, caption, color="#2e7d32", active=True, interactable=True, extra=None, shows=None,
           haptic=False):
    comps = [rect(x, y, w, h), {"type": "Button", "fields": {"interactable": interactable, "color": color, "onClick": calls}}]
    if shows:
        comps.append(switch(shows))
    if haptic:
        comps.append({"type": "DOVibration"})  # a medium-impact haptic on every click
    obj = {"name": name, "components": comps,
           "children": (extra or []) + [label(caption)]}
    if not active:
        obj["active"] = False
    return obj

def switch(target):
    return {"type": "ObjectSwitch", "fields": {"target": target}}

# ---- main panel ----
def modal(name, x, y, w, h, children):
    """A dialog over the whole screen: a dimmed backdrop that keeps presses from the panel behind,
    a box at (x, y), and the controls, placed from the box's corner, directly below the dialog."""
    for child in children:
        child["components"][0]["fields"]["position"] = [x + child["components"][0]["fields"]["position"][0],
                                                        y + child["components"][0]["fields"]["position"][1]]
    box = {"name": "Box", "components": [rect(x, y, w, h), {"type": "Panel", "fields": {"color": "#1b2a41"}}]}
    return {"name": name, "active": False,
            "components": [stretch(), {"type": "Panel", "fields": {"color": "#00000099"}}],
            "children": [box] + children}

# The settings: the design's volume, music and sound on the left with the reminder and the
# vibration; the controls, the camera, the accessibility choices and the graphics on the right.
# Each row is its name and a button that shows the setting's value and changes it.
S = "Canvas/MenuPanel/SettingsPanel/"
M = "Canvas/MenuPanel/SettingsPanel#SettingsMenu."
ROW_H, ROW_GAP = 80, 18

def row_y(i):
    return 130 + i * (ROW_H + ROW_GAP)

def row_label(name, caption, column, i):
    return {"name": name + "Label", "components": [rect(60 + column * 720, row_y(i), 330, ROW_H),
                                                     text(caption, 38, align="Left")]}

def value_button(name, column, i, calls, caption="", color="#1565c0", active=True):
    b = button(name, 400 + column * 720, row_y(i), 300, ROW_H, calls, caption, color, active=active)
    b["children"][-1]["components"][1]["fields"]["fontSize"] = 38
    return b

def slider_row(name, column, i, value, lo, hi, call, width=300):
    return {"name": name, "components": [rect(400 + column * 720, row_y(i) + 22, width, 40),
        {"type": "Slider", "fields": {"value": value, "minValue": lo, "maxValue": hi,
                                      "onValueChanged": [call], "fillColor": "#fbc02d"}}]}

settings_rows = [
    row_label("Volume", "Volume", 0, 0), slider_row("VolumeSlider", 0, 0, 1.0, 0.0, 1.0, C + "OnVolumeChange()"),
    # The button shown is the one that switches to the other state; it reads the state it is in.
    row_label("Music", "Music", 0, 1),
    value_button("MusicOn", 0, 1, [C + "MusioOnOff()"], "Off", "#546e7a", active=False),
    value_button("MusicOff", 0, 1, [C + "MusioOnOff()"], "On"),
    row_label("Sound", "Sound", 0, 2),
    value_button("SoundOn", 0, 2, [C + "AudioOnOff()"], "Off", "#546e7a", active=False),
    value_button("SoundOff", 0, 2, [C + "AudioOnOff()"], "On"),
    row_label("Reminders", "Reminders", 0, 3), value_button("Reminders", 0, 3, [M + "ToggleReminders()"]),
    row_label("Vibration", "Vibration", 0, 4), value_button("Vibration", 0, 4, [M + "ToggleVibration()"]),
    row_label("Controls", "Controls", 1, 0), value_button("Controls", 1, 0, [M + "NextControls()"]),
    row_label("CameraDistance", "Camera", 1, 1),
    slider_row("CameraDistanceSlider", 1, 1, 1.0, 0.6, 1.6, M + "OnCameraDistanceChange()", width=200),
    {"name": "CameraDistanceValue", "components": [rect(1330, row_y(1), 100, ROW_H), text("", 36)]},
    row_label("RelaxedTimer", "Relaxed timer", 1, 2), value_button("RelaxedTimer", 1, 2, [M + "ToggleRelaxedTimer()"]),
    row_label("LargeText", "Larger text", 1, 3), value_button("LargeText", 1, 3, [M + "ToggleLargeText()"]),
    row_label("ColourSafe", "Colour-safe", 1, 4), value_button("ColourSafe", 1, 4, [M + "ToggleColourSafe()"]),
    row_label("Graphics", "Graphics", 1, 5), value_button("Graphics", 1, 5, [M + "NextGraphicsQuality()"]),
]
# Below the coin bar, which stays in sight over the dimmed menu.
settings_panel = modal("SettingsPanel", 180, 205, 1560, 850, [
        {"name": "Title", "components": [rect(0, 30, 1560, 90), text("Settings", 64)]},
    ] + settings_rows + [
        button("CloseButton", 630, 740, 300, 80, [S + "CloseButton#ObjectSwitch.SetTargetActive(false)"],
               "Close", "#6d4c41", shows="Canvas/MenuPanel/SettingsPanel"),
    ])
settings_panel["components"].append({"type": "SettingsMenu", "fields": {
    "remindersText": S + "Reminders/Label#Text", "vibrationText": S + "Vibration/Label#Text",
    "controlsText": S + "Controls/Label#Text", "cameraDistanceSlider": S + "CameraDistanceSlider#Slider",
    "cameraDistanceText": S + "CameraDistanceValue#Text", "relaxedTimerText": S + "RelaxedTimer/Label#Text",
    "largeTextText": S + "LargeText/Label#Text", "colourSafeText": S + "ColourSafe/Label#Text",
    "graphicsText": S + "Graphics/Label#Text"}})

exit_dialog = modal("ExitDialog", 560, 340, 800, 400, [
        {"name": "Question", "components": [rect(0, 50, 800, 120), text("Do you want to exit the game?", 52)]},
        button("YesButton", 100, 240, 260, 100, [C + "ExitYesBtn()"], "Yes", "#c62828"),
        button("NoButton", 440, 240, 260, 100,
               [C + "ExitNoBtn()", "Canvas/MenuPanel/ExitDialog/NoButton#ObjectSwitch.SetTargetActive(false)"], "No",
               shows="Canvas/MenuPanel/ExitDialog"),
    ])

menu_panel = {"name": "MenuPanel", "components": [stretch(), {"type": "Panel", "fields": {"color": "#0d47a1"}}],
    "children": [
        {"name": "Title", "components": [rect(360, 110, 1200, 180), text("Coach Bus", 120)]},
        button("StartButton", 710, 360, 500, 140, [C + "MainStartBtn()"], "Start", haptic=True),
        button("SettingsButton", 710, 530, 500, 110,
               [C + "SettingButton()", "Canvas/MenuPanel/SettingsButton#ObjectSwitch.SetTargetActive(true)"],
               "Settings", "#1565c0", shows="Canvas/MenuPanel/SettingsPanel"),
        button("RateButton", 710, 670, 240, 100, [C + "RateUsButton()"], "Rate", "#6a1b9a"),
        button("MoreButton", 970, 670, 240, 100, [C + "MoreAppsButton()"], "More", "#6a1b9a"),
        button("ExitButton", 710, 800, 500, 100,
               [C + "ExitBtn()", "Canvas/MenuPanel/ExitButton#ObjectSwitch.SetTargetActive(true)"], "Exit", "#c62828",
               shows="Canvas/MenuPanel/ExitDialog"),
        settings_panel,
        exit_dialog,
    ]}

# ---- level selection ----
cols = 4
bw, bh, gap = 340, 200, 40
rows = (LEVELS + cols - 1) // cols
grid_w = cols * bw + (cols - 1) * gap
x0 = (1920 - grid_w) // 2
y0 = 260
levels = []
for j in range(LEVELS):
    r, c = divmod(j, cols)
    x = x0 + c * (bw + gap)
    y = y0 + r * (bh + gap)
    # The lock marker is the first child; level 1 is playable and shows none.
    lock = {"name": "Lock", "components": [
        {"type": "UiRect", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "position": [0, -60], "size": [0, 60]}},
        {"type": "Image", "fields": {"color": "#000000b0", "raycastTarget": False}}],
        "children": [{"name": "Label", "components": [stretch(), text("Locked", 36, "#ffca28")]}]}
    if j == 0:
        lock["active"] = False
    # The level's record (LevelRecords): three stars along the top, the best time under the name.
    pip = lambda i: {"name": "Star%d" % (i + 1), "components": [
        rect(i * 42, 0, 30, 30), {"type": "Image", "fields": {"color": "#ffffff38", "raycastTarget": False}}]}
    record = [
        {"name": "Stars", "components": [{"type": "UiRect", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                                                                      "position": [-57, 16], "size": [114, 30]}}],
         "children": [pip(i) for i in range(3)]},
        {"name": "Best", "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1],
                                                                     "position": [0, -58], "size": [0, 44]}},
                                        text("", 30, "#ffe082")]},
    ]
    levels.append(button("Level%d" % (j + 1), x, y, bw, bh, [C + "MissionSelection(%d)" % j], "Level %d" % (j + 1),
                         "#2e7d32", interactable=(j == 0), extra=[lock] + record))
level_panel = {"name": "LevelSelectionPanel", "active": False,
    "components": [stretch(), {"type": "Panel", "fields": {"color": "#004d40"}}],
    "children": [
        {"name": "Title", "components": [rect(360, 90, 1200, 120), text("Select a level", 88)]},
        {"name": "Levels", "components": [{"type": "UiRect", "fields": {"size": [1920, 1080]}}], "children": levels},
        button("BackButton", 60, 940, 280, 100, [C + "BackLevel()"], "Back", "#6d4c41"),
    ]}

# ---- showroom (see-through: the bus on show stands behind it) ----
car_panel = {"name": "CarSelectionPanel", "active": False, "components": [stretch()],
    "children": [
        {"name": "TopBar", "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "size": [0, 130]}},
                                          {"type": "Panel", "fields": {"color": "#00000090"}}],
         "children": [{"name": "Title", "components": [stretch(), text("Choose your bus", 72)]}]},
        button("PreviousButton", 60, 460, 160, 160, [C + "CarPre()"], "<", "#37474f"),
        button("NextButton", 1700, 460, 160, 160, [C + "CarNext()"], ">", "#37474f"),
        {"name": "PriceLine", "components": [rect(360, 800, 1200, 80), text("", 52, "#ffeb3b")]},
        {"name": "ActionButton", "components": [rect(760, 900, 400, 130),
            {"type": "Button", "fields": {"color": "#2e7d32", "onClick": [C + "SelectOrBuy()"]}},
            {"type": "DOVibration"}],
         "children": [label("Select", 56)]},
        button("BackButton", 60, 940, 280, 100, [C + "BackCar()"], "Back", "#6d4c41"),
    ]}

coin_bar = {"name": "CoinBar", "components": [rect(1480, 100, 420, 90), {"type": "Panel", "fields": {"color": "#000000a0"}}],
    "children": [
        {"name": "Caption", "components": [rect(20, 0, 180, 90), text("Coins", 44, "#ffca28", "Left")]},
        {"name": "Coins", "components": [rect(200, 0, 200, 90), text("0", 48, "#ffffff", "Right")]},
    ]}

canvas = {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [1920, 1080]}}],
          "children": [menu_panel, level_panel, car_panel, coin_bar]}

# ---- the buses on show, as they look in play ----
# The body and windows of bus0..bus4 in data/content/buses (same sizes and colours), standing still.
BUSES = [  # colour, length, width, height
    ([0.95, 0.75, 0.1], 12.0, 2.5, 2.7),
    ([0.85, 0.15, 0.12], 10.5, 2.4, 2.6),
    ([0.15, 0.45, 0.85], 13.0, 2.55, 3.2),
    ([0.2, 0.7, 0.3], 11.0, 2.5, 3.9),
    ([0.95, 0.95, 0.95], 13.5, 2.55, 3.4),
]

def shape(kind, color, size=None):
    f = {"kind": kind, "color": color}
    if size:
        f["size"] = size
    return {"type": "Shape", "fields": f}

def r(v):
    return round(v, 4)

def bus(n, look):
    color, length, width, height = look
    parts = [
        {"name": "Body", "position": [0, r(0.6 + height / 2), 0], "components": [shape("Box", color, [width, height, length])]},
        {"name": "Windows", "position": [0, r(0.6 + height * 0.72), 0.2],
         "components": [shape("Box", [0.2, 0.25, 0.3], [r(width + 0.04), r(height * 0.3), r(length - 1.2)])]},
    ]
    return {"name": "Bus%d" % n, "active": False, "position": [1.4, 0, 0], "rotation": {"euler": [0, 35, 0]}, "children": parts}

showroom = {"name": "Showroom", "children": [
    {"name": "Floor", "components": [shape("Plane", "#9e9e9e", [40, 1, 40])]},
] + [bus(n, look) for n, look in enumerate(BUSES)]}

camera = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -15], "rotation": {"euler": [17.5, 0, 0]},
          "components": [{"type": "Camera", "fields": {"fieldOfView": 50}},
                         # fitted to the screen's aspect, and orbiting the bus on show
                         {"type": "CameraSettings"},
                         {"type": "CameraMove2", "fields": {"cameraRotateSpeed": 5, "vehicleRoot": "Showroom/Bus0"}}]}

LV = "Canvas/LevelSelectionPanel/Levels/Level%d/"
controller = {"name": "MenuController", "components": [
    {"type": "AudioSource", "fields": {"clip": "click", "clipSeconds": 0.2}},
    {"type": "LevelRecords", "fields": {
        "bestTimes": [(LV % (j + 1)) + "Best#Text" for j in range(LEVELS)],
        "stars": [(LV % (j + 1)) + "Stars" for j in range(LEVELS)]}},
    {"type": "MainMenuScript", "fields": {
        "menuPanel": "Canvas/MenuPanel",
        "levelSelectionPanel": "Canvas/LevelSelectionPanel",
        "carSelectionPanel": "Canvas/CarSelectionPanel",
        "m_Cars": ["Showroom/Bus%d" % n for n in range(5)],
        "m_currentCar": 0,
        "m_CLick": "MenuController#AudioSource",
        "m_VolumeSlider": "Canvas/MenuPanel/SettingsPanel/VolumeSlider#Slider",
        "m_BtnText": "Canvas/CarSelectionPanel/ActionButton/Label#Text",
        "m_Price": "Canvas/CarSelectionPanel/PriceLine#Text",
        "m_Coins": "Canvas/CoinBar/Coins#Text",
        "m_Levels": ["Canvas/LevelSelectionPanel/Levels/Level%d" % (j + 1) for j in range(LEVELS)],
        "soundOn": "Canvas/MenuPanel/SettingsPanel/SoundOn",
        "soundOff": "Canvas/MenuPanel/SettingsPanel/SoundOff",
        "musicOn": "Canvas/MenuPanel/SettingsPanel/MusicOn",
        "musicOff": "Canvas/MenuPanel/SettingsPanel/MusicOff",
        "bgMusic": "BgMusic",
    }}]}

music = {"name": "BgMusic", "components": [
    {"type": "AudioSource", "fields": {"clip": "music", "clipSeconds": 120, "loop": True, "playOnAwake": True, "volume": 0.6}}]}

scene = {"objects": [camera, showroom, canvas, controller, music]}

def dump_comp(c, pad):
    line = json.dumps(c)
    if len(line) <= 150 or "fields" not in c:
        return line
    # A long component gets one field a line.
    fields = (",\n" + pad + "     ").join("%s: %s" % (json.dumps(k), json.dumps(v)) for k, v in c["fields"].items())
    return '{"type": %s, "fields": {\n%s     %s}}' % (json.dumps(c["type"]), pad, fields)

def dump_obj(o, ind):
    pad = " " * ind
    keys = [k for k in o if k not in ("components", "children")]
    head = ", ".join("%s: %s" % (json.dumps(k), json.dumps(o[k])) for k in keys)
    parts = [head]
    if "components" in o:
        comps = (",\n" + pad + "   ").join(dump_comp(c, pad) for c in o["components"])
        parts.append('"components": [\n' + pad + "   " + comps + "]")
    if "children" in o:
        kids = ",\n".join(dump_obj(c, ind + 2) for c in o["children"])
        parts.append('"children": [\n' + kids + "]")
    return pad + "{" + (",\n" + pad + " ").join(parts) + "}"

print('{"objects": [\n' + ",\n".join(dump_obj(o, 1) for o in scene["objects"]) + "\n]}")
