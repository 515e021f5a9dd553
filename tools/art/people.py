"""The passengers: a chunky, friendly figure built from bevelled blocks, its parts as nodes with their
pivots at the joints so the engine can swing arms and legs. In Blender's axes: facing -Y, its left
hand at +X."""
import kit
from kit import cbox, tbox, uvsphere

FIGURES = [
    dict(name="person", height=1.75, shoulders=0.42, hips=0.34, hair="short", belly=0.0),
    dict(name="person_b", height=1.64, shoulders=0.38, hips=0.36, hair="ponytail", belly=0.03,
         overrides={"Shirt": ("#e0533d", 0.0, 0.8, None), "Trousers": ("#5a6fb0", 0.0, 0.8, None),
                    "Hair": ("#c9872e", 0.0, 0.8, None)}),
]


def build(f):
    model = kit.Model(f["name"], "person", overrides=f.get("overrides"))
    k = f["height"] / 1.75
    hip_z = 0.93 * k
    waist_z = 1.0 * k
    neck_z = 1.47 * k
    shoulder_z = 1.42 * k
    sh = f["shoulders"] / 2
    hx = 0.095 * k

    hips = model.part("Hips", pivot=(0, 0, hip_z))
    tbox(hips, (0, 0), hip_z - 0.08 * k, waist_z + 0.02, (f["hips"], 0.22), (f["hips"] - 0.02, 0.22), "Trousers",
         bevel=0.03)

    torso = model.part("Torso", pivot=(0, 0, waist_z), parent="Hips")
    tbox(torso, (0, 0), waist_z, shoulder_z + 0.05 * k, (f["hips"] - 0.02 + f["belly"], 0.22 + f["belly"]),
         (f["shoulders"], 0.24), "Shirt", bevel=0.05)
    cbox(torso, (0, -0.1 - f["belly"] / 2, waist_z + 0.02), (f["hips"] - 0.04, 0.05, 0.05), "Trousers")  # belt
    cbox(torso, (0, -0.115, shoulder_z - 0.01), (0.14, 0.03, 0.06), "Shirt")  # collar

    head = model.part("Head", pivot=(0, 0, neck_z), parent="Torso")
    kit.cylinder(head, (0, 0, neck_z + 0.02), 0.05, 0.1, "z", "Skin", segments=6)
    hz = neck_z + 0.15 * k
    uvsphere(head, (0, 0, hz), 0.12, "Skin", segments=8, rings=6, scale=(0.95, 1.0, 1.1))
    for side in (1, -1):
        cbox(head, (side * 0.045, -0.112, hz + 0.02), (0.025, 0.02, 0.035), "Eyes")
        cbox(head, (side * 0.115, 0, hz), (0.03, 0.05, 0.06), "Skin")  # ears
    cbox(head, (0, -0.125, hz - 0.02), (0.03, 0.03, 0.04), "Skin")  # nose
    if f["hair"] == "short":
        uvsphere(head, (0, 0.02, hz + 0.035), 0.125, "Hair", segments=8, rings=5, scale=(1.0, 0.98, 0.9))
        cbox(head, (0, -0.08, hz + 0.1), (0.2, 0.06, 0.05), "Hair")  # fringe
    else:
        uvsphere(head, (0, 0.015, hz + 0.03), 0.128, "Hair", segments=8, rings=5, scale=(1.0, 0.98, 0.92))
        uvsphere(head, (0, 0.14, hz - 0.02), 0.06, "Hair", segments=6, rings=4, scale=(0.8, 0.8, 1.5))  # ponytail

    for name, side in (("Arm_L", 1), ("Arm_R", -1)):
        x = side * (sh + 0.04)
        arm = model.part(name, pivot=(x, 0, shoulder_z), parent="Torso")
        tbox(arm, (x, 0), shoulder_z - 0.3 * k, shoulder_z + 0.04, (0.1, 0.11), (0.12, 0.12), "Shirt", bevel=0.025)
        tbox(arm, (x, 0), shoulder_z - 0.56 * k, shoulder_z - 0.29 * k, (0.075, 0.08), (0.085, 0.09), "Skin",
             bevel=0.02)
        cbox(arm, (x, -0.005, shoulder_z - 0.62 * k), (0.085, 0.095, 0.11), "Skin")  # hand

    for name, side in (("Leg_L", 1), ("Leg_R", -1)):
        x = side * hx
        leg = model.part(name, pivot=(x, 0, hip_z), parent="Hips")
        tbox(leg, (x, 0), 0.09, hip_z, (0.12, 0.13), (0.15, 0.17), "Trousers", bevel=0.025)
        cbox(leg, (x, -0.035, 0.05), (0.13, 0.27, 0.1), "Shoes", bevel=0.03)
    return model


def MODELS():
    return [(f["name"], (lambda f=f: build(f))) for f in FIGURES]
