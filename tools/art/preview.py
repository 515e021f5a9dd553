"""Renders previews of .glb files for a person to look at (not committed): each model from the 3/4 front
and the 3/4 rear, with Blender's Eevee, then one contact sheet per call.

    blender -b --factory-startup -P tools/art/preview.py -- OUT_PNG MODEL.glb [MODEL.glb ...]

Eevee needs an OpenGL context: run it under Xvfb (DISPLAY set). Environment: ART_CELL (WxH of one
picture, 480x320), ART_COLS (pictures a row, 4), ART_NVIEWS (1 for the front only), ART_VIEWS=top (from
above, for flat things), ART_DIST (camera distance in bounding radii, 2.6).

To see models together as the game places them (a quay beside its road, seen from the chase camera):
ART_SCENE=1 puts every file in one scene, each written FILE.glb@X,Z[,YAW[,Y[,SCALE]]] in engine coordinates
(metres; yaw in degrees, 0 facing +Z, 90 facing +X; a fifth number scales it, as the town scales
the water), and renders one picture per camera of
ART_CAMS="EX,EY,EZ>TX,TY,TZ;..." (eye and target, engine coordinates). With either mode: ART_GROUND=#hex
lays a ground plane of that colour at y = 0 (ART_GROUND_RECT="X0,Z0,X1,Z1" keeps it to that rectangle,
so water can lie lower beside it), ART_NIGHT=1 dims the sun and the sky so that lit materials
show, ART_EMIT="LightRed=#ff2a1a,..." lights materials by name as the game would."""
import math
import os
import sys

import bpy
import numpy as np
from mathutils import Vector

# Debian's numpy dropped the old alias that Blender 3.4's glTF importer still uses.
if not hasattr(np, "bool"):
    np.bool = bool

CELL = tuple(int(v) for v in os.environ.get('ART_CELL', '480x320').split('x'))


def clear():
    for o in list(bpy.data.objects):
        if o.type != "LIGHT" and o.name != "ground":
            bpy.data.objects.remove(o, do_unlink=True)
    for coll in (bpy.data.meshes, bpy.data.materials, bpy.data.cameras):
        for x in list(coll):
            if x.name != "ground":
                coll.remove(x)


def setup():
    sc = bpy.context.scene
    sc.render.engine = "BLENDER_EEVEE"
    sc.eevee.taa_render_samples = 8
    sun = bpy.data.objects.new("sun", bpy.data.lights.new("sun", "SUN"))
    sun.data.energy = 3.5
    sun.rotation_euler = (math.radians(40), math.radians(10), math.radians(-35))
    sc.collection.objects.link(sun)
    if sc.world is None:
        sc.world = bpy.data.worlds.new("w")
    sc.world.use_nodes = True
    sc.world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.5, 0.55, 0.6, 1)
    sc.world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.9
    sc.render.resolution_x, sc.render.resolution_y = CELL
    sc.render.film_transparent = False
    sc.view_settings.view_transform = "Standard"
    if os.environ.get("ART_NIGHT"):
        sun.data.energy = 0.15
        sc.world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.02, 0.025, 0.05, 1)
        sc.eevee.use_bloom = True
    if os.environ.get("ART_GROUND"):
        ground(os.environ["ART_GROUND"])


def engine_to_blender(p):
    return Vector((-p[0], -p[2], p[1]))


def ground(colour):
    mesh = bpy.data.meshes.new("ground")
    x0, z0, x1, z1 = [float(v) for v in os.environ.get("ART_GROUND_RECT", "-400,-400,400,400").split(",")]
    corners = [engine_to_blender((x, -0.02, z)) for x, z in ((x0, z0), (x1, z0), (x1, z1), (x0, z1))]
    mesh.from_pydata(corners, [], [(0, 1, 2, 3)])
    mat = bpy.data.materials.new("ground")
    mat.use_nodes = True
    mat.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = hex_colour(colour) + (1,)
    mat.node_tree.nodes["Principled BSDF"].inputs["Roughness"].default_value = 1.0
    mesh.materials.append(mat)
    bpy.context.scene.collection.objects.link(bpy.data.objects.new("ground", mesh))


def hex_colour(h):
    h = h.lstrip("#")
    c = [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]
    return tuple(x / 12.92 if x <= 0.04045 else ((x + 0.055) / 1.055) ** 2.4 for x in c)


def light_materials():
    # The game culls back faces: show what it shows.
    for mat in bpy.data.materials:
        mat.use_backface_culling = True
    for item in filter(None, os.environ.get("ART_EMIT", "").split(",")):
        name, colour = item.split("=")
        mat = bpy.data.materials.get(name)
        if mat is not None:
            bsdf = mat.node_tree.nodes.get("Principled BSDF")
            bsdf.inputs["Emission"].default_value = hex_colour(colour) + (1,)
            bsdf.inputs["Emission Strength"].default_value = 4.0


def import_placed(arg):
    path, _, where = arg.partition("@")
    before = set(bpy.data.objects)
    bpy.ops.import_scene.gltf(filepath=path)
    vals = [float(v) for v in where.split(",")] if where else []
    x, z, yaw, y, scale = (vals + [0.0, 0.0, 0.0, 0.0, 1.0][len(vals):])[:5]
    for o in set(bpy.data.objects) - before:
        if o.parent is None:
            o.location = engine_to_blender((x, y, z))
            o.scale = (scale, scale, scale)
            o.rotation_mode = "XYZ"
            o.rotation_euler = (o.rotation_euler[0], o.rotation_euler[1], -math.radians(yaw))


def render_scene(args, cams):
    clear()
    for a in args:
        import_placed(a)
    light_materials()
    cam_data = bpy.data.cameras.new("cam")
    cam_data.lens = 24
    cam_data.clip_end = 1000
    cam = bpy.data.objects.new("cam", cam_data)
    bpy.context.scene.collection.objects.link(cam)
    bpy.context.scene.camera = cam
    shots = []
    for k, c in enumerate(cams):
        eye, target = (engine_to_blender([float(v) for v in part.split(",")]) for part in c.split(">"))
        cam.location = eye
        cam.rotation_euler = (target - eye).to_track_quat("-Z", "Y").to_euler()
        out = "/tmp/art_preview_cell_%d.png" % k
        bpy.context.scene.render.filepath = out
        bpy.ops.render.render(write_still=True)
        shots.append(out)
    return shots


def render_views(path, views):
    clear()
    bpy.ops.import_scene.gltf(filepath=path)
    light_materials()
    pts = []
    for o in bpy.data.objects:
        if o.type == "MESH" and o.name != "ground":
            pts += [o.matrix_world @ v.co for v in o.data.vertices]
    lo = Vector([min(p[i] for p in pts) for i in range(3)])
    hi = Vector([max(p[i] for p in pts) for i in range(3)])
    centre = (lo + hi) / 2
    radius = max((hi - lo).length / 2, 0.3)
    cam_data = bpy.data.cameras.new("cam")
    cam_data.lens = 35
    cam = bpy.data.objects.new("cam", cam_data)
    bpy.context.scene.collection.objects.link(cam)
    bpy.context.scene.camera = cam
    shots = []
    for k, d in enumerate(views):
        direction = Vector(d).normalized()
        cam.location = centre + direction * radius * float(os.environ.get("ART_DIST", "2.6"))
        look = centre - cam.location
        cam.rotation_euler = look.to_track_quat("-Z", "Y").to_euler()
        out = "/tmp/art_preview_cell_%d.png" % k
        bpy.context.scene.render.filepath = out
        bpy.ops.render.render(write_still=True)
        shots.append(out)
    return shots


def sheet(out_png, cells, cols):
    rows = (len(cells) + cols - 1) // cols
    W, H = CELL
    canvas = np.zeros((rows * H, cols * W, 4), dtype=np.float32)
    for i, f in enumerate(cells):
        img = bpy.data.images.load(f)
        px = np.array(img.pixels[:], dtype=np.float32).reshape(H, W, 4)
        r, c = i // cols, i % cols
        y0 = (rows - 1 - r) * H
        canvas[y0:y0 + H, c * W:(c + 1) * W] = px
        bpy.data.images.remove(img)
    img = bpy.data.images.new("sheet", cols * W, rows * H, alpha=True)
    img.pixels = canvas.ravel()
    img.filepath_raw = out_png
    img.file_format = "PNG"
    img.save()


def main():
    argv = sys.argv[sys.argv.index("--") + 1:]
    out_png, files = argv[0], argv[1:]
    views = [(-1.0, -1.3, 0.55), (1.0, 1.3, 0.55)]
    if os.environ.get("ART_VIEWS") == "top":
        views = [(-0.3, -0.4, 1.6), (0.0, -1.0, 0.15)]
    setup()
    cells = []
    if os.environ.get("ART_SCENE"):
        files = []
        for j, s in enumerate(render_scene(argv[1:], os.environ["ART_CAMS"].split(";"))):
            dst = "/tmp/art_preview_0_%d.png" % j
            os.replace(s, dst)
            cells.append(dst)
    for i, f in enumerate(files):
        for j, s in enumerate(render_views(f, views[:int(os.environ.get('ART_NVIEWS', '2'))])):
            dst = "/tmp/art_preview_%d_%d.png" % (i, j)
            os.replace(s, dst)
            cells.append(dst)
    sheet(out_png, cells, int(os.environ.get("ART_COLS", "4")))


main()
