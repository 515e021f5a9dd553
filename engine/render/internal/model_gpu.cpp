/*
 * Draws instanced model meshes from GPU copies made on demand. Draw rejects empty requests, gets
 * the model's buffers from Upload, points the per-instance attributes at the caller's buffer and
 * issues one call. Upload caches by the model's address, so changes made to a model's meshes after
 * its first draw do not reach the GPU. Both need a current context with the GL functions loaded,
 * and Draw leaves its vertex array bound.
 */
#include "engine/render/internal/model_gpu.h"

#include "engine/render/internal/gl.h"
#include "engine/render/internal/model_plan.h"

namespace engine::render_internal {

using namespace gl;

ModelMeshes::~ModelMeshes() {
    if (!glDeleteBuffers) {
        return; // no context was ever current
    }
    for (auto& [model, uploaded] : m_models) {
        glDeleteBuffers(1, &uploaded.vertices);
        glDeleteBuffers(1, &uploaded.indices);
        glDeleteVertexArrays(1, &uploaded.vao);
    }
}

ModelMeshes::Uploaded& ModelMeshes::Upload(const Model& model) {
    const auto found = m_models.find(&model);
    if (found != m_models.end()) {
        return found->second;
    }
    Uploaded up;
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const ModelMesh& mesh : model.meshes) {
        // Indices count from the start of the shared vertex list.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        // Taken before this mesh's indices are appended: after a first mesh of 4 vertices and 6
        // indices, the second starts at byte 24 and its index 0 is stored as 4.
        up.meshes.push_back({indices.size() * sizeof(std::uint32_t), static_cast<int>(mesh.indices.size())});
        vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
        for (std::uint32_t i : mesh.indices) {
            indices.push_back(base + i);
        }
    }
    glGenVertexArrays(1, &up.vao);
    glBindVertexArray(up.vao);
    glGenBuffers(1, &up.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, up.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ModelVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(ModelVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ModelVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ModelVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ModelVertex, material)));
    glGenBuffers(1, &up.indices);
    // The vertex array records this binding, so it has to be made while up.vao is bound; Draw
    // relies on it and never binds the index buffer itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, up.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // Attributes 3 to 6 advance once per instance. Their pointers are left to Draw, because the
    // instance buffer and offset change with each call.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribDivisor(3 + i, 1);
    }
    glBindVertexArray(0);
    // References into an unordered_map survive rehashing, so the returned one stays good when
    // other models are added.
    return m_models.emplace(&model, std::move(up)).first->second;
}

void ModelMeshes::Draw(const Model& model, int mesh, std::uint32_t instanceBuffer, int firstInstance,
                       int count) {
    if (count <= 0 || mesh < 0 || mesh >= static_cast<int>(model.meshes.size())) {
        return;
    }
    Uploaded& up = Upload(model);
    const Range& range = up.meshes[static_cast<std::size_t>(mesh)];
    if (range.indexCount == 0) {
        return;
    }
    glBindVertexArray(up.vao);
    // glVertexAttribPointer captures the buffer bound at the time of the call, so this bind has to
    // come before the loop.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const std::size_t stride = kFloatsPerModelInstance * sizeof(float);
    // The first instance is reached by shifting the attribute pointers: instance 3 starts 3
    // strides into the buffer, and the four attributes read 4 floats each at bytes 0, 16, 32 and
    // 48 from there.
    const std::size_t base = static_cast<std::size_t>(firstInstance) * stride;
    for (GLuint i = 0; i < 4; ++i) {
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<void*>(base + std::size_t{i} * 4 * sizeof(float)));
    }
    glDrawElementsInstanced(GL_TRIANGLES, range.indexCount, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(range.indexOffsetBytes), count);
}

} // namespace engine::render_internal
