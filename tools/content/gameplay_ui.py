"""The gameplay scene's screens: the Canvas with the play overlay (time, goal, speedometer, pause and
camera buttons, the on-screen driving controls), the pause, complete, fail and loading panels, the
garage hint and the fade. Laid out with ui_kit on a fitted canvas, either way up."""

from ui_kit import (ACCENT, DANGER, MUTED, NEUTRAL, PANEL, PRIMARY, SECONDARY, TEXT, VIOLET, backdrop, button, comp,
                    dialog, obj, panel, place, stretch, text)

UI = "GamePlayUIManager#GamePlayUIManager."
HUD = "Canvas/GamePlayPanel/"
GUIDANCE = "Guidance#RouteGuidance"


def action(name, caption, operation, position, color=PRIMARY, icon=None, cancel=False, haptic=True):
    extra = [comp("DOVibration")] if haptic else []  # a medium-impact haptic on every click
    return button(name, caption, position, [UI + operation + "()"], color, icon_name=icon, cancel=cancel,
                  extra_components=extra)


def end_panel(name, heading, buttons, ads, extra=None, more=None, box_height=680):
    """A dialog whose buttons are one button set, "Buttons", shown each time the panel opens; the
    panel's MenuPanel asks for the ads `ads` (showAd, isInter) names. A taller box stays centred."""
    show_ad, is_inter = ads
    comps = [comp("MenuPanel", btns=["Canvas/%s/Buttons" % name], showAd=show_ad, isInter=is_inter)] + (extra or [])
    lift = (box_height - 680) // 2
    bx, by, px, py = 510, 200 - lift, 90, 560 - lift
    d = dialog(name, (bx, by, 900, box_height), (px, py, 900, box_height), more or [], title_text=heading,
               components=comps, title_size=76)
    for b in buttons:  # inside the box, as the dialog's own children are
        ui = b["components"][0]["fields"]
        x, y = ui["position"]
        ui["position"] = [x + bx, y + by]
        ui["hasPortrait"] = True
        ui["portrait"] = {"anchorMin": [0, 0], "anchorMax": [0, 0], "position": [x + px, y + py], "size": ui["size"]}
    d["children"].append(obj("Buttons", components=[stretch()], children=buttons))
    return d


def touch_control(name, icon, landscape, portrait, round_=False):
    return obj(name, components=[place(landscape, portrait, rel="SafeArea"),
                                 comp("HoldButton", icon=icon, round=round_, color=[0.08, 0.1, 0.14, 0.5])])


def touch_controls():
    """Thumbs at the bottom corners: steering on the left, the pedals on the right."""
    bl, br = (0, 1), (1, 1)
    return obj("TouchControls", active=False, components=[stretch(rel="SafeArea")], children=[
        touch_control("SteerLeft", "Left", (40, -290, 250, 250, bl), (30, -250, 200, 200, bl), round_=True),
        touch_control("SteerRight", "Right", (320, -290, 250, 250, bl), (250, -250, 200, 200, bl), round_=True),
        touch_control("Horn", "Horn", (60, -480, 150, 150, bl), (40, -410, 130, 130, bl), round_=True),
        touch_control("Gas", "Gas", (-250, -380, 210, 340, br), (-200, -330, 170, 300, br)),
        touch_control("Brake", "Brake", (-500, -270, 230, 230, br), (-400, -230, 180, 190, br)),
        touch_control("Handbrake", "Handbrake", (-480, -460, 170, 170, br), (-380, -400, 150, 150, br),
                      round_=True),
        # In place of the steering buttons when the player steers with the wheel: dragged round.
        obj("Wheel", active=False, components=[
            place((40, -320, 290, 290, bl), (60, -280, 260, 260, bl), rel="SafeArea"),
            comp("Panel", color=[0.08, 0.1, 0.14, 0.5], radius=130),
            comp("Icon", icon="Wheel", color=[1.0, 1.0, 1.0, 0.92])]),
    ])


def pointing_label(name, caption, landscape, portrait):
    """A label over on-screen controls, pointing down at them."""
    return obj(name, active=False, components=[place(landscape, portrait, rel="SafeArea"), panel("#000000b0", 24)],
               children=[
                   obj("Text", components=[stretch(inset=(20, 0, 80, 4)), text(caption, 40, TEXT, bold=True)]),
                   obj("Arrow", components=[comp("UiRect", anchorMin=[1, 0.5], anchorMax=[1, 0.5], position=[-70, -25],
                                                 size=[50, 50]), comp("Icon", icon="Down", color=ACCENT)]),
               ])


def controls_hint():
    """The first level's words on the controls of the device in use (ControlsHint): a line for the
    keys or the pad at the bottom, labels over the on-screen controls on a touch screen."""
    bl, br, bc = (0, 1), (1, 1), (0.5, 1)
    return obj("ControlsHint", components=[
        stretch(),
        comp("ControlsHint", panel=HUD + "ControlsHint/Line", line=HUD + "ControlsHint/Line/Text#Text",
             touchSteer=HUD + "ControlsHint/TouchSteer", touchPedals=HUD + "ControlsHint/TouchPedals",
             touchControls=HUD.rstrip("/") + "#TouchDrivingControls"),
    ], children=[
        obj("Line", active=False, components=[place((-760, -112, 1520, 92, bc), (-530, -640, 1060, 110, bc),
                                                    rel="SafeArea"), panel("#000000b0", 28)],
            children=[obj("Text", components=[stretch(inset=(20, 0, 20, 4)), text("", 40, TEXT, bold=True)])]),
        pointing_label("TouchSteer", "Steer", (230, -385, 300, 80, bl), (180, -335, 260, 75, bl)),
        pointing_label("TouchPedals", "Gas and brake", (-520, -560, 440, 80, br), (-440, -500, 400, 75, br)),
    ])


def hud():
    tl, tc, tr, bc = (0, 0), (0.5, 0), (1, 0), (0.5, 1)
    return obj("GamePlayPanel", components=[
        stretch(),
        comp("TouchDrivingControls", controlsRoot=HUD + "TouchControls",
             steerLeft=HUD + "TouchControls/SteerLeft#HoldButton", steerRight=HUD + "TouchControls/SteerRight#HoldButton",
             gas=HUD + "TouchControls/Gas#HoldButton", brake=HUD + "TouchControls/Brake#HoldButton",
             handbrake=HUD + "TouchControls/Handbrake#HoldButton", horn=HUD + "TouchControls/Horn#HoldButton",
             wheel=HUD + "TouchControls/Wheel#Icon", controlsChoice=HUD + "ControlsChoice"),
        comp("DrivingHud", speedDial=HUD + "Speedometer#Dial", speedText=HUD + "Speedometer/Speed#Text",
             goalText=HUD + "Goal/GoalText#Text", distanceText=HUD + "Goal/Distance#Text",
             goalPointer=HUD + "Goal/GoalIcon#Icon", guidance=GUIDANCE, alignment=HUD + "Alignment",
             alignmentText=HUD + "Alignment/Text#Text", noticeText=HUD + "Notice#Text"),
        comp("RoadMap", map=HUD + "Map#MiniMap", guidance=GUIDANCE),
    ], children=[
        # The time left, top-left.
        obj("TimeText", components=[place((20, 20, 250, 110, tl), (20, 20, 250, 110, tl), rel="SafeArea"),
                                    panel("#000000a0", 30), text("240", 64, TEXT, bold=True)]),
        # The goal, top middle: what to do and how far.
        obj("Goal", components=[place((-440, 20, 880, 140, tc), (-520, 150, 1040, 140, tc), rel="SafeArea"),
                                panel("#000000a0", 30)], children=[
            obj("GoalIcon", components=[comp("UiRect", anchorMin=[0, 0.5], anchorMax=[0, 0.5], position=[24, -36],
                                             size=[72, 72]), comp("Icon", icon="Pointer", color=ACCENT)]),
            obj("GoalText", components=[stretch(inset=(116, 12, 20, 62)),
                                        text("Pick up the passengers at the stop", 42, TEXT, "Left", bold=True)]),
            obj("Distance", components=[stretch(inset=(116, 78, 20, 12)), text("", 38, ACCENT, "Left", bold=True)]),
        ]),
        # The word for a hit ("Bump!", "Crash!"), below the goal, over the road ahead of the coach.
        obj("HitWord", components=[place((-220, 190, 440, 120, tc), (-220, 640, 440, 130, tc), rel="SafeArea"),
                                   comp("Panel", color="#000000b0", radius=60, raycastTarget=False),
                                   comp("HitWord", label=HUD + "HitWord/Word#Text", plate=HUD + "HitWord#Panel")],
            children=[obj("Word", components=[stretch(), text("", 72, ACCENT, bold=True)])]),
        # While parking, below the goal and a hit's word: how far still to go into the bay and how far
        # turned from it.
        obj("Alignment", active=False, components=[
            place((-230, 330, 460, 96, tc), (-240, 420, 560, 110, tc), rel="SafeArea"), panel("#000000a0", 30)],
            children=[obj("Text", components=[stretch(inset=(10, 0, 10, 4)), text("", 56, TEXT, bold=True)])]),
        # A word from the guidance for a few seconds ("Back on the road: -10 s").
        obj("Notice", components=[place((-450, 440, 900, 70, tc), (-520, 800, 1040, 80, tc), rel="SafeArea"),
                                  text("", 44, ACCENT, bold=True, shadow=True)]),
        # The small map of the roads, under the time.
        obj("Map", components=[place((20, 150, 250, 250, tl), (20, 310, 250, 250, tl), rel="SafeArea"),
                               comp("MiniMap", metres=200)]),
        # A way out when stuck: back onto the road behind, at a cost of time (also R, and the pad's Y).
        button("BackOnRoad", "Back on the road", (20, 420, 420, 90, tl), [GUIDANCE + ".BackOnTheRoad()"], "#263238d0",
               portrait=(-440, 310, 420, 90, tr), rel="SafeArea", icon_name="Back", navigable=False, caption_size=42),
        button("PauseButton", None, (-130, 20, 110, 110, tr), [UI + "OnPauseClick()"], "#263238d0", rel="SafeArea",
               icon_name="Pause", cancel=True, navigable=False),
        # The two-view camera switch (the top view's CameraRotation).
        button("CameraButton", None, (-260, 20, 110, 110, tr), ["TopView#CameraRotation.CameraFunc()"], "#263238d0",
               rel="SafeArea", icon_name="Camera", navigable=False),
        # The speedometer: on a wide screen at the right under the buttons, where the coach in the
        # middle of the chase view and the pedals below leave room; on an upright phone below the
        # coach, between and above the thumbs.
        obj("Speedometer", components=[place((-280, 170, 260, 260, tr), (-105, -490, 210, 210, bc), rel="SafeArea"),
                                       comp("Dial", thickness=18)], children=[
            obj("Plate", components=[stretch(inset=(24, 24, 24, 24)), comp("Panel", color="#000000a0", radius=200,
                                                                           raycastTarget=False)]),
            obj("Speed", components=[stretch(inset=(0, 40, 0, 90)), text("0", 72, TEXT, bold=True)]),
            obj("Unit", components=[stretch(inset=(0, 150, 0, 50)), text("km/h", 32, MUTED, bold=True)]),
        ]),
        touch_controls(),
        controls_choice(tc),
        controls_hint(),
    ])


def controls_choice(tc):
    """The offer of the controls, once, at the first level played on a touch screen: under the goal,
    across the top; the level goes on under it."""
    choose = "Canvas/GamePlayPanel#TouchDrivingControls.ChooseControls(%d)"
    picks = [("Buttons", 0), ("Wheel", 1), ("Tilt", 2)]
    return obj("ControlsChoice", active=False,
               components=[place((-460, 180, 920, 120, tc), (-410, 580, 820, 120, tc), rel="SafeArea"),
                           panel("#000000c0", 30)], children=[
        obj("Caption", components=[place((24, 0, 250, 120), (20, 0, 200, 120)),
                                   text("Steer with", 40, TEXT, "Left", bold=True)]),
    ] + [button(name, name, (280 + 210 * i, 15, 195, 90), [choose % which], SECONDARY,
                (225 + 195 * i, 15, 180, 90), navigable=False, caption_size=38)
         for i, (name, which) in enumerate(picks)])


def run_coins(box):
    """What the run earned, between the complete panel's message and its buttons: a coin and the
    count (GamePlayUIManager.ShowRunResult writes "+505")."""
    return obj("RunCoins", components=[place(box), panel("#0b1322", 30)], children=[
        obj("Coin", components=[comp("UiRect", anchorMin=[0, 0.5], anchorMax=[0, 0.5], position=[28, -32],
                                     size=[64, 64]), comp("Icon", icon="Coin", color=ACCENT)]),
        obj("Caption", components=[stretch(inset=(112, 0, 260, 0)), text("Coins earned", 36, MUTED, "Left")]),
        obj("Value", components=[stretch(inset=(390, 0, 30, 0)), text("+0", 56, ACCENT, "Right", bold=True)]),
    ])


def canvas():
    return obj("Canvas", components=[comp("Canvas", referenceResolution=[1920, 1080], scaleMode="Fit",
                                          portraitReferenceResolution=[1080, 1920])], children=[
        hud(),
        obj("GarageHint", active=False, components=[place((510, 300, 900, 130), (60, 420, 960, 150)),
                                                    comp("Image", sprite="garage_hint", color="#ffb300f0", radius=30)],
            children=[obj("Label", components=[stretch(inset=(20, 0, 20, 0)),
                                               text("Take the passengers to the garage!", 48, "#1b1b1b", bold=True)])]),
        # Pausing and failing ask for an interstitial; completing, for the best rewarded ad.
        end_panel("PausePanel", "Paused", [
            action("Resume", "Resume", "OnResumeClick", (200, 170, 500, 120), PRIMARY, "Play", cancel=True),
            action("Restart", "Restart", "OnRestartClick", (200, 320, 500, 120), SECONDARY, "Restart"),
            action("Home", "Home", "OnHomeClick", (200, 470, 500, 120), NEUTRAL, "Home"),
        ], ads=(False, True)),
        # The way on first: the next level, wide, above home, restart and rating (it is hidden on
        # the last level).
        end_panel("CompletePanel", "Level Complete!", [
            action("NextLevel", "Next level", "OnNextLevelClick", (30, 530, 840, 130), PRIMARY, "Right"),
            action("Home", "Home", "OnHomeClick", (30, 690, 270, 120), NEUTRAL, "Home", cancel=True),
            action("Restart", "Restart", "OnRestartClick", (315, 690, 270, 120), SECONDARY, "Restart"),
            action("RateUs", "Rate Us", "RateUsButton", (600, 690, 270, 120), VIOLET, "Star", haptic=False),
        ], ads=(True, False), extra=[comp("LevelCompleteData")], box_height=880, more=[
            # The run's stars, lit by the time it left (GamePlayUIManager.ShowRunResult).
            obj("Stars", components=[place((250, 150, 400, 120))], children=[
                obj("Star%d" % (i + 1), components=[comp("UiRect", position=[i * 140, 0], size=[120, 120]),
                                                    comp("Icon", icon="Star", color=ACCENT)]) for i in range(3)]),
            obj("Message", components=[place((40, 285, 820, 70)), text("The passengers are home", 44, MUTED)]),
            run_coins((130, 380, 640, 110)),
        ]),
        end_panel("FailPanel", "Level Failed", [
            action("Home", "Home", "OnHomeClick", (140, 470, 290, 120), NEUTRAL, "Home", cancel=True),
            action("Restart", "Restart", "OnRestartClick", (470, 470, 290, 120), PRIMARY, "Restart"),
        ], ads=(False, True), more=[
            obj("FailIcon", components=[place((390, 160, 120, 120)), comp("Icon", icon="Close", color=DANGER)]),
            obj("Reason", components=[place((40, 310, 820, 110)), text("", 46, TEXT, bold=True)]),
        ]),
        obj("LoadingPanel", components=[stretch()], children=[
            backdrop("#0f1724"),
            obj("Title", components=[place((460, 420, 1000, 120), (40, 820, 1000, 120)),
                                     text("Loading...", 80, TEXT, bold=True)]),
        ]),
        obj("Fade", components=[
            comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], size=[0, 0], relativeTo="Screen"),
            comp("Animator", defaultState="Idle"),
            comp("ScreenFade"),  # the window fades the screen while the animator plays "Fade"
        ]),
    ])
