"""Writes every model of the game as a .glb, and manifest.json with their measurements.

    blender -b --factory-startup --python-exit-code 1 -P tools/art/make_models.py -- OUT_DIR [NAME ...]

With names, only those models are rewritten (their manifest entries updated, the others kept). The
output is committed; tools/art/make-models.sh is the usual way to run this."""
import json
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import coaches  # noqa: E402
import contract  # noqa: E402
import measure  # noqa: E402

# Each group: module, the names it builds, and a function from name to a kit.Model.
GROUPS = [coaches]
for extra in ("people", "roads", "town", "cars", "extras", "classic", "harbour", "suburb", "signals", "guidance"):
    try:
        GROUPS.append(__import__(extra))
    except ImportError as e:
        if e.name != extra:
            raise


def catalogue():
    out = []
    for g in GROUPS:
        for name, make in g.MODELS():
            out.append((name, make))
    return out


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if not argv:
        sys.exit("usage: make_models.py -- OUT_DIR [NAME ...]")
    out_dir, only = argv[0], set(argv[1:])
    os.makedirs(out_dir, exist_ok=True)
    man_path = os.path.join(out_dir, "manifest.json")
    manifest = {"models": {}}
    if only and os.path.exists(man_path):
        with open(man_path) as f:
            manifest = json.load(f)
    known = catalogue()
    unknown = only - {n for n, _ in known}
    if unknown:
        sys.exit("make_models.py: no model named %s" % ", ".join(sorted(unknown)))
    for name, make in known:
        if only and name not in only:
            continue
        random.seed(name)  # every model draws its own fixed sequence, whatever else was built first
        model = make()
        path = os.path.join(out_dir, name + ".glb")
        model.export(path)
        m = measure.measure(path)
        entry = {"file": name + ".glb", "kind": model.kind, "triangles": m["triangles"], "bbox": m["bbox"],
                 "materials": m["materials"]}
        if model.kind in contract.VEHICLES:
            entry.update(measure.vehicle_entry(m))
        if model.kind == "person":
            entry["joints"] = {n: m["nodes"][n]["position"] for n in
                               contract.JOINTS}
        entry.update(model.info)
        manifest["models"][name] = entry
        print("%-20s %6d triangles" % (name, m["triangles"]))
    if not only:
        # A full run writes every model there is: a file left from a model since renamed or dropped goes.
        built = {name + ".glb" for name, _ in known}
        for f in sorted(os.listdir(out_dir)):
            if f.endswith(".glb") and f not in built:
                os.remove(os.path.join(out_dir, f))
                print("%-20s removed" % f[:-4])
    manifest["models"] = dict(sorted(manifest["models"].items()))
    manifest = {
        "about": "Measurements of the models in this folder, written by tools/art/make_models.py. Engine "
                 "coordinates (left-handed: +X right, +Y up, +Z forward; glTF x mirrored), metres. See "
                 "tools/art/README.md.",
        "models": manifest["models"],
    }
    with open(man_path, "w") as f:
        json.dump(manifest, f, indent=1, sort_keys=False)
        f.write("\n")


main()
