"""Renders previews of .glb files for a person to look at (not committed): each model from the 3/4 front
and the 3/4 rear, with Blender's Eevee, then one contact sheet per call.

    blender -b --factory-startup -P tools/art/preview.py -- OUT_PNG MODEL.glb [MODEL.glb ...]

Eevee needs an OpenGL context: run it under Xvfb (DISPLAY set). Environment: ART_CELL (WxH of one
picture, 480x320), ART_COLS (pictures a row, 4), ART_NVIEWS (1 for the front only), ART_VIEWS=top (from
above, for flat things), ART_DIST (camera distance in bounding radii, 2.6)."""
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
        if o.type != "LIGHT":
            bpy.data.objects.remove(o, do_unlink=True)
    for coll in (bpy.data.meshes, bpy.data.materials, bpy.data.cameras):
        for x in list(coll):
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


def render_views(path, views):
    clear()
    bpy.ops.import_scene.gltf(filepath=path)
    pts = []
    for o in bpy.data.objects:
        if o.type == "MESH":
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
    for i, f in enumerate(files):
        for j, s in enumerate(render_views(f, views[:int(os.environ.get('ART_NVIEWS', '2'))])):
            dst = "/tmp/art_preview_%d_%d.png" % (i, j)
            os.replace(s, dst)
            cells.append(dst)
    sheet(out_png, cells, int(os.environ.get("ART_COLS", "4")))


main()
