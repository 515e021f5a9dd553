"""The gameplay scene's screens: the Canvas with the play overlay, the pause, complete, fail and
loading panels, the garage hint and the fade."""

from common import comp, obj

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


def panel(name, title, buttons, active=False, extra=None, ads=None, above=None):
    """`ads` (showAd, isInter) gives the panel a MenuPanel: its buttons become one button set,
    "Buttons", shown each time the panel opens, and the panel asks for the ads the flags name.
    `above` are objects between the title and the buttons."""
    comps = [comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], size=[0, 0]), comp("Panel", color=[0, 0, 0, 0.6])]
    if extra:
        comps += extra
    children = [obj("Title", components=[
        comp("UiRect", anchorMin=[0.5, 0.3], anchorMax=[0.5, 0.3], position=[-300, -40], size=[600, 80]),
        comp("Text", text=title, fontSize=56, alignment="Center", color=[1, 1, 1])])] + (above or [])
    if ads is None:
        children += buttons
    else:
        show_ad, is_inter = ads
        comps.append(comp("MenuPanel", btns=["Canvas/%s/Buttons" % name], showAd=show_ad, isInter=is_inter))
        children.append(obj("Buttons", components=[comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], size=[0, 0])],
                            children=buttons))
    return obj(name, active=active, components=comps, children=children)


def run_coins():
    """The coins the run earned, above the complete panel's buttons (GamePlayUIManager.ShowRunCoins)."""
    return obj("RunCoins", components=[
        comp("UiRect", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], position=[-260, -70], size=[520, 90]),
        comp("Panel", color=[0, 0, 0, 0.55])], children=[
        obj("Caption", components=[
            comp("UiRect", anchorMin=[0, 0], anchorMax=[0.5, 1], position=[24, 0], size=[0, 0]),
            comp("Text", text="Coins earned", fontSize=36, alignment="Left", color=[1.0, 0.79, 0.16])]),
        obj("Value", components=[
            comp("UiRect", anchorMin=[0.5, 0], anchorMax=[1, 1], position=[0, 0], size=[-24, 0]),
            comp("Text", text="+0", fontSize=48, alignment="Right", color=[1, 1, 1])]),
    ])


def canvas():
    return obj("Canvas", components=[comp("Canvas", referenceResolution=[1920, 1080])], children=[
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
        # The two-view camera switch (the top view's CameraRotation).
            obj("CameraButton", components=[
                comp("UiRect", anchorMin=[1, 0], anchorMax=[1, 0], position=[-210, 100], size=[90, 90]),
                comp("Button", onClick=["TopView#CameraRotation.CameraFunc()"], color=[0.2, 0.2, 0.2, 0.8]),
            ], children=[obj("Label", components=[
                comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], size=[0, 0]),
                comp("Text", text="CAM", fontSize=28, alignment="Center", color=[1, 1, 1])])]),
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
        ], extra=[comp("LevelCompleteData")], ads=(True, False), above=[run_coins()]),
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
