"""Reads a binary glTF (.glb) with the Python standard library only: the container, the accessors, and
the node tree with each node's world transform. Shared by the generator (to measure what it wrote)
and by check_models.py (to check it). Every fault is a GlbError naming the file and the object."""
import json
import math
import struct

COMPONENT = {5120: ("b", 1), 5121: ("B", 1), 5122: ("h", 2), 5123: ("H", 2), 5125: ("I", 4), 5126: ("f", 4)}
WIDTH = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
JSON_CHUNK, BIN_CHUNK = 0x4E4F534A, 0x004E4942


class GlbError(Exception):
    pass


class Glb:
    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            data = f.read()
        if len(data) < 20:
            self.fail("file", "shorter than a glTF header (%d bytes)" % len(data))
        magic, version, length = struct.unpack_from("<4sII", data, 0)
        if magic != b"glTF":
            self.fail("header", "magic is %r, not b'glTF'" % magic)
        if version != 2:
            self.fail("header", "version %d, not 2" % version)
        if length != len(data):
            self.fail("header", "length field %d but the file has %d bytes" % (length, len(data)))
        chunks, at = [], 12
        while at < length:
            if at + 8 > length:
                self.fail("chunks", "a chunk header runs past the end at byte %d" % at)
            clen, ctype = struct.unpack_from("<II", data, at)
            if at + 8 + clen > length:
                self.fail("chunks", "chunk at byte %d (%d bytes) runs past the end" % (at, clen))
            chunks.append((ctype, data[at + 8:at + 8 + clen]))
            at += 8 + clen
        if not chunks or chunks[0][0] != JSON_CHUNK:
            self.fail("chunks", "the first chunk is not JSON")
        try:
            self.json = json.loads(chunks[0][1].decode("utf-8"))
        except ValueError as e:
            self.fail("JSON chunk", "does not parse: %s" % e)
        self.bin = chunks[1][1] if len(chunks) > 1 and chunks[1][0] == BIN_CHUNK else b""
        buffers = self.json.get("buffers", [])
        if buffers and buffers[0].get("byteLength", 0) > len(self.bin):
            self.fail("buffers[0]", "byteLength %d but the BIN chunk has %d bytes" %
                      (buffers[0]["byteLength"], len(self.bin)))

    def fail(self, where, what):
        raise GlbError("%s: %s: %s" % (self.path, where, what))

    # -- accessors ------------------------------------------------------------------------------

    def accessor(self, index):
        """The accessor's values as a list of tuples, after checking that it lies inside its view."""
        accs = self.json.get("accessors", [])
        if not 0 <= index < len(accs):
            self.fail("accessors", "index %d out of range (%d accessors)" % (index, len(accs)))
        acc = accs[index]
        where = "accessors[%d]" % index
        if acc.get("componentType") not in COMPONENT or acc.get("type") not in WIDTH:
            self.fail(where, "componentType %s / type %s not known" % (acc.get("componentType"), acc.get("type")))
        fmt, size = COMPONENT[acc["componentType"]]
        width = WIDTH[acc["type"]]
        views = self.json.get("bufferViews", [])
        vi = acc.get("bufferView")
        if vi is None or not 0 <= vi < len(views):
            self.fail(where, "bufferView %s out of range (%d views)" % (vi, len(views)))
        view = views[vi]
        vstart = view.get("byteOffset", 0)
        vlen = view["byteLength"]
        if vstart + vlen > len(self.bin):
            self.fail("bufferViews[%d]" % vi, "bytes %d..%d run past the BIN chunk (%d bytes)" %
                      (vstart, vstart + vlen, len(self.bin)))
        stride = view.get("byteStride") or size * width
        count = acc["count"]
        start = acc.get("byteOffset", 0)
        need = start + (count - 1) * stride + size * width if count else 0
        if need > vlen:
            self.fail(where, "%d elements need %d bytes of bufferViews[%d], which has %d" % (count, need, vi, vlen))
        base = vstart + start
        one = "<" + fmt * width
        return [struct.unpack_from(one, self.bin, base + i * stride) for i in range(count)]

    # -- nodes ----------------------------------------------------------------------------------

    def nodes(self):
        """(index, name, world matrix, local TRS) for every node reached from the scene, parents first."""
        nodes = self.json.get("nodes", [])
        scene = self.json.get("scenes", [{}])[self.json.get("scene", 0)]
        out, stack = [], [(i, identity()) for i in reversed(scene.get("nodes", []))]
        seen = set()
        while stack:
            i, parent = stack.pop()
            if not 0 <= i < len(nodes):
                self.fail("nodes", "index %d out of range (%d nodes)" % (i, len(nodes)))
            if i in seen:
                self.fail("nodes[%d]" % i, "reached twice: the node tree has a cycle or a shared child")
            seen.add(i)
            n = nodes[i]
            world = mul(parent, local_matrix(n))
            out.append((i, n.get("name", ""), world, n))
            stack.extend((c, world) for c in reversed(n.get("children", [])))
        return out

    def meshes(self):
        """For every mesh node: its name, world matrix, and per primitive the positions, the triangle
        count and the material name. Indices are checked against the vertex count."""
        mats = self.json.get("materials", [])
        meshes = self.json.get("meshes", [])
        out = []
        for i, name, world, n in self.nodes():
            if "mesh" not in n:
                continue
            if not 0 <= n["mesh"] < len(meshes):
                self.fail("nodes[%d] %r" % (i, name), "mesh %d out of range" % n["mesh"])
            prims = []
            for pi, prim in enumerate(meshes[n["mesh"]].get("primitives", [])):
                where = "meshes[%d] %r primitive %d" % (n["mesh"], name, pi)
                if "POSITION" not in prim.get("attributes", {}):
                    self.fail(where, "has no POSITION")
                pos = self.accessor(prim["attributes"]["POSITION"])
                for attr, acc in prim["attributes"].items():
                    if attr != "POSITION" and len(self.accessor(acc)) != len(pos):
                        self.fail(where, "%s has a different count from POSITION" % attr)
                mode = prim.get("mode", 4)
                if mode != 4:
                    self.fail(where, "mode %d, not triangles" % mode)
                if "indices" in prim:
                    idx = [t[0] for t in self.accessor(prim["indices"])]
                    bad = [k for k in idx if k >= len(pos)]
                    if bad:
                        self.fail(where, "index %d past the %d vertices" % (bad[0], len(pos)))
                    tris = len(idx) // 3
                else:
                    tris = len(pos) // 3
                m = prim.get("material")
                mname = mats[m].get("name", "") if m is not None and 0 <= m < len(mats) else None
                prims.append({"positions": pos, "triangles": tris, "material": mname})
            out.append((name, world, prims))
        return out


# ---------------------------------------------------------------------------------------------
# 4x4 matrices as row-major lists of rows.

def identity():
    return [[1.0 if r == c else 0.0 for c in range(4)] for r in range(4)]


def mul(a, b):
    return [[sum(a[r][k] * b[k][c] for k in range(4)) for c in range(4)] for r in range(4)]


def quat_matrix(q):
    x, y, z, w = q
    return [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w), 0.0],
            [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w), 0.0],
            [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y), 0.0],
            [0.0, 0.0, 0.0, 1.0]]


def local_matrix(node):
    if "matrix" in node:
        m = node["matrix"]  # column-major in glTF
        return [[m[c * 4 + r] for c in range(4)] for r in range(4)]
    t = node.get("translation", [0, 0, 0])
    r = quat_matrix(node.get("rotation", [0, 0, 0, 1]))
    s = list(node.get("scale", [1, 1, 1])) + [1.0]
    m = [[r[i][j] * s[j] for j in range(4)] for i in range(4)]
    for i in range(3):
        m[i][3] = t[i]
    m[3] = [0.0, 0.0, 0.0, 1.0]
    return m


def apply(m, p):
    return tuple(m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3] for r in range(3))


def to_engine(p):
    """glTF is right-handed; the engine is left-handed with the same +Y up and +Z forward."""
    return (-p[0], p[1], p[2])


def quat_to_engine(q):
    """The same rotation seen in the mirrored (x -> -x) frame: x stays, y and z turn the other way."""
    x, y, z, w = q
    return (x, -y, -z, w)


def round_all(v, digits=4):
    out = []
    for x in v:
        r = round(x, digits)
        out.append(0.0 if r == 0 else r)  # no -0.0 in the manifest
    return out


def finite(v):
    return all(math.isfinite(x) for x in v)
