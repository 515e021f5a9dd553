"""Lights along the road: the traffic light, whose three lamps the game lights one at a time by their
materials, and the street lamp, whose head glows at night. Blender's axes: front toward -Y (engine +Z)."""
import kit
from kit import box, cbox, cylinder

# Unlit, each lamp is its own colour gone dark; the game lights one by giving its material an emission
# (LightRed #ff2a1a, LightAmber #ffa31a, LightGreen #2aff6a read well).
SIGNAL_PAINT = {
    "SignalPole": ("#3a3f47", 0.4, 0.5, None), "SignalHead": ("#23262b", 0.2, 0.5, None),
    "Backboard": ("#15171b", 0.0, 0.7, None), "BackboardEdge": ("#f2f2ee", 0.0, 0.5, "#202020"),
    "LightRed": ("#5a1410", 0.0, 0.25, None), "LightAmber": ("#5a3c0c", 0.0, 0.25, None),
    "LightGreen": ("#0e4a26", 0.0, 0.25, None), "ButtonBox": ("#ffcf2e", 0.0, 0.6, None),
}

LAMPS = (("LightRed", 3.22), ("LightAmber", 2.9), ("LightGreen", 2.58))  # material, height of its centre


def traffic_light():
    """A pole with one signal head facing engine +Z: stand it on the kerb with +Z toward the traffic it
    stops. Another approach gets a copy turned to face it."""
    m = kit.Model("traffic_light", "signal", overrides=SIGNAL_PAINT)
    p = m.part("Signal")
    cylinder(p, (0, 0, 0.05), 0.16, 0.1, "z", "SignalPole", segments=8)
    cylinder(p, (0, 0, 1.8), 0.07, 3.5, "z", "SignalPole", segments=8)
    # The head on the pole's front, on a black backboard with a white edge that reads against the sky.
    y = -0.2
    box(p, (-0.36, y + 0.1, 2.2), (0.36, y + 0.13, 3.6), "BackboardEdge")
    box(p, (-0.32, y + 0.08, 2.24), (0.32, y + 0.1, 3.56), "Backboard")
    box(p, (-0.18, y - 0.12, 2.38), (0.18, y + 0.08, 3.42), "SignalHead", bevel=0.02)
    lamps = {}
    for mat, z in LAMPS:
        cylinder(p, (0, y - 0.125, z), 0.11, 0.02, "y", mat, segments=10)
        box(p, (-0.14, y - 0.3, z + 0.12), (0.14, y - 0.12, z + 0.15), "SignalHead")  # the hood over it
        lamps[mat] = [0.0, z, round(-(y - 0.135), 3)]
    box(p, (-0.04, -0.08, 2.24), (0.04, -0.06, 2.38), "SignalPole")  # the bracket
    # The push button for people crossing, at hand height on the pavement side.
    cbox(p, (0, 0.1, 1.1), (0.14, 0.09, 0.24), "ButtonBox")
    m.info["lamps"] = lamps
    return m


def street_lamp():
    """The suburb's and the harbour's lamp: a 6.5 m column whose swan-neck arm holds the head over the
    road in front (engine +Z). The head's underside, material LampGlow, lights at night."""
    m = kit.Model("street_lamp", "lamp", overrides={"Metal": ("#aeb5bd", 0.6, 0.4, None),
                                                    "LampHousing": ("#5b626b", 0.4, 0.45, None),
                                                    "LampGlow": ("#fff3c8", 0.0, 0.3, "#ffe6a0")})
    p = m.part("Lamp")
    cylinder(p, (0, 0, 0.3), 0.12, 0.6, "z", "Metal", segments=8, radius2=0.1)
    cylinder(p, (0, 0, 3.4), 0.075, 5.8, "z", "Metal", segments=8, radius2=0.055)
    # The arm bends out over the road in four straight pieces.
    pts = [(0.0, 6.3), (-0.35, 6.62), (-0.8, 6.78), (-1.3, 6.78), (-1.7, 6.72)]
    for (ya, za), (yb, zb) in zip(pts, pts[1:]):
        kit.bar(p, (0, ya, za), (0, yb, zb), 0.08, "Metal", overlap=True)
    box(p, (-0.17, -2.35, 6.58), (0.17, -1.55, 6.78), "LampHousing", bevel=0.05)
    box(p, (-0.13, -2.28, 6.55), (0.13, -1.62, 6.6), "LampGlow")
    m.info["light"] = [0.0, 6.55, 1.95]
    return m


def MODELS():
    return [(f.__name__, f) for f in (traffic_light, street_lamp)]
