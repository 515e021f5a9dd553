/*
 * Turns the bytes of a .glb into a Model and answers questions about a finished one. LoadModelFile
 * reads the file and hands its bytes to LoadModelBytes, which checks the JSON's nesting, lets
 * tinygltf parse it, then runs a Reader over the result. The Reader takes materials first, then
 * walks the node tree from its roots, reading a mesh when a node first names it. A problem found
 * there is thrown as a Failure and becomes the error text. The caller's model is assigned only
 * after everything has succeeded.
 */
#include "engine/model/model.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <tiny_gltf.h>

namespace engine {

// ---- Bounds and Model --------------------------------------------------------------------------

Bounds Bounds::Transformed(const Mat4& m) const {
    // Carries the eight corners over and boxes them again, since a rotated box is no longer
    // aligned to the axes. The result can therefore be larger than the tightest box around the
    // contents.
    Bounds out;
    // An empty box has its corners at plus and minus 1e30; carried over as points they would make
    // a huge box that no longer counts as empty.
    if (IsEmpty()) {
        return out;
    }
    // The three low bits of the number choose min or max per axis: corner 5 (binary 101) is max.x,
    // min.y, max.z.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y,
                     (corner & 4) ? max.z : min.z);
        out.Add(Vec3(m * Vec4(p, 1.0f)));
    }
    return out;
}

// The match is exact, and when names repeat the first node in the list wins.
int Model::FindNode(std::string_view name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Model::FindMaterial(std::string_view name) const {
    for (std::size_t i = 0; i < materials.size(); ++i) {
        if (materials[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Walks the subtree with an explicit stack and gathers each mesh's bounds in the space of the
// starting node. An index out of range gives empty bounds, so the -1 of a failed FindNode can be
// passed straight in.
Bounds Model::SubtreeBounds(int node) const {
    Bounds out;
    if (node < 0 || node >= static_cast<int>(nodes.size())) {
        return out;
    }
    // Each restToModel leads to model space, so this inverse brings the meshes below back into the
    // starting node's space. For the starting node itself the two cancel out.
    const Mat4 modelToNode = glm::inverse(nodes[static_cast<std::size_t>(node)].restToModel);
    std::vector<int> stack{node};
    while (!stack.empty()) {
        const ModelNode& n = nodes[static_cast<std::size_t>(stack.back())];
        stack.pop_back();
        if (n.mesh >= 0) {
            out.Add(meshes[static_cast<std::size_t>(n.mesh)].bounds.Transformed(modelToNode * n.restToModel));
        }
        stack.insert(stack.end(), n.children.begin(), n.children.end());
    }
    return out;
}

// Counts a mesh once however many nodes draw it. The division is exact for loaded meshes, because
// ReadMesh refuses index counts that are not multiples of three.
std::size_t Model::TriangleCount() const {
    std::size_t count = 0;
    for (const ModelMesh& mesh : meshes) {
        count += mesh.indices.size() / 3;
    }
    return count;
}

// ---- reading glTF ------------------------------------------------------------------------------

namespace {

// Thrown by Fail and caught in LoadModelBytes, which puts the file's label in front of the
// message. It lets the nested read methods give up without passing a result back through each
// level.
struct Failure {
    std::string message;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw Failure{where + ": " + what};
}

// glTF colours are linear; the engine's are authored colours, which the renderer takes back to
// linear by squaring them (a gamma of 2), so the square root makes the round trip exact.
Color FromLinear(const std::vector<double>& c, float alpha) {
    // Clamps before the root, so a negative value cannot give NaN; a channel absent from the list
    // reads as 0. For example, a linear 0.25 becomes 0.5, which squares back to 0.25. Alpha is
    // passed through as it is.
    auto channel = [&](std::size_t i) {
        const double v = i < c.size() ? std::clamp(c[i], 0.0, 1.0) : 0.0;
        return static_cast<float>(std::sqrt(v));
    };
    return {channel(0), channel(1), channel(2), alpha};
}

// Serves positions and normals alike: the flip leaves lengths unchanged, so a unit normal stays a
// unit normal.
Vec3 Mirror(Vec3 p) {
    return {-p.x, p.y, p.z};
}

// A reflection through the YZ plane, applied on both sides, keeps a rotation a rotation.
Quat Mirror(Quat q) {
    return Quat(q.w, q.x, -q.y, -q.z);
}

// One pass over a parsed glTF model, filling an output model that starts empty. Read is meant to
// run once per object, as the output lists are appended to. On a Failure the output is left half
// filled, so the caller must discard it.
class Reader {
public:
    Reader(const tinygltf::Model& gltf, Model& out) : m_gltf(gltf), m_out(out) {}

    void Read() {
        // Materials must come first: primitives refer to them by glTF index, and reading them in
        // order makes that index valid in m_out.materials too.
        ReadMaterials();
        m_meshOf.assign(m_gltf.meshes.size(), -1);
        std::vector<int> roots;
        if (!m_gltf.scenes.empty()) {
            // A file that names no default scene gets its first one.
            const int scene = m_gltf.defaultScene >= 0 ? m_gltf.defaultScene : 0;
            if (scene >= static_cast<int>(m_gltf.scenes.size())) {
                Fail("scene", "the default scene " + std::to_string(scene) + " does not exist");
            }
            roots = m_gltf.scenes[static_cast<std::size_t>(scene)].nodes;
        } else {
            // Without scenes, the roots are the nodes that no other node lists as a child. Bad
            // child indices are passed over here and reported by ReadNode if the walk reaches
            // them. If every node is some node's child, there are no roots, and LoadModelBytes
            // then refuses the model for having no mesh.
            std::vector<bool> isChild(m_gltf.nodes.size(), false);
            for (const tinygltf::Node& n : m_gltf.nodes) {
                for (int c : n.children) {
                    if (c >= 0 && c < static_cast<int>(isChild.size())) {
                        isChild[static_cast<std::size_t>(c)] = true;
                    }
                }
            }
            for (std::size_t i = 0; i < isChild.size(); ++i) {
                if (!isChild[i]) {
                    roots.push_back(static_cast<int>(i));
                }
            }
        }
        m_visited.assign(m_gltf.nodes.size(), false);
        for (int root : roots) {
            m_out.roots.push_back(ReadNode(root, -1, Mat4(1.0f)));
        }
        // Goes over nodes rather than meshes, so a mesh drawn by two nodes counts at both places
        // and one that no node draws is left out.
        for (const ModelNode& node : m_out.nodes) {
            if (node.mesh >= 0) {
                m_out.bounds.Add(
                    m_out.meshes[static_cast<std::size_t>(node.mesh)].bounds.Transformed(node.restToModel));
            }
        }
    }

private:
    void ReadMaterials() {
        if (m_gltf.materials.size() > static_cast<std::size_t>(Model::kMaxMaterials)) {
            Fail("materials", std::to_string(m_gltf.materials.size()) + " materials, at most " +
                                  std::to_string(Model::kMaxMaterials) + " are drawn");
        }
        for (const tinygltf::Material& m : m_gltf.materials) {
            ModelMaterial material;
            material.name = m.name;
            const auto& base = m.pbrMetallicRoughness.baseColorFactor;
            material.baseColor = FromLinear(base, base.size() > 3 ? static_cast<float>(base[3]) : 1.0f);
            material.emissive = FromLinear(m.emissiveFactor, 1.0f);
            material.roughness =
                static_cast<float>(std::clamp(m.pbrMetallicRoughness.roughnessFactor, 0.0, 1.0));
            m_out.materials.push_back(material);
        }
    }

    // Made when the first primitive without a material asks for it, then reused. It is appended
    // after the file's own materials, so their indices do not shift. With 63 materials in the file
    // it takes index 63; with 64 there is no room and the load fails.
    int DefaultMaterial() {
        if (m_default < 0) {
            if (m_out.materials.size() >= static_cast<std::size_t>(Model::kMaxMaterials)) {
                Fail("materials", "no room for the default material of primitives without one");
            }
            m_out.materials.push_back({"Default", Color::White(), Color::Black(), 0.8f});
            m_default = static_cast<int>(m_out.materials.size()) - 1;
        }
        return m_default;
    }

    // Appends the node and then, by recursion, its children, which puts parents before children in
    // m_out.nodes. The result is the index in that list, which can differ from the glTF index
    // because the order is that of the walk.
    int ReadNode(int index, int parent, const Mat4& parentToModel) {
        const std::string where = "nodes[" + std::to_string(index) + "]";
        if (index < 0 || index >= static_cast<int>(m_gltf.nodes.size())) {
            Fail(parent < 0 ? "scene" : "nodes",
                 "names node " + std::to_string(index) + ", which does not exist");
        }
        if (m_visited[static_cast<std::size_t>(index)]) {
            Fail(where, "is reached twice (a node has one parent at most)");
        }
        // Marked before the children are read, so a node that is its own descendant is refused
        // when the walk comes back to it instead of recursing forever.
        m_visited[static_cast<std::size_t>(index)] = true;
        const tinygltf::Node& source = m_gltf.nodes[static_cast<std::size_t>(index)];

        ModelNode node;
        node.name = source.name;
        node.parent = parent;
        Mat4 local(1.0f);
        if (source.matrix.size() == 16) {
            Mat4 m;
            for (int i = 0; i < 16; ++i) {
                // glTF and glm both store matrices column by column, so the sixteen values copy
                // across in order.
                glm::value_ptr(m)[i] = static_cast<float>(source.matrix[static_cast<std::size_t>(i)]);
            }
            const Mat4 flip = glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f));
            // The flip is its own inverse, so having it on both sides restates the same transform
            // in mirrored axes. A translation of (2, 3, 4) comes out as (-2, 3, 4), while a pure
            // scale is unchanged.
            local = flip * m * flip;
            node.position = Vec3(local[3]);
            // The length of each column is the scale along that axis; dividing it out below leaves
            // the unit columns that quat_cast expects. Only the separate pose fields come from
            // this split: restToModel is built from the matrix itself.
            node.scale =
                Vec3(glm::length(Vec3(local[0])), glm::length(Vec3(local[1])), glm::length(Vec3(local[2])));
            const glm::mat3 r{Vec3(local[0]) / node.scale.x, Vec3(local[1]) / node.scale.y,
                              Vec3(local[2]) / node.scale.z};
            node.rotation = glm::normalize(glm::quat_cast(r));
        } else {
            // Each part that the file leaves out keeps the default of ModelNode: no offset, no
            // rotation, a scale of one.
            if (source.translation.size() == 3) {
                node.position = Mirror(Vec3(static_cast<float>(source.translation[0]),
                                            static_cast<float>(source.translation[1]),
                                            static_cast<float>(source.translation[2])));
            }
            if (source.rotation.size() == 4) {
                // glTF stores a quaternion as x, y, z, w but this constructor takes w first, hence
                // element 3 in front. Normalizing removes rounding in the file, which would
                // otherwise add a slight scale to the matrix.
                node.rotation = glm::normalize(Mirror(
                    Quat(static_cast<float>(source.rotation[3]), static_cast<float>(source.rotation[0]),
                         static_cast<float>(source.rotation[1]), static_cast<float>(source.rotation[2]))));
            }
            if (source.scale.size() == 3) {
                // Scale needs no mirroring: flipping x before and after a scale along the axes
                // cancels out.
                node.scale = Vec3(static_cast<float>(source.scale[0]), static_cast<float>(source.scale[1]),
                                  static_cast<float>(source.scale[2]));
            }
            // Read from right to left: a point is scaled, then rotated, then moved, which is the
            // order glTF prescribes.
            local = glm::translate(Mat4(1.0f), node.position) * glm::mat4_cast(node.rotation) *
                    glm::scale(Mat4(1.0f), node.scale);
        }
        node.restToModel = parentToModel * local;
        if (source.mesh >= 0) {
            node.mesh = MeshIndex(source.mesh);
        }

        // Taken before the push, while the list's size is still the index this node is about to
        // get.
        const int self = static_cast<int>(m_out.nodes.size());
        m_out.nodes.push_back(std::move(node));
        for (int child : source.children) {
            // A copy, not a reference: ReadNode appends to m_out.nodes, which may move the whole
            // list while the child is being read. For the same reason the node is looked up again
            // by index afterwards.
            const Mat4 toModel = m_out.nodes[static_cast<std::size_t>(self)].restToModel;
            const int c = ReadNode(child, self, toModel);
            m_out.nodes[static_cast<std::size_t>(self)].children.push_back(c);
        }
        return self;
    }

    // Reads a mesh the first time a node names it and returns the stored index from then on, so
    // nodes that share a glTF mesh share one ModelMesh. Meshes that no visited node names are not
    // read at all.
    int MeshIndex(int mesh) {
        if (mesh >= static_cast<int>(m_gltf.meshes.size())) {
            Fail("nodes", "names mesh " + std::to_string(mesh) + ", which does not exist");
        }
        // The reference stays valid across ReadMesh because m_meshOf gets its full size in Read
        // and does not grow afterwards.
        int& index = m_meshOf[static_cast<std::size_t>(mesh)];
        if (index < 0) {
            m_out.meshes.push_back(ReadMesh(mesh));
            index = static_cast<int>(m_out.meshes.size()) - 1;
        }
        return index;
    }

    // Joins all primitives of the mesh into one vertex list and one index list. Each vertex
    // carries its material, so the primitives need not be kept apart.
    ModelMesh ReadMesh(int index) {
        const tinygltf::Mesh& source = m_gltf.meshes[static_cast<std::size_t>(index)];
        ModelMesh mesh;
        mesh.name = source.name;
        for (std::size_t p = 0; p < source.primitives.size(); ++p) {
            const tinygltf::Primitive& primitive = source.primitives[p];
            const std::string where =
                "meshes[" + std::to_string(index) + "].primitives[" + std::to_string(p) + "]";
            // A mode of -1 means unset, and glTF's default is triangles.
            if (primitive.mode != -1 && primitive.mode != TINYGLTF_MODE_TRIANGLES) {
                Fail(where, "mode " + std::to_string(primitive.mode) + ", only triangles (4) are drawn");
            }
            int material = primitive.material;
            // Compared with the file's own count, not with m_out.materials: that list may already
            // hold the default material, which a file must not be able to name by index.
            if (material >= static_cast<int>(m_gltf.materials.size())) {
                Fail(where, "names material " + std::to_string(material) + ", which does not exist");
            }
            if (material < 0) {
                material = DefaultMaterial();
            }
            const auto position = primitive.attributes.find("POSITION");
            const auto normal = primitive.attributes.find("NORMAL");
            if (position == primitive.attributes.end()) {
                Fail(where, "has no POSITION");
            }
            if (normal == primitive.attributes.end()) {
                Fail(where, "has no NORMAL");
            }
            const std::vector<Vec3> positions = ReadVec3s(position->second, where, "POSITION");
            const std::vector<Vec3> normals = ReadVec3s(normal->second, where, "NORMAL");
            if (normals.size() != positions.size()) {
                Fail(where, "NORMAL has " + std::to_string(normals.size()) + " values but POSITION has " +
                                std::to_string(positions.size()));
            }
            std::vector<std::uint32_t> indices;
            if (primitive.indices >= 0) {
                indices = ReadIndices(primitive.indices, where);
            } else {
                // Without indices the vertices are taken in order, three to a triangle, so plain
                // numbering 0, 1, 2, ... gives the same result.
                indices.resize(positions.size());
                for (std::size_t i = 0; i < indices.size(); ++i) {
                    indices[i] = static_cast<std::uint32_t>(i);
                }
            }
            if (indices.size() % 3 != 0) {
                Fail(where, std::to_string(indices.size()) + " indices do not make whole triangles");
            }
            // Indices in the file count from the start of their own primitive, so they are shifted
            // by the vertices already in the mesh. If the first primitive had 4 vertices, index 2
            // of the second becomes 6. The limit below keeps these sums within 32 bits.
            const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            if (mesh.vertices.size() + positions.size() > std::numeric_limits<std::uint32_t>::max()) {
                Fail(where, "too many vertices");
            }
            for (std::size_t i = 0; i < positions.size(); ++i) {
                const Vec3 n = Mirror(normals[i]);
                const float length = glm::length(n);
                ModelVertex v;
                v.position = Mirror(positions[i]);
                // Brings the normal to unit length. One of practically zero length has no
                // direction and would divide by zero, so it becomes straight up.
                v.normal = length > 1e-12f ? n / length : Vec3(0.0f, 1.0f, 0.0f);
                // The index is at most 63, which a float holds exactly.
                v.material = static_cast<float>(material);
                mesh.vertices.push_back(v);
                mesh.bounds.Add(v.position);
            }
            for (std::size_t i = 0; i < indices.size(); i += 3) {
                for (std::size_t k = 0; k < 3; ++k) {
                    // Checked against this primitive's own vertices before the shift; a bad index
                    // could otherwise land on a vertex of another primitive and go unnoticed.
                    if (indices[i + k] >= positions.size()) {
                        Fail(where, "index " + std::to_string(indices[i + k]) + " at " +
                                        std::to_string(i + k) + " is past the " +
                                        std::to_string(positions.size()) + " vertices");
                    }
                }
                // The mirror turns the winding over; swapping two corners turns it back.
                mesh.indices.insert(mesh.indices.end(),
                                    {base + indices[i], base + indices[i + 2], base + indices[i + 1]});
            }
        }
        return mesh;
    }

    // The bytes of an accessor's elements, after checking that they lie inside its view and buffer.
    const unsigned char* AccessorData(int index, const std::string& where, const char* what,
                                      int componentType, int type, std::size_t& count,
                                      std::size_t& stride) const {
        const std::string name = "accessor " + std::to_string(index) + " (" + what + ")";
        if (index < 0 || index >= static_cast<int>(m_gltf.accessors.size())) {
            Fail(where, name + " does not exist");
        }
        const tinygltf::Accessor& a = m_gltf.accessors[static_cast<std::size_t>(index)];
        if (a.sparse.isSparse) {
            Fail(where, name + " is sparse, which is not read");
        }
        // A componentType of 0 accepts whatever the accessor has; ReadIndices uses it because
        // indices come in three widths, and checks the width itself.
        if (type != a.type || (componentType != 0 && componentType != a.componentType)) {
            Fail(where, name + " has the wrong type (type " + std::to_string(a.type) + ", components " +
                            std::to_string(a.componentType) + ")");
        }
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m_gltf.bufferViews.size())) {
            Fail(where,
                 name + " names buffer view " + std::to_string(a.bufferView) + ", which does not exist");
        }
        const tinygltf::BufferView& view = m_gltf.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(m_gltf.buffers.size())) {
            Fail(where, name + ": its buffer view names buffer " + std::to_string(view.buffer) +
                            ", which does not exist");
        }
        const tinygltf::Buffer& buffer = m_gltf.buffers[static_cast<std::size_t>(view.buffer)];
        // Written as a subtraction so that a huge offset plus length cannot wrap around. With a
        // buffer of 100 bytes and an offset of 40, a length of 60 passes and 61 fails.
        if (view.byteOffset > buffer.data.size() || view.byteLength > buffer.data.size() - view.byteOffset) {
            Fail(where, name + ": its buffer view runs past the end of the buffer");
        }
        // The library gives the packed element size when the view sets no stride, and a value that
        // is not positive when the stride is invalid.
        const int s = a.ByteStride(view);
        const int elementSize =
            tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType)) *
            tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        if (s <= 0 || elementSize <= 0) {
            Fail(where, name + " has no valid element size or stride");
        }
        count = a.count;
        stride = static_cast<std::size_t>(s);
        if (count > 0) {
            // The last element needs only its own bytes, not a full stride. Three positions at
            // offset 8 with a stride of 16 end at 8 + 32 + 12 = 52, so a view of 52 bytes is
            // enough.
            const std::size_t last =
                a.byteOffset + stride * (count - 1) + static_cast<std::size_t>(elementSize);
            // The first two tests bound the offset and the stepped distance by the view's length.
            // They catch values so large that the sum in last could have wrapped to a small number
            // and passed the third test alone.
            if (a.byteOffset > view.byteLength || (count - 1) > (view.byteLength / stride) ||
                last > view.byteLength) {
                Fail(where, name + " runs past its buffer view (" + std::to_string(count) + " elements of " +
                                std::to_string(elementSize) + " bytes from byte " +
                                std::to_string(a.byteOffset) + " in a view of " +
                                std::to_string(view.byteLength) + ")");
            }
        }
        return buffer.data.data() + view.byteOffset + a.byteOffset;
    }

    std::vector<Vec3> ReadVec3s(int index, const std::string& where, const char* what) const {
        std::size_t count = 0;
        std::size_t stride = 0;
        const unsigned char* data = AccessorData(index, where, what, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                 TINYGLTF_TYPE_VEC3, count, stride);
        std::vector<Vec3> out(count);
        for (std::size_t i = 0; i < count; ++i) {
            float v[3];
            // Copied byte by byte because nothing here ensures that the data is aligned for a
            // float.
            std::memcpy(v, data + i * stride, sizeof v);
            // A single NaN or infinity would spread into the bounds and everything computed from
            // them.
            if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) {
                Fail(where, std::string(what) + " value " + std::to_string(i) + " is not a finite number");
            }
            out[i] = Vec3(v[0], v[1], v[2]);
        }
        return out;
    }

    // Widens 8, 16 and 32 bit indices to 32 bits. Whether they point at existing vertices is
    // checked by ReadMesh, which knows the vertex count.
    std::vector<std::uint32_t> ReadIndices(int index, const std::string& where) const {
        std::size_t count = 0;
        std::size_t stride = 0;
        const unsigned char* data =
            AccessorData(index, where, "indices", 0, TINYGLTF_TYPE_SCALAR, count, stride);
        const int component = m_gltf.accessors[static_cast<std::size_t>(index)].componentType;
        std::vector<std::uint32_t> out(count);
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char* at = data + i * stride;
            if (component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
                out[i] = *at;
            } else if (component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
                std::uint16_t v;
                std::memcpy(&v, at, sizeof v);
                out[i] = v;
            } else if (component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
                std::memcpy(&out[i], at, sizeof out[i]);
            } else {
                Fail(where, "the indices are of component type " + std::to_string(component) +
                                ", not an unsigned integer");
            }
        }
        return out;
    }

    const tinygltf::Model& m_gltf;
    Model& m_out;
    std::vector<int> m_meshOf; // glTF mesh -> index in m_out.meshes, shared by nodes that reuse one
    // By glTF node index; set once ReadNode has entered the node.
    std::vector<bool> m_visited;
    // Index of the default material in m_out.materials, or -1 until one is needed.
    int m_default = -1;
};

// Models carry no images; a loader that accepts none keeps image decoding out of the game.
bool RefuseImages(tinygltf::Image*, const int, std::string* error, std::string*, int, int,
                  const unsigned char*, int, void*) {
    // Returning false makes the library's load fail, so a file with an embedded image is refused,
    // and this text becomes the reason LoadModelBytes reports.
    if (error) {
        *error = "images are not read (materials use colours only)";
    }
    return false;
}

// A model's JSON nests a few deep; the glTF library reads nested values (extras, extensions) with a
// recursion as deep as they go, so a file nested far deeper would overflow the stack inside it.
constexpr std::size_t kMaxJsonDepth = 64;
constexpr std::uint32_t kJsonChunk = 0x4E4F534A; // "JSON"
// A .glb starts with three 32-bit words, then its chunks, each led by a length word and a type
// word. That puts the JSON's length at byte 12, its type at 16 and its text at 20.
constexpr std::size_t kGlbHeaderBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;

// Whether the JSON chunk of a .glb nests deeper than kMaxJsonDepth, judged by its brackets outside
// its strings; a file too short for a chunk is left to the library to refuse.
bool NestsTooDeep(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < kGlbHeaderBytes + kChunkHeaderBytes) {
        return false;
    }
    // Puts a little-endian word together from single bytes, so neither alignment nor the machine's
    // byte order matters.
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
               static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
               static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    };
    if (word(kGlbHeaderBytes + 4) != kJsonChunk) {
        return false;
    }
    const std::size_t start = kGlbHeaderBytes + kChunkHeaderBytes;
    // The chunk's stated length is cut to the bytes that are there, so a false length cannot carry
    // the scan past the end.
    const std::size_t end = start + std::min<std::size_t>(word(kGlbHeaderBytes), bytes.size() - start);
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = start; i < end; ++i) {
        const unsigned char c = bytes[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so that an escaped quote does not end the
                // string and its later brackets are not counted.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Depth 64 still passes; the 65th open bracket is the first to be refused.
            if (++depth > kMaxJsonDepth) {
                return true;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A closing bracket too many is ignored, as the unsigned depth would wrap below zero;
            // broken JSON is for the parser to report.
            --depth;
        }
    }
    return false;
}

} // namespace

bool LoadModelBytes(const std::vector<unsigned char>& bytes, const std::string& label, Model& model,
                    std::string& error) {
    const std::string prefix = "model: [" + label + "] ";
    // The library takes the length as an unsigned int, so a larger size would be cut short in the
    // cast below.
    if (bytes.size() > std::numeric_limits<unsigned int>::max()) {
        error = prefix + "too large";
        return false;
    }
    // Has to come before the parse, since the recursion it guards against happens inside the
    // library.
    if (NestsTooDeep(bytes)) {
        error =
            prefix + "its JSON is nested more than " + std::to_string(kMaxJsonDepth) + " deep; not a model";
        return false;
    }
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(RefuseImages, nullptr);
    tinygltf::Model gltf;
    std::string err;
    std::string warn;
    if (!loader.LoadBinaryFromMemory(&gltf, &err, &warn, bytes.data(),
                                     static_cast<unsigned int>(bytes.size()))) {
        // Trims trailing newlines and spaces so that the error stays one message on one line.
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) {
            err.pop_back();
        }
        error =
            prefix + "not a glTF binary file that can be read: " + (err.empty() ? "no reason given" : err);
        return false;
    }
    // Filled apart from the caller's model, so a Failure halfway leaves that one untouched.
    Model loaded;
    loaded.label = label;
    try {
        Reader(gltf, loaded).Read();
    } catch (const Failure& failure) {
        error = prefix + failure.message;
        return false;
    }
    // Also catches a file that does contain meshes but has none on a node reached from its roots.
    if (loaded.meshes.empty()) {
        error = prefix + "has no mesh to draw";
        return false;
    }
    model = std::move(loaded);
    return true;
}

bool LoadModelFile(const std::string& path, Model& model, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "model: [" + path + "] cannot be opened";
        return false;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = "model: [" + path + "] cannot be read";
        return false;
    }
    return LoadModelBytes(bytes, path, model, error);
}

} // namespace engine
