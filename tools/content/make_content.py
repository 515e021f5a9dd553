#!/usr/bin/env python3
"""Writes the gameplay scene (data/scenes/MySceneMobile.json), the town (data/content/environment.json)
and its district file (data/districts/centre.json), the five bus templates (data/content/buses/) and
their catalogue entries. Run from the repository root:

    python3 tools/content/make_content.py

Each part has its own module: town.py, buses.py, levels.py, gameplay_ui.py (the screens), cameras.py.
The game reads the generated files; it never runs these tools. Edit the modules and run this again
rather than editing the JSON by hand.
"""

import json
import os

from buses import BUSES, bus
from cameras import top_view, vehicle_camera
from common import ROOT, comp, obj, shape, write
from districts import centre
from gameplay_ui import canvas
from levels import LEVELS, level_object
from models import model
from town import environment


GUIDE_MARKS = 24  # the chevrons painted ahead: 80 m of the way at 4 m, and the way backed into a bay
GUIDE_MARK_SCALE = [1.6, 1.0, 1.6]  # 2.4 m across of a 4.5 m lane: they read from the chase camera
GHOST_FILL = [0.3, 1.0, 0.45, 0.22]
GHOST_EDGE = [0.3, 1.0, 0.45, 0.9]
GHOST_FRONT = [1.0, 1.0, 1.0, 0.9]


def guidance():
    """The route guidance: the way painted ahead of the coach, the bay's outline and its beacon, and
    the coach's footprint where it should stand (its shapes are sized to the coach as it parks); and
    the parking sensors' beeps."""
    marks = [obj("Mark%d" % (i + 1), active=False, scale=GUIDE_MARK_SCALE,
                 components=[model("guide_chevron", shadows=False)]) for i in range(GUIDE_MARKS)]
    ghost = obj("Ghost", active=False, components=[
        shape([2.5, 0.01, 12.0], GHOST_FILL)] + [shape([0.15, 0.012, 12.0], GHOST_EDGE) for _ in range(4)] + [
        shape([1.5, 0.014, 0.45], GHOST_FRONT)])
    return obj("Guidance", components=[comp(
        "RouteGuidance", district="centre", marks=["Guidance/Marks/Mark%d" % (i + 1) for i in range(GUIDE_MARKS)],
        beacon="Guidance/Beacon", bayLines="Guidance/BayLines", ghost="Guidance/Ghost"), comp("ParkingSensors")],
        children=[
        obj("Marks", children=marks),
        obj("Beacon", active=False, components=[model("bay_beacon", shadows=False)]),
        obj("BayLines", active=False, components=[model("bay_lines", shadows=False)]),
        ghost,
    ])


def scene():
    levels = [level_object(i, lv) for i, lv in enumerate(LEVELS)]
    objects = [
        obj("GameManager", components=[comp(
            "GameManager",
            levels=["Levels/Level%d#LevelProperties" % (i + 1) for i in range(len(LEVELS))],
            waterSplash="Audio/WaterSplash#AudioSource", failSound="Audio/FailSound#AudioSource",
            confettie="Confetti", vehicleCamera="VehicleCamera#FollowCamera", fadeObj="Canvas/Fade#Animator")]),
        obj("GamePlayUIManager", components=[comp(
            "GamePlayUIManager", pausePanel="Canvas/PausePanel", completePanel="Canvas/CompletePanel",
            failPanel="Canvas/FailPanel", gamePlayPanel="Canvas/GamePlayPanel", loadingPanel="Canvas/LoadingPanel",
            timeText="Canvas/GamePlayPanel/TimeText#Text", takeToTheGarageImg="Canvas/GarageHint",
            failReasonText="Canvas/FailPanel/Reason#Text",
            completeCoinsText="Canvas/CompletePanel/RunCoins/Value#Text",
            completeStars=["Canvas/CompletePanel/Stars/Star%d#Icon" % (i + 1) for i in range(3)],
            nextLevelButton="Canvas/CompletePanel/Buttons/NextLevel")]),
        obj("AddressAbleLoad", components=[comp("AddressAbleLoad")]),
        vehicle_camera(),
        obj("Audio", children=[
            obj("WaterSplash", components=[comp("AudioSource", clip="water_splash", clipSeconds=1.5)]),
            obj("FailSound", components=[comp("AudioSource", clip="fail", clipSeconds=1.2)]),
        ]),
        obj("Confetti", active=False, position=[0, 4, 0], components=[
            comp("ParticleSystem", effect="confetti", duration=3.0, playOnAwake=True, color=[1.0, 0.8, 0.2], size=8.0),
            comp("ScreenConfetti")]),
        canvas(),
        obj("Levels", children=levels),
        guidance(),
        top_view(),
    ]
    return {"objects": objects}




def main():
    write("data/content/environment.json", environment())
    write("data/districts/centre.json", centre())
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
