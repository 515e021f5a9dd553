"""The game's screens as the scene files hold them: the theme's palette and the building blocks the
generators of the menu, the gameplay screens and the classic set share, so every screen looks alike.

Layouts are on fitted canvases: 1920 x 1080 units on a landscape screen and 1080 x 1920 on a portrait
one, fitted inside the screen less the banner's strip (see engine/ui/canvas.h). A placement is
(x, y, w, h) in those units from the layout area's top-left, or from an anchor (ax, ay) given as a
fraction of the area; `rel="SafeArea"` places against the screen less its insets (corner buttons),
`rel="Screen"` against the whole screen (backdrops). A second placement is the portrait one."""

# The palette: engine/ui/theme.h holds the same colours for the looks the widgets derive.
PRIMARY = "#2ea043"    # go, start, select
SECONDARY = "#1e78d2"  # settings, toggles
ACCENT = "#ffb300"     # coins, goals, highlights
DANGER = "#d32f2f"     # exit, fail
NEUTRAL = "#546274"    # back, close
VIOLET = "#7b3fb8"     # rate, more
PANEL = "#162236"      # dialog boxes
BACKDROP = "#080c14aa" # behind a dialog
TEXT = "#ffffff"
MUTED = "#becede"

BUTTON_CAPTION = 44


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


def obj(name, components=None, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def _placement(p):
    x, y, w, h = p[:4]
    anchor = p[4] if len(p) > 4 else (0, 0)
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "position": [x, y], "size": [w, h]}


def place(landscape, portrait=None, rel=None):
    """A UiRect at `landscape` (x, y, w, h[, anchor]) and, on portrait screens, at `portrait`."""
    fields = _placement(landscape)
    if rel:
        fields["relativeTo"] = rel
    if portrait:
        fields["hasPortrait"] = True
        fields["portrait"] = _placement(portrait)
    return comp("UiRect", **fields)


def stretch(rel=None, inset=(0, 0, 0, 0)):
    """Over the whole parent (or `rel`), less `inset` (left, top, right, bottom) units."""
    left, top, right, bottom = inset
    fields = {"anchorMin": [0, 0], "anchorMax": [1, 1], "position": [left, top], "size": [-left - right, -top - bottom]}
    if rel:
        fields["relativeTo"] = rel
    return comp("UiRect", **fields)


def text(t, size=40, color=TEXT, align="Center", bold=False, shadow=False):
    """`shadow` for text over the 3D view."""
    fields = {"text": t, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if bold:
        fields["bold"] = True
    if shadow:
        fields["shadow"] = True
    return comp("Text", **fields)


def label(t, size=BUTTON_CAPTION, color=TEXT, name="Label", inset=(0, 0, 0, 0), bold=True, align="Center"):
    return obj(name, components=[stretch(inset=inset), text(t, size, color, align, bold)])


def icon(name, which, landscape, portrait=None, color=TEXT, rel=None):
    return obj(name, components=[place(landscape, portrait, rel), comp("Icon", icon=which, color=color)])


def title(t, landscape, portrait=None, size=96, name="Title", color=TEXT):
    return obj(name, components=[place(landscape, portrait), text(t, size, color, bold=True)])


def panel(color=PANEL, radius=28):
    return comp("Panel", color=color, radius=radius)


def backdrop(color=BACKDROP, name="Backdrop"):
    """Covers the whole screen behind a screen or dialog, and keeps presses from what lies behind."""
    return obj(name, components=[stretch(rel="Screen"), comp("Panel", color=color)])


def button(name, caption, landscape, calls, color=PRIMARY, portrait=None, icon_name=None, rel=None, cancel=False,
           navigable=True, interactable=True, active=True, extra=None, extra_components=None,
           caption_size=BUTTON_CAPTION, caption_color=TEXT):
    """A raised button; with `icon_name` the icon sits at its left and the caption beside it, or alone
    in the middle when there is no caption. `extra` children come first (a level's lock marker)."""
    fields = {"color": color, "onClick": calls}
    if not interactable:
        fields["interactable"] = False
    if cancel:
        fields["cancel"] = True
    if not navigable:
        fields["navigable"] = False
    comps = [place(landscape, portrait, rel), comp("Button", **fields)] + (extra_components or [])
    children = list(extra or [])
    h = landscape[3]
    if icon_name and caption:
        side = round(h * 0.5)
        children.append(obj("Icon", components=[
            comp("UiRect", anchorMin=[0, 0.5], anchorMax=[0, 0.5], position=[round(h * 0.3), -side / 2 - 3],
                 size=[side, side]),
            comp("Icon", icon=icon_name, color=TEXT)]))
        children.append(label(caption, caption_size, caption_color, inset=(round(h * 0.7), 0, round(h * 0.2), 6)))
    elif icon_name:
        side = round(h * 0.56)
        children.append(obj("Icon", components=[
            comp("UiRect", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], position=[-side / 2, -side / 2 - 3],
                 size=[side, side]),
            comp("Icon", icon=icon_name, color=TEXT)]))
    if caption and not icon_name:
        children.append(label(caption, caption_size, caption_color, inset=(10, 0, 10, 6)))
    o = obj(name, components=comps, children=children)
    if not active:
        o["active"] = False
    return o


def switch(target):
    return comp("ObjectSwitch", target=target)


def dialog(name, box_landscape, box_portrait, children, title_text=None, active=False, components=None,
           title_size=64):
    """A dialog over the whole screen: the backdrop, a box at `box_*` (x, y, w, h), and the controls,
    placed from the box's top-left corner (their placements are given in the box's units), directly
    below the dialog so their paths stay short."""
    bx, by, bw, bh = box_landscape
    px, py, pw, ph = box_portrait
    assert (bw, bh) == (pw, ph), "a dialog's box keeps its size either way up"

    def shifted(p, ox, oy):
        return [p[0] + ox, p[1] + oy] + list(p[2:])

    placed = []
    for child in children:
        ui = child["components"][0]["fields"]
        pos = ui["position"]
        ui["position"] = [pos[0] + bx, pos[1] + by]
        if "portrait" not in ui:
            ui["hasPortrait"] = True
            ui["portrait"] = {k: (list(v) if isinstance(v, list) else v) for k, v in ui.items()
                              if k in ("anchorMin", "anchorMax", "size")}
            ui["portrait"]["position"] = [pos[0] + px, pos[1] + py]
        placed.append(child)
    box = obj("Box", components=[place(box_landscape, box_portrait), panel()])
    head = []
    if title_text:
        head.append(obj("Title", components=[place((bx, by + 24, bw, 100), (px, py + 24, pw, 100)),
                                             text(title_text, title_size, bold=True)]))
    return obj(name, active=active, components=[stretch()] + (components or []),
               children=[backdrop(), box] + head + placed)
