"""The way in: car-park gates, walls and posts that read from the chase camera, painted arrows and
paving, the beacon over a bay, and the route painted on the road (chevrons and a line the game lays
along its path). Markings are written in engine coordinates (x right, z forward) like the road pieces;
standing things in Blender's axes, front toward -Y (engine +Z)."""
import kit
import roads
from kit import box, cbox, cylinder, text
from roads import ground

GUIDE_GREEN = ("#35e05a", 0.0, 0.4, "#0f7a25")   # the guide arrow's green: one colour says "this way"
PARK_BLUE = ("#1f62d6", 0.0, 0.5, "#0b2a66")


def carpark_gate():
    """An arch over a car park's entrance, 8.4 m between its posts and 4.8 m under its beam (a double-decker
    is 4.3 m), with a lit P board on top, both faces alike."""
    m = kit.Model("carpark_gate", "sign", overrides={
        "GatePaint": ("#ffcf2e", 0.0, 0.6, None), "Hazard": ("#1d1f24", 0.0, 0.6, None),
        "Concrete": ("#bdb8ad", 0.0, 0.9, None), "ParkSign": PARK_BLUE,
        "SignWhite": ("#ffffff", 0.0, 0.5, "#5a5a5a"), "Metal": ("#5b636e", 0.5, 0.4, None)})
    p = m.part("Gate")
    clear, under = 8.4, 4.8
    for s in (1, -1):
        x0 = s * clear / 2
        box(p, (min(x0, x0 + s * 0.5), -0.25, 0.3), (max(x0, x0 + s * 0.5), 0.25, under + 0.6), "GatePaint")
        cbox(p, (s * (clear / 2 + 0.25), 0, 0.15), (0.9, 0.9, 0.3), "Concrete")
        for z in (0.6, 1.6):  # black bands low on the posts, where a driver's eye meets them
            box(p, (min(x0, x0 + s * 0.5) - 0.01, -0.26, z), (max(x0, x0 + s * 0.5) + 0.01, 0.26, z + 0.45), "Hazard")
    box(p, (-clear / 2 - 0.5, -0.2, under), (clear / 2 + 0.5, 0.2, under + 0.6), "GatePaint")
    # Hazard stripes across both faces of the beam.
    for k in range(9):
        x = -clear / 2 + 0.2 + k * 0.95
        for y, facing in ((-0.205, (0, -1, 0)), (0.205, (0, 1, 0))):
            kit.flat_facing(p, [(x, y, under + 0.05), (x + 0.35, y, under + 0.05), (x + 0.6, y, under + 0.55),
                                (x + 0.25, y, under + 0.55)], facing, "Hazard")
    # The board on two short stalks.
    for x in (-0.6, 0.6):
        box(p, (x - 0.06, -0.06, under + 0.6), (x + 0.06, 0.06, under + 0.9), "Metal")
    cbox(p, (0, 0, under + 1.8), (2.0, 0.14, 1.8), "ParkSign", bevel=0.05)
    for facing, y in (("-y", -0.075), ("+y", 0.075)):
        text(p, "P", (0, y, under + 1.8), facing, 1.3, 1.35, "SignWhite")
    m.info.update(clear_width=clear, clearance=under)
    return m


def arrow_outline(turn):
    """A painted arrow pointing +Z (5 m long), or bent toward engine +X (turn 1) or -X (turn -1). Its shaft
    runs along x = 0, so that laid on a lane's middle it points along the lane; it is centred along Z."""
    if turn == 0:
        return [(-0.18, -2.5), (0.18, -2.5), (0.18, 0.7), (0.7, 0.7), (0.0, 2.5), (-0.7, 0.7), (-0.18, 0.7)]
    pts = [(-0.18, -2.5), (0.18, -2.5), (0.18, 0.6), (0.75, 0.6), (0.75, 0.05), (1.65, 0.85), (0.75, 1.65),
           (0.75, 1.1), (-0.18, 1.1)]
    mid = (min(z for _, z in pts) + max(z for _, z in pts)) / 2
    return [(x * turn, z - mid) for x, z in pts]


def arrow_model(name, turn):
    m = kit.Model(name, "marking")
    p = m.part("Marking")
    outline = arrow_outline(turn)
    ground(p, outline, roads.MARK_H, "LineWhite")
    xs, zs = [x for x, _ in outline], [z for _, z in outline]
    m.info.update(size=[round(max(xs) - min(xs), 3), round(max(zs) - min(zs), 3)])
    return m


def ground_arrow():
    return arrow_model("ground_arrow", 0)


def ground_arrow_left():
    return arrow_model("ground_arrow_left", -1)


def ground_arrow_right():
    return arrow_model("ground_arrow_right", 1)


def carpark_paving():
    """A 10 x 10 m tile of warm block paving for a car park's surface, so that it reads apart from the grey
    road; it lies 3 mm up, under the painted lines."""
    m = kit.Model("carpark_paving", "marking", overrides={"Paving": ("#b98a6a", 0.0, 0.9, None),
                                                          "PavingSeam": ("#9c6f52", 0.0, 0.9, None)})
    p = m.part("Surface")
    h = 0.003
    roads.rect(p, -5, -5, 5, 5, "Paving", h=h)
    for k in range(1, 10):
        c = -5 + k
        roads.rect(p, c - 0.02, -5, c + 0.02, 5, "PavingSeam", h=h + 0.001)
        roads.rect(p, -5, c - 0.02, 5, c + 0.02, "PavingSeam", h=h + 0.0015)
    m.info.update(size=[10.0, 10.0])
    return m


def bay_beacon():
    """A column of light standing in a bay, tall enough to show over walls and parked cars, and a P marker
    floating above it. Column and Marker are nodes of their own: the game may hide, fade or spin either
    (the marker about its vertical axis, its origin at its centre)."""
    m = kit.Model("bay_beacon", "beacon", overrides={"Beacon": GUIDE_GREEN, "BeaconSign": PARK_BLUE,
                                                     "SignWhite": ("#ffffff", 0.0, 0.5, "#5a5a5a")})
    col = m.part("Column")
    cylinder(col, (0, 0, 3.0), 0.4, 6.0, "z", "Beacon", segments=8, radius2=0.25)
    kit.ring(col, (0, 0, 0.012), 1.3, 1.0, 0.004, "Beacon", segments=16)
    top = 7.4
    mk = m.part("Marker", pivot=(0, 0, top))
    cbox(mk, (0, 0, top), (1.8, 0.16, 1.8), "BeaconSign", bevel=0.07)
    for facing, y in (("-y", -0.085), ("+y", 0.085)):
        text(mk, "P", (0, y, top), facing, 1.2, 1.25, "SignWhite")
    m.info.update(marker_centre=top)
    return m


def guide_chevron():
    """One chevron of the route painted ahead of the coach: 1.5 m across, pointing +Z, 2 cm thick so that it
    stands over the road's own paint."""
    m = kit.Model("guide_chevron", "guide", overrides={"Guide": GUIDE_GREEN})
    p = m.part("Guide")
    pts = [(-0.75, -0.15), (0.0, 0.45), (0.75, -0.15), (0.75, -0.5), (0.0, 0.1), (-0.75, -0.5)]
    kit.prism(p, [(-x, -z) for x, z in pts], "z", 0.005, 0.025, "Guide")
    m.info.update(size=[1.5, 0.95])
    return m


def guide_line():
    """A 1 m length of the painted route line, 0.3 m wide: the game stretches it along Z."""
    m = kit.Model("guide_line", "guide", overrides={"Guide": GUIDE_GREEN})
    p = m.part("Guide")
    box(p, (-0.15, -0.5, 0.005), (0.15, 0.5, 0.025), "Guide")
    m.info.update(size=[0.3, 1.0])
    return m


def carpark_wall():
    """A low car-park wall 4 m along X, its bright coping a line the eye follows to the gap of the entrance."""
    m = kit.Model("carpark_wall", "prop", overrides={"WallBlock": ("#d9d4c7", 0.0, 0.9, None),
                                                     "WallJoint": ("#b5afa1", 0.0, 0.9, None),
                                                     "WallStripe": ("#ffcf2e", 0.0, 0.6, None)})
    p = m.part("Wall")
    box(p, (-2.0, -0.15, 0), (2.0, 0.15, 0.78), "WallBlock")
    box(p, (-2.0, -0.18, 0.78), (2.0, 0.18, 0.92), "WallStripe")
    # Block courses: a bed joint halfway up, the upright joints staggered from course to course.
    for y, facing in ((-0.152, (0, -1, 0)), (0.152, (0, 1, 0))):
        kit.flat_facing(p, [(-2.0, y, 0.38), (2.0, y, 0.38), (2.0, y, 0.41), (-2.0, y, 0.41)], facing, "WallJoint")
        for z0, z1, xs in ((0.0, 0.38, (-1.0, 0.0, 1.0)), (0.41, 0.78, (-1.5, -0.5, 0.5, 1.5))):
            for x in xs:
                kit.flat_facing(p, [(x - 0.015, y, z0), (x + 0.015, y, z0), (x + 0.015, y, z1), (x - 0.015, y, z1)],
                                facing, "WallJoint")
    return m


def carpark_post():
    """A red and white post for each side of an entrance's gap, 1.2 m tall."""
    m = kit.Model("carpark_post", "prop", overrides={"PostRed": ("#d8322a", 0.0, 0.5, None),
                                                     "PostWhite": ("#f4f4f4", 0.0, 0.3, "#303030")})
    p = m.part("Post")
    for k in range(4):
        box(p, (-0.2, -0.2, k * 0.3), (0.2, 0.2, (k + 1) * 0.3), "PostRed" if k % 2 == 0 else "PostWhite")
    box(p, (-0.22, -0.22, 1.2), (0.22, 0.22, 1.26), "PostRed", bevel=0.02)
    return m


def MODELS():
    return [(f.__name__, f) for f in (carpark_gate, ground_arrow, ground_arrow_left, ground_arrow_right,
                                      carpark_paving, bay_beacon, guide_chevron, guide_line, carpark_wall,
                                      carpark_post)]
