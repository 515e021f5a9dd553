#!/usr/bin/env python3
"""Writes the menu scene (data/scenes/Menu.json): the main panel with its settings and exit dialogs,
one level button per level of the gameplay scene (the level list of tools/content/levels.py, which
writes that scene's levels), the bus showroom, the coin balance, background music and a camera. Laid
out on a fitted canvas, 1920 x 1080 units on landscape screens and 1080 x 1920 on portrait ones
(tools/content/ui_kit.py).

    tools/gen_menu_scene.py > data/scenes/Menu.json"""
import json, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "content"))
from ui_kit import (ACCENT, BACKDROP, DANGER, MUTED, NEUTRAL, PRIMARY, SECONDARY, TEXT, VIOLET, backdrop, button,
                    comp, dialog, icon, label, obj, panel, place, stretch, switch, text, title)
import levels as level_list

LEVELS = len(level_list.LEVELS)
C = "MenuController#MainMenuScript."

# ---- main panel ----
# The settings, a row each: its name, and a slider or a button that shows the setting's value and
# changes it. The design's volume, music and sound come first, with the reminder, the vibration and
# the demo ads (the stand-ins where there is no ad network); then the controls, the camera, the
# accessibility choices and the graphics. Two columns on a wide screen, one on a tall one; the box
# stays below the coin bar, which is drawn over the dimmed menu.
S = "Canvas/MenuPanel/SettingsPanel/"
M = "Canvas/MenuPanel/SettingsPanel#SettingsMenu."
ROW_H, ROW_PITCH, FIRST_ROW = 80, 94, 140
BOX_L = (180, 130, 1560, 850)   # x, y, w, h: landscape; over the whole title behind it
BOX_P = (40, 290, 1000, 1434)   # portrait
SETTING_ROWS = [  # object name, caption; left column first (six), then the right (six)
    ("Volume", "Volume"), ("Music", "Music"), ("Sound", "Sound"), ("Reminders", "Reminders"),
    ("Vibration", "Vibration"), ("DemoAds", "Demo ads"), ("Controls", "Controls"),
    ("CameraDistance", "Camera"), ("RelaxedTimer", "Relaxed timer"), ("LargeText", "Larger text"),
    ("ColourSafe", "Colour-safe"), ("Graphics", "Graphics"),
]
LEFT_ROWS = 6

def row_at(i, x, w, dy=0, h=ROW_H):
    """Where a row's part (`x` and `w` within its column) lies: landscape and portrait, canvas units."""
    column, r = (0, i) if i < LEFT_ROWS else (1, i - LEFT_ROWS)
    land = (BOX_L[0] + 60 + column * 740 + x, BOX_L[1] + FIRST_ROW + r * ROW_PITCH + dy, w, h)
    # The portrait column is wider: the value sits further right.
    px = x if x == 0 else x + 200
    port = (BOX_P[0] + 50 + px, BOX_P[1] + FIRST_ROW + i * ROW_PITCH + dy, w, h)
    return land, port

def row_index(name):
    return [n for n, _ in SETTING_ROWS].index(name)

def row_label(name):
    i = row_index(name)
    return obj(name + "Label", components=[place(*row_at(i, 0, 380)),
                                           text(SETTING_ROWS[i][1], 40, align="Left", bold=True)])

def value_button(name, calls, caption, color=SECONDARY, row=None, active=True):
    """The caption and colour are the default value's; SettingsMenu shows the stored one."""
    land, port = row_at(row_index(row or name), 400, 300)
    return button(name, caption, land, calls, color, port, active=active, caption_size=38)

def slider(name, row, value, lo, hi, call, w=300):
    return obj(name, components=[place(*row_at(row_index(row), 400, w, 20, 40)),
        comp("Slider", value=value, minValue=lo, maxValue=hi, onValueChanged=[call],
             backgroundColor="#33415a", fillColor=ACCENT, handleColor="#ffffff")])

settings_rows = [
    row_label("Volume"), slider("VolumeSlider", "Volume", 1.0, 0.0, 1.0, C + "OnVolumeChange()"),
    # The button shown is the one that switches to the other state; it reads the state it is in.
    row_label("Music"),
    value_button("MusicOn", [C + "MusioOnOff()"], "Off", NEUTRAL, row="Music", active=False),
    value_button("MusicOff", [C + "MusioOnOff()"], "On", row="Music"),
    row_label("Sound"),
    value_button("SoundOn", [C + "AudioOnOff()"], "Off", NEUTRAL, row="Sound", active=False),
    value_button("SoundOff", [C + "AudioOnOff()"], "On", row="Sound"),
    row_label("Reminders"), value_button("Reminders", [M + "ToggleReminders()"], "On"),
    row_label("Vibration"), value_button("Vibration", [M + "ToggleVibration()"], "On"),
    row_label("DemoAds"), value_button("DemoAds", [M + "ToggleDemoAds()"], "Off", NEUTRAL),
    row_label("Controls"), value_button("Controls", [M + "NextControls()"], "Buttons"),
    row_label("CameraDistance"),
    slider("CameraDistanceSlider", "CameraDistance", 1.0, 0.6, 1.6, M + "OnCameraDistanceChange()", w=190),
    obj("CameraDistanceValue", components=[place(*row_at(row_index("CameraDistance"), 600, 100)),
                                           text("x1.0", 38, MUTED, "Right", bold=True)]),
    row_label("RelaxedTimer"), value_button("RelaxedTimer", [M + "ToggleRelaxedTimer()"], "Off", NEUTRAL),
    row_label("LargeText"), value_button("LargeText", [M + "ToggleLargeText()"], "Off", NEUTRAL),
    row_label("ColourSafe"), value_button("ColourSafe", [M + "ToggleColourSafe()"], "Off", NEUTRAL),
    row_label("Graphics"), value_button("Graphics", [M + "NextGraphicsQuality()"], "High"),
]

def box_part(name, x, y, w, h, t):
    """An object at (x, y, w, h) from the top-left of the box, either way up."""
    return obj(name, components=[place((BOX_L[0] + x, BOX_L[1] + y, w, h), (BOX_P[0] + x * BOX_P[2] // BOX_L[2],
                                                                          BOX_P[1] + y, w * BOX_P[2] // BOX_L[2], h)),
                                 t])

close_land = (BOX_L[0] + (BOX_L[2] - 340) // 2, BOX_L[1] + BOX_L[3] - 140, 340, 100)
close_port = (BOX_P[0] + (BOX_P[2] - 340) // 2, BOX_P[1] + BOX_P[3] - 140, 340, 110)
settings_panel = obj("SettingsPanel", active=False, components=[stretch(), comp("SettingsMenu",
        remindersText=S + "Reminders/Label#Text", vibrationText=S + "Vibration/Label#Text",
        controlsText=S + "Controls/Label#Text", cameraDistanceSlider=S + "CameraDistanceSlider#Slider",
        cameraDistanceText=S + "CameraDistanceValue#Text", relaxedTimerText=S + "RelaxedTimer/Label#Text",
        largeTextText=S + "LargeText/Label#Text", colourSafeText=S + "ColourSafe/Label#Text",
        graphicsText=S + "Graphics/Label#Text", demoAdsText=S + "DemoAds/Label#Text")], children=[
        backdrop(),
        obj("Box", components=[place(BOX_L, BOX_P), panel()]),
        box_part("Title", 0, 24, BOX_L[2], 100, text("Settings", 64, bold=True)),
    ] + settings_rows + [
        button("CloseButton", "Close", close_land, [S + "CloseButton#ObjectSwitch.SetTargetActive(false)"], NEUTRAL,
               close_port, icon_name="Close", cancel=True, extra_components=[switch("Canvas/MenuPanel/SettingsPanel")]),
    ])

exit_dialog = dialog("ExitDialog", (510, 300, 900, 460), (90, 720, 900, 460), [
        obj("Question", components=[place((40, 120, 820, 120)), text("Do you want to exit the game?", 50)]),
        button("YesButton", "Yes", (90, 290, 320, 120), [C + "ExitYesBtn()"], DANGER, icon_name="Check"),
        button("NoButton", "No", (490, 290, 320, 120),
               [C + "ExitNoBtn()", "Canvas/MenuPanel/ExitDialog/NoButton#ObjectSwitch.SetTargetActive(false)"],
               PRIMARY, icon_name="Close", cancel=True, extra_components=[switch("Canvas/MenuPanel/ExitDialog")]),
    ], title_text="Exit")

menu_panel = obj("MenuPanel", components=[stretch()], children=[
        backdrop("#0f3c86"),
        # A road across the foot of the screen, for a little scenery behind the buttons.
        obj("Road", components=[comp("UiRect", anchorMin=[0, 1], anchorMax=[1, 1], position=[0, -110], size=[0, 110],
                                     relativeTo="Screen"), comp("Panel", color="#2b3440", raycastTarget=False)]),
        obj("RoadLine", components=[comp("UiRect", anchorMin=[0, 1], anchorMax=[1, 1], position=[0, -62], size=[0, 12],
                                         relativeTo="Screen"), comp("Panel", color="#ffd54f80", raycastTarget=False)]),
        title("Coach Bus", (360, 90, 1200, 190), (40, 400, 1000, 190), size=140),
        obj("Tagline", components=[place((360, 270, 1200, 70), (40, 580, 1000, 70)),
                                   text("Pick them up, park it right", 44, MUTED)]),
        button("StartButton", "Start", (700, 380, 520, 150), [C + "MainStartBtn()"], PRIMARY, (190, 760, 700, 170),
               icon_name="Play", caption_size=64, extra_components=[comp("DOVibration")]),
        button("SettingsButton", "Settings", (700, 560, 520, 115),
               [C + "SettingButton()", "Canvas/MenuPanel/SettingsButton#ObjectSwitch.SetTargetActive(true)"],
               SECONDARY, (190, 970, 700, 140), icon_name="Settings",
               extra_components=[switch("Canvas/MenuPanel/SettingsPanel")]),
        button("RateButton", "Rate", (700, 700, 250, 105), [C + "RateUsButton()"], VIOLET, (190, 1150, 340, 130),
               icon_name="Star"),
        button("MoreButton", "More", (970, 700, 250, 105), [C + "MoreAppsButton()"], VIOLET, (550, 1150, 340, 130),
               icon_name="Play"),
        button("ExitButton", "Exit", (700, 830, 520, 105),
               [C + "ExitBtn()", "Canvas/MenuPanel/ExitButton#ObjectSwitch.SetTargetActive(true)"], DANGER,
               (190, 1320, 700, 130), icon_name="Exit", cancel=True,
               extra_components=[switch("Canvas/MenuPanel/ExitDialog")]),
        settings_panel,
        exit_dialog,
    ])

# ---- level selection: a grid that reflows, four across on a wide screen and two on a tall one ----
levels = []
for j in range(LEVELS):
    # The lock marker is the first child; level 1 is playable and shows none.
    lock = obj("Lock", active=(j != 0), components=[
        comp("UiRect", anchorMin=[0, 1], anchorMax=[1, 1], position=[0, -58], size=[0, 52]),
        comp("Image", color="#00000090", radius=18, raycastTarget=False)], children=[
        obj("LockIcon", components=[comp("UiRect", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5],
                                         position=[-100, -20], size=[40, 40]), comp("Icon", icon="Lock", color=ACCENT)]),
        obj("Label", components=[comp("UiRect", anchorMin=[0.5, 0], anchorMax=[0.5, 1], position=[-50, 0], size=[160, 0]),
                                 text("Locked", 36, ACCENT, "Left", bold=True)])])
    b = button("Level%d" % (j + 1), None, (0, 0, 340, 200), [C + "MissionSelection(%d)" % j], PRIMARY,
               interactable=(j == 0), extra=[lock])
    b["children"].append(obj("Number", components=[comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 0], position=[0, 6],
                                                        size=[0, 100]), text(str(j + 1), 84, bold=True)]))
    b["children"].append(obj("Label", components=[comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 0], position=[0, 96],
                                                       size=[0, 44]), text("Level %d" % (j + 1), 32, bold=True)]))
    # The level's record (LevelRecords) where the lock stands on a locked level: its stars, and its
    # best time beside them.
    b["children"].append(obj("Stars", components=[
        comp("UiRect", anchorMin=[0, 1], anchorMax=[0, 1], position=[12, -53], size=[118, 38])], children=[
        obj("Star%d" % (i + 1), components=[comp("UiRect", position=[i * 40, 0], size=[38, 38]),
                                            comp("Icon", icon="Star", color="#1c6028")]) for i in range(3)]))
    b["children"].append(obj("Best", components=[
        comp("UiRect", anchorMin=[0, 1], anchorMax=[1, 1], position=[130, -58], size=[-140, 48]),
        text("", 32, TEXT, "Right", bold=True)]))
    levels.append(b)
level_panel = obj("LevelSelectionPanel", active=False, components=[stretch()], children=[
        backdrop("#0b5e55"),
        title("Select a level", (360, 70, 1200, 130), (40, 150, 1000, 130), size=92),
        obj("Levels", components=[place((100, 240, 1720, 640), (60, 330, 960, 1320)),
                                  comp("UiGrid", cellSize=[340, 200], spacing=[40, 40])], children=levels),
        button("BackButton", "Back", (60, 930, 300, 110), [C + "BackLevel()"], NEUTRAL, (60, 1740, 380, 130),
               icon_name="Back", cancel=True),
    ])

# ---- showroom (see-through: the bus on show stands behind it) ----
# The card of the bus on show: its name and four figures, read from the bus's template
# (frontend/ShowroomCard.h). Under the title bar, beside the turntable on a wide screen and over it
# on a tall one, where the sky is; a caption and its value a row each, two rows of two when upright.
CARD_L = (60, 146, 500, 270)
CARD_P = (60, 290, 960, 260)
CARD = "Canvas/CarSelectionPanel/BusCard/"
FIGURES = [("TopSpeed", "Top speed"), ("Acceleration", "0-50 km/h"), ("Length", "Length"), ("Seats", "Seats")]

def card_part(name, land, port, t):
    """`land` and `port` (x, y, w, h) from the card's top-left corner, either way up."""
    return obj(name, components=[place(land, port), t])

def figure_rows():
    rows = []
    for i, (name, caption) in enumerate(FIGURES):
        land_y = 76 + 46 * i
        col, row = i % 2, i // 2
        port_x, port_y = 40 + 460 * col, 96 + 72 * row
        rows.append(card_part(name + "Caption", (30, land_y, 260, 44), (port_x, port_y, 240, 56),
                              text(caption, 34, MUTED, "Left", bold=True)))
        rows.append(card_part(name, (290, land_y, 180, 44), (port_x + 240, port_y, 180, 56),
                              text("", 36, TEXT, "Right", bold=True)))
    return rows

bus_card = obj("BusCard", components=[place(CARD_L, CARD_P), panel("#0d1626c8", 28),
        comp("ShowroomCard", menu="MenuController#MainMenuScript", buses=["bus%d" % n for n in range(5)],
             nameText=CARD + "Name#Text", topSpeedText=CARD + "TopSpeed#Text",
             accelerationText=CARD + "Acceleration#Text", lengthText=CARD + "Length#Text",
             seatsText=CARD + "Seats#Text")],
    children=[card_part("Name", (30, 10, 440, 62), (40, 16, 880, 72), text("", 48, ACCENT, "Left", bold=True))]
        + figure_rows())

car_panel = obj("CarSelectionPanel", active=False, components=[stretch()], children=[
        obj("TopBar", components=[comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 0], size=[0, 130], relativeTo="SafeArea",
                                       hasPortrait=True, portrait={"anchorMin": [0, 0], "anchorMax": [1, 0],
                                                                   "position": [0, 130], "size": [0, 130]}),
                                  comp("Panel", color="#00000080")],
         children=[obj("Title", components=[stretch(), text("Choose your bus", 72, bold=True)])]),
        button("PreviousButton", None, (40, -90, 180, 180, (0, 0.5)), [C + "CarPre()"], "#37474fe0",
               (30, -90, 160, 180, (0, 0.5)), icon_name="Left", rel="SafeArea"),
        button("NextButton", None, (-220, -90, 180, 180, (1, 0.5)), [C + "CarNext()"], "#37474fe0",
               (-190, -90, 160, 180, (1, 0.5)), icon_name="Right", rel="SafeArea"),
        obj("PriceLine", components=[place((360, 770, 1200, 90), (40, 1440, 1000, 90)), text("", 52, "#ffeb3b", bold=True, shadow=True)]),
        obj("ActionButton", components=[place((740, 870, 440, 140), (270, 1550, 540, 160)),
                                        comp("Button", color=PRIMARY, onClick=[C + "SelectOrBuy()"]),
                                        comp("DOVibration")],
            children=[label("Select", 60, inset=(10, 0, 10, 6))]),
        button("BackButton", "Back", (60, 930, 300, 110), [C + "BackCar()"], NEUTRAL, (60, 1760, 320, 120),
               icon_name="Back", cancel=True),
        bus_card,
    ])

coin_bar = obj("CoinBar", components=[place((-450, 20, 430, 96, (1, 0)), rel="SafeArea"), panel("#000000a0", 48)],
    children=[
        obj("CoinIcon", components=[comp("UiRect", position=[18, 14], size=[68, 68]), comp("Icon", icon="Coin", color=ACCENT)]),
        obj("Caption", components=[comp("UiRect", position=[100, 0], size=[140, 96]), text("Coins", 40, ACCENT, "Left", bold=True)]),
        obj("Coins", components=[comp("UiRect", position=[230, 0], size=[176, 96]), text("0", 48, TEXT, "Right", bold=True)]),
    ])

canvas = obj("Canvas", components=[comp("Canvas", referenceResolution=[1920, 1080], scaleMode="Fit",
                                        portraitReferenceResolution=[1080, 1920])],
             children=[menu_panel, level_panel, car_panel, coin_bar])

# ---- the buses on show, as they look in play ----
# The coaches on their turntable and the camera circling them (tools/content/showroom.py).
import showroom as _showroom  # noqa: E402

showroom = _showroom.showroom()
camera = _showroom.camera()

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
        "actionButton": "Canvas/CarSelectionPanel/ActionButton#Button",
        "exitButton": "Canvas/MenuPanel/ExitButton",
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
