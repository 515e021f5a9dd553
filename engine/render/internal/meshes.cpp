#include "engine/render/internal/meshes.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace engine::render_internal {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Appends a triangle wound outwards: its face normal must agree with the vertices' normals.
void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 pa = mesh.vertices[a].position;
    const Vec3 face = glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
    if (glm::dot(face, face) < 1e-14f) {
        return; // collapsed at a pole
    }
    const Vec3 outward = mesh.vertices[a].normal + mesh.vertices[b].normal + mesh.vertices[c].normal;
    if (glm::dot(face, outward) < 0.0f) {
        std::swap(b, c);
    }
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

std::uint32_t AddVertex(MeshData& mesh, Vec3 position, Vec3 normal) {
    mesh.vertices.push_back({position, normal});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

void AddQuad(MeshData& mesh, Vec3 centre, Vec3 u, Vec3 v, Vec3 normal) {
    const std::uint32_t p0 = AddVertex(mesh, centre - u - v, normal);
    const std::uint32_t p1 = AddVertex(mesh, centre + u - v, normal);
    const std::uint32_t p2 = AddVertex(mesh, centre + u + v, normal);
    const std::uint32_t p3 = AddVertex(mesh, centre - u + v, normal);
    AddTriangle(mesh, p0, p1, p2);
    AddTriangle(mesh, p0, p2, p3);
}

MeshData Box() {
    MeshData mesh;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        const Vec3 u = axes[(axis + 1) % 3] * 0.5f;
        const Vec3 v = axes[(axis + 2) % 3] * 0.5f;
        for (float sign : {1.0f, -1.0f}) {
            const Vec3 n = axes[axis] * sign;
            AddQuad(mesh, n * 0.5f, u, v, n);
        }
    }
    return mesh;
}

// A latitude-longitude sphere of `radius`; with `stretch` > 0 its halves move apart by 2 x stretch,
// which makes a capsule. The equator row appears twice (raised, then lowered), so the rows joined
// in order give the hemispheres and the straight wall between them; for a sphere the copies
// coincide and their zero-area triangles are dropped.
MeshData RoundBody(float radius, float stretch, int segments, int rings) {
    MeshData mesh;
    int rows = 0;
    auto addRow = [&](int ring, float lift) {
        const float polar = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        for (int seg = 0; seg <= segments; ++seg) {
            const float azimuth = 2.0f * kPi * static_cast<float>(seg) / static_cast<float>(segments);
            const Vec3 n{std::sin(polar) * std::cos(azimuth), std::cos(polar),
                         std::sin(polar) * std::sin(azimuth)};
            AddVertex(mesh, n * radius + Vec3(0.0f, lift, 0.0f), n);
        }
        ++rows;
    };
    for (int ring = 0; ring <= rings / 2; ++ring) {
        addRow(ring, stretch);
    }
    for (int ring = rings / 2; ring <= rings; ++ring) {
        addRow(ring, -stretch);
    }
    const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t row = 0; row + 1 < static_cast<std::uint32_t>(rows); ++row) {
        for (std::uint32_t s = 0; s + 1 < stride; ++s) {
            const std::uint32_t a = row * stride + s;
            const std::uint32_t b = a + stride;
            AddTriangle(mesh, a, a + 1, b + 1);
            AddTriangle(mesh, a, b + 1, b);
        }
    }
    return mesh;
}

MeshData Cylinder(int segments) {
    MeshData mesh;
    const float radius = 0.5f;
    const std::uint32_t wall = 0;
    for (int seg = 0; seg <= segments; ++seg) {
        const float azimuth = 2.0f * kPi * static_cast<float>(seg) / static_cast<float>(segments);
        const Vec3 n{std::cos(azimuth), 0.0f, std::sin(azimuth)};
        AddVertex(mesh, n * radius + Vec3(0.0f, 0.5f, 0.0f), n);
        AddVertex(mesh, n * radius - Vec3(0.0f, 0.5f, 0.0f), n);
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        const std::uint32_t top = wall + s * 2;
        AddTriangle(mesh, top, top + 2, top + 3);
        AddTriangle(mesh, top, top + 3, top + 1);
    }
    for (float sign : {1.0f, -1.0f}) {
        const Vec3 n{0.0f, sign, 0.0f};
        const std::uint32_t centre = AddVertex(mesh, n * 0.5f, n);
        for (int seg = 0; seg <= segments; ++seg) {
            const float azimuth = 2.0f * kPi * static_cast<float>(seg) / static_cast<float>(segments);
            AddVertex(mesh, Vec3(std::cos(azimuth) * radius, sign * 0.5f, std::sin(azimuth) * radius), n);
        }
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            AddTriangle(mesh, centre, centre + 1 + s, centre + 2 + s);
        }
    }
    return mesh;
}

MeshData Plane() {
    MeshData mesh;
    AddQuad(mesh, Vec3(0.0f), Vec3(0.0f, 0.0f, 0.5f), Vec3(0.5f, 0.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f));
    return mesh;
}

} // namespace

MeshData MakeUnitMesh(ShapeKind kind, bool coarse) {
    // Software GL transforms vertices on one thread, so facets are spent where they show. Segment
    // counts are multiples of 4 so that the outline reaches the full size on X and Z.
    switch (kind) {
    case ShapeKind::Box:
        return Box();
    case ShapeKind::Sphere:
        return coarse ? RoundBody(0.5f, 0.0f, 12, 6) : RoundBody(0.5f, 0.0f, 24, 12);
    case ShapeKind::Cylinder:
        return Cylinder(coarse ? 8 : 20);
    case ShapeKind::Capsule:
        return coarse ? RoundBody(0.25f, 0.25f, 8, 6) : RoundBody(0.25f, 0.25f, 16, 10);
    case ShapeKind::Plane:
        return Plane();
    }
    return Box();
}

} // namespace engine::render_internal
