"""Helpers of the content generators: objects, components and poses in the form of the scene files,
and writing them. The game reads the generated files; it never runs these tools."""

import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def obj(name, components=None, children=None, active=True, position=None, euler=None, tag=None,
        layer=None, scale=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if position is not None:
        o["position"] = [round(v, 3) for v in position]
    if euler is not None:
        o["rotation"] = {"euler": [round(v, 3) for v in euler]}
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, enabled=True, **fields):
    c = {"type": type_name}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def shape(size, color, kind="Box", offset=None):
    f = {"kind": kind, "size": size, "color": color}
    if offset is not None:
        f["offset"] = offset
    return comp("Shape", **f)


def heading_vec(yaw):
    r = math.radians(yaw)
    return (math.sin(r), math.cos(r))


def local_to_world(pos, yaw, local):
    """A point given in the frame of a pose on the ground (+X right, +Z forward)."""
    fx, fz = heading_vec(yaw)
    rx, rz = fz, -fx  # right of the heading, in a left-handed frame with +Y up
    return [pos[0] + rx * local[0] + fx * local[2], local[1], pos[2] + rz * local[0] + fz * local[2]]


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# Cones or barriers: layer 8, inside a BoxChecker volume, in the town and around bays.
CONE = {"size": [0.5, 0.9, 0.5], "mass": 8.0}


def cone_group(name, centre, yaw, offsets, checker_size):
    """Cones or barriers on layer 8 inside one BoxChecker volume."""
    cones = []
    for i, (x, z) in enumerate(offsets):
        p = local_to_world(centre, yaw, [x, 0.45, z])
        cones.append(obj("Cone%d" % (i + 1), layer=8, position=p, euler=[0, yaw, 0], components=[
            comp("RigidBody", mass=CONE["mass"]),
            comp("BoxCollider", size=CONE["size"]),
            shape(CONE["size"], [1.0, 0.45, 0.05], kind="Cylinder"),
        ]))
    return obj(name, position=[centre[0], 0.0, centre[2]], euler=[0, yaw, 0], components=[
        comp("BoxChecker"),
        comp("BoxCollider", isTrigger=True, size=checker_size, center=[0, checker_size[1] / 2, 0]),
    ], children=[]), cones
