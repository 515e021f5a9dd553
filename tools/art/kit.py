"""The modelling kit every model script builds with: a fresh scene, the named materials, and a few
low-poly primitives (bevelled boxes, extruded profiles, cylinders, text) merged into one mesh per
node. Runs inside Blender (bpy, bmesh).

Blender's axes, as the exporter turns them into glTF: Blender -Y is the model's front (glTF +Z),
Blender -X its right-hand side (glTF -X, engine +X), Blender +Z up (glTF +Y). Units are metres."""
import math

import bmesh
import bpy
from mathutils import Matrix, Vector


# ---------------------------------------------------------------------------------------------
# Materials. Colours are written as sRGB hex, as an artist picks them; glTF stores linear factors.

def srgb(hex_colour):
    h = hex_colour.lstrip("#")
    out = []
    for i in (0, 2, 4):
        c = int(h[i:i + 2], 16) / 255.0
        out.append(c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4)
    return tuple(round(c, 4) for c in out)


# name: (colour, metallic, roughness, emissive colour or None). The names marked in tools/art/README.md
# are a contract with the renderer; the rest are plain paint.
PALETTE = {
    "Livery": ("#f5b82e", 0.0, 0.45, None),
    "Glass": ("#22323f", 0.3, 0.08, None),
    "Tyre": ("#24252a", 0.0, 0.9, None),
    "Rim": ("#c9ced6", 0.6, 0.35, None),
    "HeadLight": ("#fff6d8", 0.0, 0.2, "#fff1c4"),
    "TailLight": ("#c21a1a", 0.0, 0.3, "#5a0808"),
    "BrakeLight": ("#8f1010", 0.0, 0.3, "#300303"),
    "Indicator": ("#ff9a1f", 0.0, 0.3, "#4a2600"),
    "Sign": ("#ffb21f", 0.0, 0.5, "#ff9d00"),
    "SignPanel": ("#15171b", 0.0, 0.6, None),
    "Trim": ("#2b2f36", 0.0, 0.6, None),
    "DoorFrame": ("#7d8590", 0.3, 0.4, None),
    "Bumper": ("#3a3f47", 0.0, 0.55, None),
    "Chrome": ("#dfe3e8", 0.8, 0.25, None),
    "Roof": ("#f2f2ee", 0.0, 0.5, None),
    "Stripe": ("#2bb3c0", 0.0, 0.45, None),
    "Stripe2": ("#ff8a3d", 0.0, 0.45, None),
    "Skin": ("#f1c7a0", 0.0, 0.7, None),
    "Hair": ("#4a3020", 0.0, 0.8, None),
    "Shirt": ("#3d8fe0", 0.0, 0.8, None),
    "Trousers": ("#38404d", 0.0, 0.8, None),
    "Shoes": ("#2a2320", 0.0, 0.6, None),
    "Eyes": ("#1d1d22", 0.0, 0.4, None),
    "Water": ("#3a8fd0", 0.1, 0.1, None),
    "Asphalt": ("#4c5059", 0.0, 0.9, None),
    "Kerb": ("#b4b8bf", 0.0, 0.8, None),
    "Pavement": ("#c9c4b8", 0.0, 0.9, None),
    "PavementSeam": ("#b3aea2", 0.0, 0.9, None),
    "LineWhite": ("#f2f2ee", 0.0, 0.7, None),
    "LineYellow": ("#ffcf2e", 0.0, 0.7, None),
    "Tactile": ("#d9a441", 0.0, 0.9, None),
    "SignBlue": ("#1f62d6", 0.0, 0.5, "#0b2a66"),
    "SignWhite": ("#ffffff", 0.0, 0.5, "#5a5a5a"),
    "Metal": ("#9aa1aa", 0.6, 0.4, None),
}


class Materials:
    """The materials of one model, created on first use so a file holds only what it draws."""

    def __init__(self, overrides=None):
        self.overrides = overrides or {}
        self.made = {}

    def get(self, name, colour=None, metallic=None, roughness=None, emissive=None):
        if name in self.made:
            return self.made[name]
        base = self.overrides.get(name) or PALETTE.get(name) or ("#ff00ff", 0.0, 0.5, None)
        c, m, r, e = base
        c = colour or c
        m = base[1] if metallic is None else metallic
        r = base[2] if roughness is None else roughness
        e = emissive if emissive is not None else e
        mat = bpy.data.materials.new(name)
        mat.use_nodes = True
        bsdf = mat.node_tree.nodes["Principled BSDF"]
        bsdf.inputs["Base Color"].default_value = srgb(c) + (1.0,)
        bsdf.inputs["Metallic"].default_value = m
        bsdf.inputs["Roughness"].default_value = r
        if e:
            bsdf.inputs["Emission"].default_value = srgb(e) + (1.0,)
            bsdf.inputs["Emission Strength"].default_value = 1.0
        mat.diffuse_color = srgb(c) + (1.0,)
        self.made[name] = mat
        return mat


# ---------------------------------------------------------------------------------------------
# The scene.

def reset():
    for o in list(bpy.data.objects):
        bpy.data.objects.remove(o, do_unlink=True)
    for coll in (bpy.data.meshes, bpy.data.materials, bpy.data.curves, bpy.data.cameras, bpy.data.lights,
                 bpy.data.images):
        for item in list(coll):
            coll.remove(item)


def link(obj):
    bpy.context.scene.collection.objects.link(obj)
    return obj


CANON_DIGITS = 5  # 10 micrometres: far below what is drawn, far above float noise


def _canonical(bm):
    """The triangles of bm rebuilt in an order that depends on their positions alone. Blender's bmesh
    operators (bevel, triangulate, remove_doubles) may order the faces they make differently from run to
    run, and the exporter writes triangles in face order; sorting here makes a rerun's file the same byte
    for byte. Each triangle keeps its winding and starts at its smallest corner. Triangles that collapse
    at this precision or repeat another exactly are dropped: they draw nothing but flicker."""
    tris = set()
    for f in bm.faces:
        co = [tuple(round(c, CANON_DIGITS) + 0.0 for c in v.co) for v in f.verts]
        if len(set(co)) < 3:
            continue
        k = co.index(min(co))
        tris.add((f.material_index, tuple(co[k:] + co[:k])))
    out = bmesh.new()
    verts = {c: out.verts.new(c) for c in sorted({c for _, t in tris for c in t})}
    seen = set()
    for mi, t in sorted(tris):
        if frozenset(t) in seen:  # the same triangle twice (in either winding or another material)
            continue
        seen.add(frozenset(t))
        face = out.faces.new([verts[c] for c in t])
        face.material_index = mi
        face.smooth = False
    return out


class Part:
    """One node's mesh, built in model coordinates and stored relative to the node's pivot."""

    def __init__(self, model, name, pivot=(0, 0, 0), parent=None):
        self.model = model
        self.name = name
        self.pivot = Vector(pivot)
        self.parent = parent
        self.bm = bmesh.new()
        self.slots = []

    def slot(self, mat_name):
        if mat_name not in self.slots:
            self.slots.append(mat_name)
        return self.slots.index(mat_name)

    def mark(self):
        """Where the vertices added from now on begin (see move_since)."""
        return len(self.bm.verts)

    def move_since(self, mark, offset):
        """Moves everything added since mark: a block built about the origin, put in its place."""
        self.bm.verts.ensure_lookup_table()
        bmesh.ops.translate(self.bm, verts=self.bm.verts[mark:], vec=Vector(offset))

    def turn_since(self, mark, degrees):
        """Turns everything added since mark about the vertical axis through the origin."""
        self.bm.verts.ensure_lookup_table()
        bmesh.ops.rotate(self.bm, verts=self.bm.verts[mark:], cent=(0, 0, 0),
                         matrix=Matrix.Rotation(math.radians(degrees), 3, "Z"))

    def merge(self, src, mat_name):
        """Copies the faces of a scratch bmesh into this part, all in one material."""
        mi = self.slot(mat_name)
        src.verts.index_update()
        vmap = [self.bm.verts.new(v.co) for v in src.verts]
        for f in src.faces:
            nf = self.bm.faces.new([vmap[v.index] for v in f.verts])
            nf.material_index = mi
            nf.smooth = False
        src.free()
        return self

    def finish(self):
        mesh = bpy.data.meshes.new(self.name)
        bmesh.ops.translate(self.bm, verts=self.bm.verts, vec=-self.pivot)
        bmesh.ops.remove_doubles(self.bm, verts=self.bm.verts, dist=0.0001)
        # Triangulated here rather than by the exporter, whose split of a polygon varies from run to run.
        bmesh.ops.triangulate(self.bm, faces=self.bm.faces, quad_method="FIXED", ngon_method="EAR_CLIP")
        canonical = _canonical(self.bm)
        self.bm.free()
        canonical.to_mesh(mesh)
        canonical.free()
        for s in self.slots:
            mesh.materials.append(self.model.mats.get(s))
        obj = link(bpy.data.objects.new(self.name, mesh))
        return obj


class Model:
    """One file: a root empty named as the file, and its nodes below it."""

    def __init__(self, name, kind, overrides=None):
        reset()
        self.name = name
        self.kind = kind
        self.mats = Materials(overrides)
        self.root = link(bpy.data.objects.new(name, None))
        self.parts = []
        self.empties = []
        self.info = {}

    def part(self, name, pivot=(0, 0, 0), parent=None):
        p = Part(self, name, pivot, parent)
        self.parts.append(p)
        return p

    def empty(self, name, location, rotation=(0, 0, 0), parent=None):
        """A marker node: a pose or a place, no mesh. Rotation is XYZ Euler, degrees."""
        e = bpy.data.objects.new(name, None)
        e.location = location
        e.rotation_euler = [math.radians(a) for a in rotation]
        e.empty_display_size = 0.2
        link(e)
        self.empties.append((e, parent))
        return e

    def build(self):
        objs = {}
        for p in self.parts:
            objs[p.name] = (p.finish(), p)
        for name, (obj, p) in objs.items():
            parent = objs[p.parent][0] if p.parent else self.root
            parent_pivot = objs[p.parent][1].pivot if p.parent else Vector((0, 0, 0))
            obj.parent = parent
            obj.location = p.pivot - parent_pivot
        for e, parent in self.empties:
            e.parent = objs[parent][0] if parent else self.root
            if parent:
                e.location = Vector(e.location) - objs[parent][1].pivot
        return objs

    def export(self, path):
        self.build()
        bpy.ops.export_scene.gltf(
            filepath=path, export_format="GLB", export_texcoords=False, export_normals=True,
            export_colors=False, export_materials="EXPORT", export_cameras=False, export_lights=False,
            export_animations=False, export_yup=True, export_apply=True, export_extras=False,
            use_selection=False)


# ---------------------------------------------------------------------------------------------
# Primitives. Each builds in a scratch bmesh and merges it into a part in one material.

def _bevel(bm, amount, segments=1, edges=None):
    if amount <= 0:
        return
    bmesh.ops.bevel(bm, geom=list(edges if edges is not None else bm.edges), offset=amount, segments=segments,
                    profile=0.5, affect="EDGES", clamp_overlap=True)


def box(part, lo, hi, mat, bevel=0.0, segments=1):
    """An axis-aligned box between two corners."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    lo, hi = Vector(lo), Vector(hi)
    size = hi - lo
    for v in bm.verts:
        v.co = lo + Vector(((v.co.x + 0.5) * size.x, (v.co.y + 0.5) * size.y, (v.co.z + 0.5) * size.z))
    _bevel(bm, min(bevel, 0.49 * min(size)), segments)
    return part.merge(bm, mat)


def cbox(part, centre, size, mat, bevel=0.0, segments=1):
    c, s = Vector(centre), Vector(size) / 2
    return box(part, c - s, c + s, mat, bevel, segments)


def obox(part, centre, axes, mat, bevel=0.0):
    """An oriented box: axes are its three half-extent vectors."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=2.0)
    a, b, c = (Vector(x) for x in axes)
    m = Matrix(((a.x, b.x, c.x, centre[0]), (a.y, b.y, c.y, centre[1]), (a.z, b.z, c.z, centre[2]), (0, 0, 0, 1)))
    bmesh.ops.transform(bm, matrix=m, verts=bm.verts)
    _bevel(bm, min(bevel, 0.49 * 2 * min(a.length, b.length, c.length)))
    return part.merge(bm, mat)


def bar(part, a, b, width, mat, overlap=False):
    """A square bar from point a to point b, one face up (a girder, a tie, a lamp's arm). With overlap it
    runs half its width past both ends, so that bars meeting at an angle leave no gap."""
    a, b = Vector(a), Vector(b)
    d = b - a
    n = d.normalized()
    side = n.cross(Vector((0, 0, 1)))
    if side.length < 1e-3:
        side = Vector((1, 0, 0))
    side.normalize()
    up = side.cross(n).normalized()
    half = d / 2 + (n * width / 2 if overlap else Vector((0, 0, 0)))
    return obox(part, (a + b) / 2, (half, side * width / 2, up * width / 2), mat)


def _plane_basis(axis):
    """(u, v, n) for a profile drawn in the plane across an axis: 'x' profiles are (y, z), etc."""
    return {"x": ((0, 1, 0), (0, 0, 1), (1, 0, 0)),
            "y": ((1, 0, 0), (0, 0, 1), (0, 1, 0)),
            "z": ((1, 0, 0), (0, 1, 0), (0, 0, 1))}[axis]


def prism(part, profile, axis, a0, a1, mat, bevel=0.0, segments=1, bevel_caps_only=False):
    """A flat polygon (2D points in the plane across axis) extruded from a0 to a1 along that axis."""
    u, v, n = (Vector(x) for x in _plane_basis(axis))
    bm = bmesh.new()
    pts = [u * p[0] + v * p[1] + n * a0 for p in profile]
    verts = [bm.verts.new(p) for p in pts]
    face = bm.faces.new(verts)
    bmesh.ops.recalc_face_normals(bm, faces=[face])
    if face.normal.dot(n) > 0:
        face.normal_flip()
    res = bmesh.ops.extrude_face_region(bm, geom=[face])
    moved = [g for g in res["geom"] if isinstance(g, bmesh.types.BMVert)]
    bmesh.ops.translate(bm, verts=moved, vec=n * (a1 - a0))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    if bevel > 0:
        edges = list(bm.edges)
        if bevel_caps_only:
            edges = [e for e in bm.edges if abs((e.verts[0].co - e.verts[1].co).normalized().dot(n)) < 0.5]
        _bevel(bm, bevel, segments, edges)
    return part.merge(bm, mat)


def slab(part, profile, axis, at, thickness, mat, bevel=0.0):
    """A thin plate with the outline of profile, lying across axis at a given coordinate, grown toward +axis
    if thickness > 0 and toward -axis otherwise."""
    a0, a1 = (at, at + thickness) if thickness > 0 else (at + thickness, at)
    return prism(part, profile, axis, a0, a1, mat, bevel)


def flat(part, pts3d, mat):
    """One flat polygon facing the side from which its points run anticlockwise."""
    bm = bmesh.new()
    bm.faces.new([bm.verts.new(p) for p in pts3d])
    return part.merge(bm, mat)


def flat_facing(part, pts3d, normal, mat):
    """One flat polygon facing normal, whatever the order its points are given in."""
    a, b, c = (Vector(x) for x in pts3d[:3])
    if (b - a).cross(c - a).dot(Vector(normal)) < 0:
        pts3d = list(reversed(pts3d))
    return flat(part, pts3d, mat)


def rib(part, origin, u, v, n, mat):
    """A raised strip on a wall: origin is a corner of its foot on the wall, u its width, v its length and n
    how far and which way it stands out. Its face and two long cheeks only; the short ends are too small
    to see, so they are left out."""
    o, u, v, n = (Vector(x) for x in (origin, u, v, n))
    flat_facing(part, [o + n, o + n + u, o + n + u + v, o + n + v], n, mat)
    flat_facing(part, [o, o + n, o + n + v, o + v], -u, mat)
    flat_facing(part, [o + u, o + u + n, o + u + n + v, o + u + v], u, mat)
    return part


def cylinder(part, centre, radius, length, axis, mat, segments=12, bevel=0.0, radius2=None, rotate=0.0):
    """A capped cylinder (a cone frustum when radius2 is given) centred on centre along axis."""
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, cap_tris=False, segments=segments, radius1=radius,
                          radius2=radius if radius2 is None else radius2, depth=length)
    # A ring vertex first on local +X, which the turn below sends to the bottom for an 'x' axle, so a wheel's
    # lowest point is exactly its radius below the centre.
    ring = [v for v in bm.verts if abs(v.co.x) > 1e-6 or abs(v.co.y) > 1e-6]
    first = min(ring, key=lambda v: math.atan2(v.co.y, v.co.x) % (2 * math.pi))
    spin = -math.atan2(first.co.y, first.co.x) + math.radians(rotate)
    bmesh.ops.rotate(bm, verts=bm.verts, matrix=Matrix.Rotation(spin, 3, "Z"))
    rot = {"x": Matrix.Rotation(math.pi / 2, 3, "Y"), "y": Matrix.Rotation(-math.pi / 2, 3, "X"),
           "z": Matrix.Identity(3)}[axis]
    bmesh.ops.rotate(bm, verts=bm.verts, matrix=rot)
    bmesh.ops.translate(bm, verts=bm.verts, vec=Vector(centre))
    if bevel > 0:
        caps = [e for e in bm.edges if len(e.link_faces) == 2 and
                any(len(f.verts) > 4 for f in e.link_faces)]
        _bevel(bm, bevel, 1, caps)
    return part.merge(bm, mat)


def ring(part, centre, r_out, r_in, height, mat, segments=12):
    """An open ring standing on centre (a rail, a collar): outer and inner walls, top and bottom, so it
    shows from every side with back faces culled."""
    bm = bmesh.new()
    cx, cy, z0 = centre
    z1 = z0 + height
    rows = []
    for r, z in ((r_out, z0), (r_out, z1), (r_in, z1), (r_in, z0)):
        rows.append([bm.verts.new((cx + r * math.cos(2 * math.pi * k / segments),
                                   cy + r * math.sin(2 * math.pi * k / segments), z)) for k in range(segments)])
    for i in range(4):
        a, b = rows[i], rows[(i + 1) % 4]
        for k in range(segments):
            k1 = (k + 1) % segments
            bm.faces.new([a[k], a[k1], b[k1], b[k]])
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    return part.merge(bm, mat)


def sphere(part, centre, radius, mat, subdiv=1, scale=(1, 1, 1)):
    bm = bmesh.new()
    bmesh.ops.create_icosphere(bm, subdivisions=subdiv, radius=radius)
    for v in bm.verts:
        v.co = Vector((v.co.x * scale[0], v.co.y * scale[1], v.co.z * scale[2])) + Vector(centre)
    return part.merge(bm, mat)


def uvsphere(part, centre, radius, mat, segments=8, rings=6, scale=(1, 1, 1)):
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=segments, v_segments=rings, radius=radius)
    for v in bm.verts:
        v.co = Vector((v.co.x * scale[0], v.co.y * scale[1], v.co.z * scale[2])) + Vector(centre)
    return part.merge(bm, mat)


def tbox(part, centre_xy, z0, z1, bottom, top, mat, bevel=0.0, shift=(0.0, 0.0)):
    """A tapered box standing from z0 to z1: bottom and top are (width, depth); the top may be shifted."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    cx, cy = centre_xy
    for v in bm.verts:
        up = v.co.z > 0
        w, d = top if up else bottom
        v.co = Vector((cx + v.co.x * w + (shift[0] if up else 0), cy + v.co.y * d + (shift[1] if up else 0),
                       z1 if up else z0))
    _bevel(bm, bevel)
    return part.merge(bm, mat)


def text(part, string, centre, facing, width, height, mat, depth=0.0, stretch=1.0):
    """Letters as flat (or extruded) geometry, fitted inside width x height and centred on centre, their
    face toward facing ('-y' front, '+y' back, '-x' right side, '+x' left side, '+z' up)."""
    cu = bpy.data.curves.new("text", "FONT")
    cu.body = string
    cu.resolution_u = 2
    cu.extrude = depth / 2
    cu.fill_mode = "BOTH"
    obj = link(bpy.data.objects.new("text", cu))
    deps = bpy.context.evaluated_depsgraph_get()
    mesh = bpy.data.meshes.new_from_object(obj.evaluated_get(deps))
    bm = bmesh.new()
    bm.from_mesh(mesh)
    bpy.data.objects.remove(obj, do_unlink=True)
    bpy.data.meshes.remove(mesh)
    bpy.data.curves.remove(cu)
    xs = [v.co.x for v in bm.verts]
    ys = [v.co.y for v in bm.verts]
    w, h = max(xs) - min(xs), max(ys) - min(ys)
    s = min(width / w, height / h)
    bmesh.ops.translate(bm, verts=bm.verts, vec=Vector((-(max(xs) + min(xs)) / 2, -(max(ys) + min(ys)) / 2, 0)))
    bmesh.ops.scale(bm, verts=bm.verts, vec=Vector((s, s * stretch, s)))
    # Letters are drawn in XY reading +X, seen from +Z; turn them so they read from the facing side.
    turn = {"-y": Matrix.Rotation(math.pi / 2, 4, "X"),
            "+y": Matrix.Rotation(math.pi, 4, "Z") @ Matrix.Rotation(math.pi / 2, 4, "X"),
            "-x": Matrix.Rotation(-math.pi / 2, 4, "Z") @ Matrix.Rotation(math.pi / 2, 4, "X"),
            "+x": Matrix.Rotation(math.pi / 2, 4, "Z") @ Matrix.Rotation(math.pi / 2, 4, "X"),
            "+z": Matrix.Identity(4),
            "+z180": Matrix.Rotation(math.pi, 4, "Z")}[facing]
    bmesh.ops.transform(bm, matrix=Matrix.Translation(Vector(centre)) @ turn, verts=bm.verts)
    return part.merge(bm, mat)


def arc(cx, cy, r, a0, a1, steps):
    """Points on a circular arc, angles in degrees, both ends included."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]
