#pragma once
// The models' meshes on the GPU: each model's vertices and indices in one pair of buffers, uploaded
// the first time the model is drawn, and a vertex array whose per-instance attributes read a shared
// instance buffer at an offset given per draw (no base-instance or base-vertex draws, which WebGL 2
// lacks). Models stay loaded for the library's life, so a model's address names its copy here.

#include "engine/model/model.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::render_internal {

class ModelMeshes {
public:
    ModelMeshes() = default;
    ~ModelMeshes();
    ModelMeshes(const ModelMeshes&) = delete;
    ModelMeshes& operator=(const ModelMeshes&) = delete;

    // Binds the model's vertex array with its instance attributes reading `instanceBuffer` from
    // instance `firstInstance` on, then draws `count` instances of `mesh`.
    void Draw(const Model& model, int mesh, std::uint32_t instanceBuffer, int firstInstance, int count);
    // Vertex arrays and buffers in use, for the renderer's stats.
    std::size_t ModelCount() const { return m_models.size(); }

private:
    struct Range {
        std::size_t indexOffsetBytes = 0;
        int indexCount = 0;
    };
    struct Uploaded {
        std::uint32_t vao = 0;
        std::uint32_t vertices = 0;
        std::uint32_t indices = 0;
        std::vector<Range> meshes;
    };
    Uploaded& Upload(const Model& model);

    std::unordered_map<const Model*, Uploaded> m_models;
};

} // namespace engine::render_internal
