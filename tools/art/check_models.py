#!/usr/bin/env python3
"""Checks every .glb in a folder and its manifest.json: the container, the JSON and BIN chunks, every
accessor inside its buffer view, indices inside their vertices, the root node named as the file, the
nodes and materials the game relies on, the triangle budgets, and that the manifest says what the
files hold. Standard library only. Prints one line per fault and exits 1 if there was any.

    tools/art/check_models.py [data/models]"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import contract  # noqa: E402
import glb  # noqa: E402
import measure  # noqa: E402

TOLERANCE = 0.002  # metres: the manifest rounds to the millimetre


def close(a, b):
    return all(abs(x - y) <= TOLERANCE for x, y in zip(a, b)) and len(a) == len(b)


EDGES = {"-X": (0, -1), "+X": (0, 1), "-Z": (2, -1), "+Z": (2, 1)}


def check_tiling(where, entry, bbox, faults):
    """A tiling piece reaches each edge it joins and goes no further along that axis."""
    size = entry.get("size")
    connects = entry.get("connects")
    if not (isinstance(size, list) and len(size) == 2 and isinstance(connects, list)):
        faults.append("%s: a tiling piece needs 'size' [x, z] and 'connects'" % where)
        return
    for edge in connects:
        if edge not in EDGES:
            faults.append("%s: field 'connects' names %r, not one of %s" % (where, edge, ", ".join(EDGES)))
            continue
        axis, sign = EDGES[edge]
        half = size[0 if axis == 0 else 1] / 2
        reach = bbox["max"][axis] if sign > 0 else -bbox["min"][axis]
        if abs(reach - half) > contract.TILE_TOLERANCE:
            faults.append("%s: reaches %.3f m toward %s, but joins a neighbour there at %.3f m" %
                          (where, reach, edge, half))


def check_file(folder, name, entry, faults):
    path = os.path.join(folder, entry.get("file", name + ".glb"))
    where = "%s (manifest entry %r)" % (path, name)
    try:
        m = measure.measure(path)
    except (glb.GlbError, OSError) as e:
        faults.append(str(e))
        return
    g = m["glb"]
    scene = g.json.get("scenes", [{}])[g.json.get("scene", 0)]
    roots = [g.json["nodes"][i].get("name") for i in scene.get("nodes", [])]
    if roots != [name]:
        faults.append("%s: scene roots are %s, not the one node %r" % (where, roots, name))
    names = [n.get("name", "") for n in g.json.get("nodes", [])]
    if "" in names:
        faults.append("%s: a node has no name" % where)
    dupes = sorted({n for n in names if names.count(n) > 1})
    if dupes:
        faults.append("%s: node names used twice: %s" % (where, ", ".join(dupes)))
    kind = entry.get("kind")
    if kind not in contract.BUDGET:
        faults.append("%s: field 'kind' is %r, not one of %s" % (where, kind, ", ".join(sorted(contract.BUDGET))))
        return
    if m["triangles"] > contract.BUDGET[kind]:
        faults.append("%s: %d triangles, over the %s budget of %d" % (where, m["triangles"], kind,
                                                                      contract.BUDGET[kind]))
    for n in contract.NODES.get(kind, ()):
        if n not in names:
            faults.append("%s: node %r missing" % (where, n))
    for n in names:
        if n.startswith("Door_") and not n.endswith("_Open") and n + "_Open" not in names:
            faults.append("%s: node %r has no open pose %r" % (where, n, n + "_Open"))
    if ("Wheel_ML" in names) != ("Wheel_MR" in names):
        faults.append("%s: a tag axle needs both Wheel_ML and Wheel_MR" % where)
    for mat in contract.MATERIALS.get(kind, ()):
        if mat not in m["materials"]:
            faults.append("%s: material %r missing" % (where, mat))
    if kind in contract.VEHICLES and abs(m["bbox"]["min"][1]) > 0.01:
        faults.append("%s: the lowest point is at y = %.3f, not on the ground (0)" % (where, m["bbox"]["min"][1]))

    if kind in contract.TILES:
        check_tiling(where, entry, m["bbox"], faults)
    if kind in contract.DECALS:
        lo, hi = m["bbox"]["min"][1], m["bbox"]["max"][1]
        if lo < -TOLERANCE or hi > contract.DECAL_HEIGHT:
            faults.append("%s: a decal spans y = %.3f to %.3f, not 0 to %.2f above its surface" %
                          (where, lo, hi, contract.DECAL_HEIGHT))

    # The manifest must say what the file holds.
    if entry.get("triangles") != m["triangles"]:
        faults.append("%s: field 'triangles' is %s, the file has %d" % (where, entry.get("triangles"), m["triangles"]))
    for k in ("min", "max"):
        if not close(entry.get("bbox", {}).get(k, []), m["bbox"][k]):
            faults.append("%s: field 'bbox.%s' is %s, the file's is %s" % (where, k, entry.get("bbox", {}).get(k),
                                                                         m["bbox"][k]))
    if kind in contract.VEHICLES:
        v = measure.vehicle_entry(m)
        for k in ("length", "width", "height", "wheelbase", "track", "wheel_radius"):
            if k in v and not close([entry.get(k, float("nan"))], [v[k]]):
                faults.append("%s: field %r is %s, the file gives %s" % (where, k, entry.get(k), v[k]))
        for w, pos in v["wheels"].items():
            if not close(entry.get("wheels", {}).get(w, []), pos):
                faults.append("%s: field 'wheels.%s' is %s, the node is at %s" % (where, w,
                                                                                entry.get("wheels", {}).get(w), pos))
        for d, poses in v.get("doors", {}).items():
            for pose in ("closed", "open"):
                got = entry.get("doors", {}).get(d, {}).get(pose, {})
                want = poses[pose]
                if not close(got.get("position", []), want["position"]) or \
                        not close(got.get("rotation", []), want["rotation"]):
                    faults.append("%s: field 'doors.%s.%s' is %s, the file's is %s" % (where, d, pose, got, want))
    if kind == "person":
        for j in contract.JOINTS:
            got = entry.get("joints", {}).get(j, [])
            if j in m["nodes"] and not close(got, m["nodes"][j]["position"]):
                faults.append("%s: field 'joints.%s' is %s, the node is at %s" % (where, j, got,
                                                                                m["nodes"][j]["position"]))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data",
                                                                "models")
    man_path = os.path.join(folder, "manifest.json")
    faults = []
    try:
        with open(man_path) as f:
            manifest = json.load(f)
        models = manifest["models"]
    except (OSError, ValueError, KeyError, TypeError) as e:
        print("%s: cannot read the manifest: %s" % (man_path, e))
        return 1
    files = sorted(f for f in os.listdir(folder) if f.endswith(".glb"))
    listed = {e.get("file", n + ".glb") for n, e in models.items()}
    for f in files:
        if f not in listed:
            faults.append("%s: not in %s" % (os.path.join(folder, f), man_path))
    for name, entry in sorted(models.items()):
        if entry.get("file") != name + ".glb":
            faults.append("%s: entry %r names file %r, not %r" % (man_path, name, entry.get("file"), name + ".glb"))
        if entry.get("file") not in files:
            faults.append("%s: entry %r names %r, which is not in the folder" % (man_path, name, entry.get("file")))
            continue
        check_file(folder, name, entry, faults)
    for f in faults:
        print(f)
    print("%d models checked, %d faults" % (len(models), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
