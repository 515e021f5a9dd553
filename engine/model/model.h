#pragma once
// A 3D model as the engine holds it on the CPU: the node tree with each node's rest pose, the
// meshes as indexed triangle lists, the named materials with their colours, and the bounds. The
// window's renderer uploads the meshes; headless runs use the nodes, materials and bounds alone
// (wheel and door poses, colours, what the camera should frame).
//
// Models are read from glTF 2.0 binary files (.glb), the format every modelling tool writes. glTF
// is right-handed; the engine is left-handed with +X right, so the loader mirrors glTF's x: a
// point (x, y, z) becomes (-x, y, z), a rotation (x, y, z, w) becomes (x, -y, -z, w), and each
// triangle's winding is reversed so that cross(b - a, c - a) still points out of the surface (as
// the renderer's own meshes do). A model's own right-hand side, at glTF -X, ends on engine +X.

#include "engine/math/math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An axis-aligned box; empty (min above max) until a point is added.
struct Bounds {
    Vec3 min{1e30f};
    Vec3 max{-1e30f};

    bool IsEmpty() const { return min.x > max.x; }
    Vec3 Centre() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return IsEmpty() ? Vec3(0.0f) : max - min; }
    void Add(Vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Add(const Bounds& b) {
        if (!b.IsEmpty()) {
            Add(b.min);
            Add(b.max);
        }
    }
    // The box around this one carried by `m` (a rotation, scale and translation).
    Bounds Transformed(const Mat4& m) const;
};

struct ModelMaterial {
    std::string name;                 // "Livery", "Glass", ... (tools/art/README.md lists the special ones)
    Color baseColor = Color::White(); // as authored in the engine's colours (sRGB), alpha 1 for opaque
    Color emissive = Color::Black();  // light it gives off, sRGB; black for none
    float roughness = 0.8f;           // 0 a mirror-smooth surface, 1 fully matt
};

struct ModelVertex {
    Vec3 position;  // in the node's space, metres
    Vec3 normal;    // unit length
    float material; // the index of its material in Model::materials (a whole number)
};

// One glTF mesh: every primitive of it in one vertex and index list, the material per vertex.
struct ModelMesh {
    std::string name;
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices; // triangles, wound so that cross(b - a, c - a) points outwards
    Bounds bounds;                      // of the vertices, in the node's space
};

struct ModelNode {
    std::string name;
    int parent = -1; // index into Model::nodes; -1 for a root
    std::vector<int> children;
    int mesh = -1; // index into Model::meshes; -1 for an empty node
    // The rest pose relative to the parent, in engine axes.
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    Mat4 restToModel{1.0f}; // node space -> model space in the rest pose
};

class Model {
public:
    std::string label;            // the file as messages name it
    std::vector<ModelNode> nodes; // parents before their children
    std::vector<int> roots;       // the nodes of the file's scene
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials; // at most kMaxMaterials
    Bounds bounds;                        // every mesh in the rest pose, model space

    static constexpr int kMaxMaterials = 64;

    // -1 when there is no such node or material.
    int FindNode(std::string_view name) const;
    int FindMaterial(std::string_view name) const;
    // The bounds of the node's subtree in the rest pose, in the node's own space.
    Bounds SubtreeBounds(int node) const;
    // Triangles of every mesh (the budgets of the art tool count these).
    std::size_t TriangleCount() const;
};

// Reads the .glb at `path` into `model` (its label is `path`). On failure returns false, leaves
// `model` as it was and sets `error` to one message naming the file and what is wrong:
//   model: [data/models/coach_city.glb] meshes[2].primitives[0]: accessor 7 (POSITION) runs past its buffer
//   view
bool LoadModelFile(const std::string& path, Model& model, std::string& error);
// The same for a file's bytes, named `label` in messages.
bool LoadModelBytes(const std::vector<unsigned char>& bytes, const std::string& label, Model& model,
                    std::string& error);

} // namespace engine
