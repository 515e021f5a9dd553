"""The models of data/models as the content shows them: the measurements the art tool wrote into
manifest.json, ModelRenderer components, and the looks shared by several parts (people in varied
clothes, traffic cars in varied paint)."""

import json
import os

from common import ROOT, comp

with open(os.path.join(ROOT, "data/models/manifest.json"), encoding="utf-8") as _f:
    MANIFEST = json.load(_f)["models"]


def measure(name):
    """The manifest's entry of a model: its bbox, body, wheels, doors, ..."""
    return MANIFEST[name]


def model(name, node=None, colors=None, emissive=None, shadows=True, offset=None):
    """A ModelRenderer showing `name` (or only the subtree of `node`), with colours by material;
    `offset` places the model's origin in its object (a walker carried at hip height)."""
    if name not in MANIFEST:
        raise KeyError("no model %r in data/models/manifest.json" % name)
    fields = {"model": name}
    if node:
        fields["node"] = node
    if colors:
        fields["colors"] = [{"material": m, "color": c} for m, c in colors.items()]
    if emissive:
        fields["emissive"] = [{"material": m, "color": c} for m, c in emissive.items()]
    if not shadows:
        fields["castShadows"] = False
    if offset:
        fields["offset"] = offset
    return comp("ModelRenderer", **fields)


# People: shirts, trousers and hair that differ from one passenger to the next, picked by index so
# that the content comes out the same on every run.
SHIRTS = [[0.86, 0.2, 0.18], [0.16, 0.45, 0.82], [0.95, 0.72, 0.15], [0.22, 0.62, 0.3], [0.92, 0.92, 0.9],
          [0.55, 0.25, 0.6], [0.95, 0.5, 0.2], [0.2, 0.7, 0.72]]
TROUSERS = [[0.12, 0.14, 0.2], [0.3, 0.33, 0.4], [0.42, 0.3, 0.2], [0.1, 0.22, 0.42], [0.55, 0.5, 0.42]]
HAIR = [[0.12, 0.08, 0.05], [0.35, 0.2, 0.1], [0.75, 0.6, 0.3], [0.08, 0.08, 0.08], [0.55, 0.3, 0.15],
        [0.7, 0.7, 0.68]]


def person(index, shirt=None, height=0.0):
    """The components of a person figure: its model in clothes of its own and the walk cycle.
    `shirt` overrides the shirt's colour; `height` is how far above the ground the object is
    carried (its path's height), so the figure still stands on the ground."""
    body = "person" if index % 2 == 0 else "person_b"
    return [
        model(body, colors={"Shirt": shirt or SHIRTS[index % len(SHIRTS)],
                            "Trousers": TROUSERS[(index * 3 + 1) % len(TROUSERS)],
                            "Hair": HAIR[(index * 5 + 2) % len(HAIR)]},
              offset=[0, -height, 0] if height else None),
        comp("WalkCycle"),
    ]


CAR_PAINT = [[0.8, 0.12, 0.1], [0.15, 0.3, 0.75], [0.9, 0.88, 0.85], [0.12, 0.12, 0.14], [0.2, 0.55, 0.3],
             [0.85, 0.7, 0.15], [0.55, 0.57, 0.6]]
CARS = ["car_hatch", "car_sedan", "car_van"]


def car(index, paint=None, height=0.0):
    """A traffic car: one of three bodies in one of several paints (or `paint`), its wheels turning
    as it goes. `height` is how far above the road its object is carried (its path's height)."""
    return [
        model(CARS[index % len(CARS)], colors={"Livery": paint or CAR_PAINT[index % len(CAR_PAINT)]},
              offset=[0, -height, 0] if height else None),
        comp("RollingWheels"),
    ]


def water():
    """A lake's moving surface (the model is 1 m across: scale its object to the lake)."""
    return model("water", shadows=False)


# The stop and the bay as the levels place them (tools/content/levels.py).

def stop_marking():
    """The yellow box on the road where the coach halts; it goes with the stop at boarding."""
    return [model("stop_area", shadows=False)]


def shelter():
    """The bus stop's shelter: its open front is the model's +Z."""
    return [model("bus_stop")]


def bay_marking():
    """The bay's lines and its "P", the bay's marker."""
    return [model("bay_lines", shadows=False)]


def bay_sign():
    return [model("bay_sign")]
