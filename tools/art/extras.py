"""The guide arrow, the coin and the showroom turntable. Blender's axes: front toward -Y."""
import math

import kit
from kit import box, cylinder, prism


def arrow():
    m = kit.Model("arrow", "marker", overrides={"Arrow": ("#35e05a", 0.0, 0.4, "#0f7a25"),
                                                 "ArrowEdge": ("#1f9e3c", 0.0, 0.5, "#064d17")})
    p = m.part("Arrow")
    # A bold chevron head on a short shaft, 2.4 m from tail to tip, the tip toward -Y (+Z in the game).
    outline = [(-0.28, 1.2), (0.28, 1.2), (0.28, 0.0), (0.7, 0.0), (0.0, -1.2), (-0.7, 0.0), (-0.28, 0.0)]
    prism(p, outline, "z", -0.12, 0.12, "Arrow", bevel=0.05, segments=1)
    prism(p, [(x * 1.06, y * 1.03 + 0.01) for x, y in outline], "z", -0.06, 0.06, "ArrowEdge")
    return m


def coin():
    m = kit.Model("coin", "pickup", overrides={"Gold": ("#ffc93c", 0.9, 0.3, "#3a2600"),
                                                "GoldDark": ("#e09a1a", 0.9, 0.35, "#2a1800")})
    p = m.part("Coin")
    cylinder(p, (0, 0, 0), 0.5, 0.1, "y", "Gold", segments=20, bevel=0.025)
    cylinder(p, (0, 0, 0), 0.4, 0.115, "y", "GoldDark", segments=20)
    # A raised star on both faces.
    star = []
    for k in range(10):
        a = math.pi / 2 + k * math.pi / 5
        r = 0.3 if k % 2 == 0 else 0.13
        star.append((math.cos(a) * r, math.sin(a) * r))
    prism(p, star, "y", -0.075, 0.075, "Gold")
    return m


def turntable():
    m = kit.Model("turntable", "turntable", overrides={"Platform": ("#e9edf2", 0.2, 0.35, None),
                                                        "PlatformInner": ("#c9d2dc", 0.3, 0.3, None),
                                                        "Base": ("#3a4250", 0.3, 0.5, None),
                                                        "RimLight": ("#7fe0ff", 0.0, 0.3, "#48c8ff")})
    p = m.part("Platform")
    cylinder(p, (0, 0, 0.12), 8.3, 0.24, "z", "Base", segments=48)
    cylinder(p, (0, 0, 0.27), 8.0, 0.06, "z", "Platform", segments=48, bevel=0.03)
    cylinder(p, (0, 0, 0.305), 6.0, 0.01, "z", "PlatformInner", segments=48)
    cylinder(p, (0, 0, 0.31), 5.6, 0.01, "z", "Platform", segments=48)
    for k in range(36):
        a = 2 * math.pi * k / 36
        c, s = math.cos(a), math.sin(a)
        r = 8.22
        kit.obox(p, (c * r, s * r, 0.14), ((c * 0.09, s * 0.09, 0), (-s * 0.35, c * 0.35, 0), (0, 0, 0.05)),
                 "RimLight")
    m.info["top"] = 0.3
    return m


def water():
    """A lake's surface: 1 m across, to be scaled to the lake, in a grid so that the light and the
    haze across a wide lake are worked out at many points."""
    m = kit.Model("water", "marking")
    p = m.part("Surface")
    n = 8
    for i in range(n):
        for j in range(n):
            x0, x1 = -0.5 + i / n, -0.5 + (i + 1) / n
            y0, y1 = -0.5 + j / n, -0.5 + (j + 1) / n
            kit.flat(p, [(x0, y0, 0), (x1, y0, 0), (x1, y1, 0), (x0, y1, 0)], "Water")
    m.info.update(size=[1.0, 1.0])
    return m


def MODELS():
    return [(f.__name__, f) for f in (arrow, coin, turntable, water)]
