"""Measures a written .glb for the manifest: triangles, bounding box, and the places of the named nodes,
all in engine coordinates (glTF x mirrored). Standard library only, so check_models.py can measure a
file the same way and compare."""
import glb


def bbox(points):
    lo = [min(p[i] for p in points) for i in range(3)]
    hi = [max(p[i] for p in points) for i in range(3)]
    return lo, hi


def measure(path):
    g = glb.Glb(path)
    tris = 0
    world_pts = []
    node_pts = {}
    materials = set()
    for name, world, prims in g.meshes():
        pts = []
        for prim in prims:
            tris += prim["triangles"]
            if prim["material"]:
                materials.add(prim["material"])
            pts += [glb.to_engine(glb.apply(world, p)) for p in prim["positions"]]
        world_pts += pts
        node_pts[name] = pts
    nodes = {}
    for i, name, world, n in g.nodes():
        nodes[name] = {
            "position": glb.round_all(glb.to_engine((world[0][3], world[1][3], world[2][3]))),
            "rotation": glb.round_all(glb.quat_to_engine(n.get("rotation", [0, 0, 0, 1])), 5),
        }
    lo, hi = bbox(world_pts) if world_pts else ([0, 0, 0], [0, 0, 0])
    return {
        "triangles": tris,
        "bbox": {"min": glb.round_all(lo, 3), "max": glb.round_all(hi, 3)},
        "nodes": nodes,
        "node_points": node_pts,
        "materials": sorted(materials),
        "glb": g,
    }


def vehicle_entry(m):
    """Length, width, height, axles and the wheel and door nodes of a vehicle."""
    nodes = m["nodes"]
    lo, hi = m["bbox"]["min"], m["bbox"]["max"]
    wheels = {n: nodes[n]["position"] for n in sorted(nodes) if n.startswith("Wheel_")}
    radii = {}
    for n in wheels:
        pts = m["node_points"].get(n, [])
        if pts:
            radii[n] = round((max(p[1] for p in pts) - min(p[1] for p in pts)) / 2, 3)
    radius = max(radii.values()) if radii else 0.0
    out = {
        "length": round(hi[2] - lo[2], 3),
        "width": round(hi[0] - lo[0], 3),
        "height": round(hi[1], 3),
        "wheel_radius": round(radius, 3),
        "wheels": wheels,
    }
    if len(set(radii.values())) > 1:
        out["wheel_radii"] = radii
    if "Wheel_FL" in wheels and "Wheel_RL" in wheels:
        out["wheelbase"] = round(wheels["Wheel_FL"][2] - wheels["Wheel_RL"][2], 3)
        out["track"] = round(abs(wheels["Wheel_FR"][0] - wheels["Wheel_FL"][0]), 3)
    doors = {}
    for n in sorted(nodes):
        if n.startswith("Door_") and not n.endswith("_Open") and n + "_Open" in nodes:
            doors[n] = {"closed": nodes[n], "open": nodes[n + "_Open"]}
    if doors:
        out["doors"] = doors
    return out
