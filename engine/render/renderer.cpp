#include "engine/render/renderer.h"

#include "engine/base/assert.h"
#include "engine/render/internal/frame_plan.h"
#include "engine/render/internal/gl.h"
#include "engine/render/internal/meshes.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

using namespace gl;
using render_internal::FramePlan;
using render_internal::kFloatsPerInstance;

namespace {

// ---- shaders ----------------------------------------------------------------------------------
// Instances carry their model matrix (attributes 2-5) and colour (6) beside the unit mesh's
// position (0) and normal (1).

constexpr const char* kShapeVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLight;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The model is rotation x scale (never shear), so its inverse transpose divides each axis by
    // its squared length: no matrix inverse per vertex.
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    vec3 n = c0 * (aNormal.x / max(dot(c0, c0), 1e-12)) + c1 * (aNormal.y / max(dot(c1, c1), 1e-12)) +
             c2 * (aNormal.z / max(dot(c2, c2), 1e-12));
    n = normalize(n);
    vWorld = world.xyz;
    vNormal = n;
    vColor = aColor;
    // Moving the lookup along the normal keeps lit faces free of shadow acne.
    vLight = uLightViewProjection * vec4(world.xyz + n * uNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kCommonFragment = R"(
vec3 ToLinear(vec3 c) { return pow(c, vec3(2.2)); }
// Identity up to 0.8, then a soft shoulder, so bright faces keep their hue instead of clipping.
vec3 Shoulder(vec3 c) { return mix(c, 0.8 + 0.2 * (1.0 - exp(-(c - 0.8) / 0.2)), step(0.8, c)); }
vec3 ToDisplay(vec3 c) { return pow(clamp(Shoulder(c), 0.0, 1.0), vec3(1.0 / 2.2)); }
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uSunTravel;
vec3 Sky(vec3 dir) {
    float up = max(dir.y, 0.0);
    vec3 sky = mix(uHorizonColor, uSkyColor, pow(up, 0.6));
    float toSun = max(dot(dir, -uSunTravel), 0.0);
    sky += vec3(1.0, 0.9, 0.7) * (pow(toSun, 600.0) * 4.0 + pow(toSun, 12.0) * 0.12);
    // Below the horizon the sky dims a little towards the ground's haze.
    return dir.y < 0.0 ? uHorizonColor * mix(1.0, 0.85, min(-dir.y * 4.0, 1.0)) : sky;
}
)";

constexpr const char* kShapeFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vLight;
uniform vec3 uEye;
uniform vec3 uSunColor;
uniform vec3 uGroundColor;
uniform float uAmbient;
uniform float uFogDensity;
uniform int uShadows;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float Shadow() {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (uShadows == 0 || p.z >= 1.0) return 1.0;
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0); // shadows thin out at the map's edge
    if (fade <= 0.0) return 1.0;
    // Four filtered taps (each already a 2 x 2 comparison) soften the edge about as well as nine
    // point taps, at less than half the cost on software drivers.
    float lit = 0.0;
    float z = p.z - 0.0008;
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.7, -0.3) * uShadowTexel, z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.3, -0.7) * uShadowTexel, z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.7, 0.3) * uShadowTexel, z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.3, 0.7) * uShadowTexel, z));
    return mix(1.0, lit * 0.25, fade);
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n; // planes seen from below
    vec3 toSun = -uSunTravel;
    float diffuse = max(dot(n, toSun), 0.0);
    float shadow = diffuse > 0.0 ? Shadow() : 0.0;
    vec3 albedo = ToLinear(vColor.rgb);
    vec3 hemisphere = mix(uGroundColor, mix(uHorizonColor, uSkyColor, 0.5), n.y * 0.5 + 0.5);
    vec3 toEye = normalize(uEye - vWorld);
    float specular = pow(max(dot(n, normalize(toSun + toEye)), 0.0), 48.0) * 0.25;
    vec3 color = albedo * (hemisphere * uAmbient + uSunColor * diffuse * shadow) +
                 uSunColor * specular * shadow * diffuse;
    float distance = length(uEye - vWorld);
    float fog = 1.0 - exp(-pow(distance * uFogDensity, 2.0));
    color = mix(color, Sky(-toEye), fog);
    fragColor = vec4(ToDisplay(color), vColor.a);
}
)";

constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vNdc = corner;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    fragColor = vec4(ToDisplay(Sky(dir)), 1.0);
}
)";

// ---- GL helpers --------------------------------------------------------------------------------

std::string CompileShader(GLenum type, const std::string& source, const char* name, GLuint& shader) {
    shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return {};
    }
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    shader = 0;
    return std::string("render: the ") + name + " shader does not compile: " + log;
}

std::string LinkProgram(const std::string& vertex, const std::string& fragment, const char* name,
                        GLuint& program) {
    GLuint vs = 0;
    GLuint fs = 0;
    if (std::string error = CompileShader(GL_VERTEX_SHADER, vertex, name, vs); !error.empty()) {
        return error;
    }
    if (std::string error = CompileShader(GL_FRAGMENT_SHADER, fragment, name, fs); !error.empty()) {
        glDeleteShader(vs);
        return error;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
        return {};
    }
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    program = 0;
    return std::string("render: the ") + name + " shader does not link: " + log;
}

GLint Uniform(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

void SetMatrix(GLuint program, const char* name, const Mat4& m) {
    glUniformMatrix4fv(Uniform(program, name), 1, GL_FALSE, glm::value_ptr(m));
}

void SetVec3(GLuint program, const char* name, Vec3 v) {
    glUniform3fv(Uniform(program, name), 1, glm::value_ptr(v));
}

Vec3 LinearRgb(Color c, float scale = 1.0f) {
    return Vec3(std::pow(c.r, 2.2f), std::pow(c.g, 2.2f), std::pow(c.b, 2.2f)) * scale;
}

} // namespace

// ---- views -------------------------------------------------------------------------------------

RenderView MakeRenderView(Vec3 position, Quat rotation, float fieldOfViewDegrees, float aspect,
                          float nearClip, float farClip) {
    RenderView view;
    Mat4 cameraToWorld = glm::mat4_cast(glm::normalize(rotation));
    cameraToWorld[3] = Vec4(position, 1.0f);
    // Camera space keeps the world's handedness (+Z ahead), and the left-handed projection maps
    // it onto GL's clip space, which is left-handed too: nothing is mirrored on the way.
    view.view = glm::inverse(cameraToWorld);
    view.projection =
        glm::perspectiveLH_NO(glm::radians(fieldOfViewDegrees), std::max(aspect, 1e-4f), nearClip, farClip);
    view.eye = position;
    return view;
}

RenderView MakeRenderView(const Transform& camera, float fieldOfViewDegrees, float aspect, float nearClip,
                          float farClip) {
    return MakeRenderView(camera.Position(), camera.Rotation(), fieldOfViewDegrees, aspect, nearClip,
                          farClip);
}

// ---- set-up ------------------------------------------------------------------------------------

Renderer::Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(std::string& error, const RenderSettings& settings) {
    std::unique_ptr<Renderer> renderer(new Renderer());
    renderer->m_settings = settings;
    renderer->m_plan = std::make_unique<FramePlan>();
    error = renderer->Build();
    if (!error.empty()) {
        return nullptr;
    }
    return renderer;
}

std::string Renderer::Build() {
    ENGINE_ASSERT(glCreateShader, "Renderer::Create needs a current GL context: open the Window first");
    const std::string header = "#version 330 core\n";
    if (auto e =
            LinkProgram(kShapeVertex, header + kCommonFragment + kShapeFragment, "shape", m_shapeProgram);
        !e.empty()) {
        return e;
    }
    if (auto e = LinkProgram(kDepthVertex, kDepthFragment, "shadow", m_depthProgram); !e.empty()) {
        return e;
    }
    if (auto e = LinkProgram(kSkyVertex, header + kCommonFragment + kSkyFragment, "sky", m_skyProgram);
        !e.empty()) {
        return e;
    }
    glGenVertexArrays(1, &m_emptyVao);

    for (int b = 0; b < kKinds * render_internal::kDetailLevels; ++b) {
        const auto kind = static_cast<ShapeKind>(b / render_internal::kDetailLevels);
        const render_internal::MeshData data =
            render_internal::MakeUnitMesh(kind, b % render_internal::kDetailLevels == 1);
        Mesh& mesh = m_meshes[static_cast<std::size_t>(b)];
        mesh.indexCount = static_cast<int>(data.indices.size());
        glGenVertexArrays(1, &mesh.vao);
        glBindVertexArray(mesh.vao);
        glGenBuffers(1, &mesh.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(render_internal::MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(render_internal::MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(Vec3)));
        glGenBuffers(1, &mesh.indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &mesh.instanceBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.instanceBuffer);
        const auto instanceStride = static_cast<GLsizei>(kFloatsPerInstance * sizeof(float));
        for (GLuint i = 0; i < 5; ++i) {
            glEnableVertexAttribArray(2 + i);
            glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, instanceStride,
                                  reinterpret_cast<void*>(std::size_t{i} * 4 * sizeof(float)));
            glVertexAttribDivisor(2 + i, 1);
        }
    }
    glBindVertexArray(0);

    // The sun's shadow map: depth only, compared in the sampler (hardware 2 x 2 filtering).
    const int size = std::max(256, m_settings.shadowMapSize);
    m_settings.shadowMapSize = size;
    glGenTextures(1, &m_shadowTexture);
    glBindTexture(GL_TEXTURE_2D, m_shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowTexture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", status);
        return std::string("render: the shadow map framebuffer is incomplete (status ") + code + ")";
    }
    if (std::string e = CheckError("the renderer's set-up"); !e.empty()) {
        return "render: " + e;
    }
    return {};
}

Renderer::~Renderer() {
    if (!glDeleteBuffers) {
        return; // never built: no context was current
    }
    for (Mesh& mesh : m_meshes) {
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
        glDeleteBuffers(1, &mesh.instanceBuffer);
        glDeleteVertexArrays(1, &mesh.vao);
    }
    glDeleteVertexArrays(1, &m_emptyVao);
    glDeleteFramebuffers(1, &m_shadowFramebuffer);
    glDeleteTextures(1, &m_shadowTexture);
    glDeleteProgram(m_shapeProgram);
    glDeleteProgram(m_depthProgram);
    glDeleteProgram(m_skyProgram);
}

// ---- drawing -----------------------------------------------------------------------------------

void Renderer::Draw(World& world, const RenderView& view, int width, int height) {
    CollectShapes(world, m_collected);
    Draw(m_collected, view, width, height);
}

void Renderer::DrawInstances(ShapeKind kind, int detail, const std::vector<float>& packed, int count) {
    if (count == 0) {
        return;
    }
    const Mesh& mesh = m_meshes[static_cast<std::size_t>(render_internal::BatchIndex(kind, detail))];
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instanceBuffer);
    // A fresh store each time: the driver need not wait for the previous draw from this buffer.
    glBufferData(
        GL_ARRAY_BUFFER,
        static_cast<GLsizeiptr>(static_cast<std::size_t>(count) * kFloatsPerInstance * sizeof(float)),
        packed.data(), GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++m_drawCalls;
}

void Renderer::DrawSky(const RenderView& view) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(m_skyProgram);
    SetMatrix(m_skyProgram, "uInverseViewProjection", glm::inverse(view.projection * view.view));
    SetVec3(m_skyProgram, "uEye", view.eye);
    SetVec3(m_skyProgram, "uSkyColor", LinearRgb(m_settings.skyColor));
    SetVec3(m_skyProgram, "uHorizonColor", LinearRgb(m_settings.horizonColor));
    SetVec3(m_skyProgram, "uSunTravel", glm::normalize(m_settings.sunDirection));
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Renderer::DrawShadows() {
    const FramePlan& plan = *m_plan;
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer);
    glViewport(0, 0, m_settings.shadowMapSize, m_settings.shadowMapSize);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE); // open shapes (planes) cast from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(m_depthProgram);
    SetMatrix(m_depthProgram, "uLightViewProjection", plan.lightViewProjection);
    for (int k = 0; k < kKinds; ++k) {
        const auto& packed = plan.casters[static_cast<std::size_t>(k)];
        DrawInstances(static_cast<ShapeKind>(k), 1, packed, FramePlan::Count(packed));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::Draw(const std::vector<ShapeInstance>& shapes, const RenderView& view, int width, int height) {
    FramePlan& plan = *m_plan;
    render_internal::PlanFrame(shapes, view, m_settings, plan);
    m_stats = plan.stats;

    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    if (m_settings.shadows) {
        DrawShadows();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
    DrawSky(view);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Unit meshes wind cross(b - a, c - a) outwards; in a left-handed world such a triangle shows
    // clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    glUseProgram(m_shapeProgram);
    SetMatrix(m_shapeProgram, "uViewProjection", plan.viewProjection);
    SetMatrix(m_shapeProgram, "uLightViewProjection", plan.lightViewProjection);
    glUniform1f(Uniform(m_shapeProgram, "uNormalOffset"), plan.shadowTexelMetres * 1.5f);
    SetVec3(m_shapeProgram, "uEye", view.eye);
    SetVec3(m_shapeProgram, "uSunTravel", glm::normalize(m_settings.sunDirection));
    SetVec3(m_shapeProgram, "uSunColor", LinearRgb(m_settings.sunColor, m_settings.sunIntensity));
    SetVec3(m_shapeProgram, "uSkyColor", LinearRgb(m_settings.skyColor));
    SetVec3(m_shapeProgram, "uHorizonColor", LinearRgb(m_settings.horizonColor));
    SetVec3(m_shapeProgram, "uGroundColor", LinearRgb(m_settings.groundColor));
    glUniform1f(Uniform(m_shapeProgram, "uAmbient"), m_settings.ambientIntensity);
    glUniform1f(Uniform(m_shapeProgram, "uFogDensity"), m_settings.fogDensity);
    glUniform1i(Uniform(m_shapeProgram, "uShadows"), m_settings.shadows ? 1 : 0);
    glUniform1f(Uniform(m_shapeProgram, "uShadowTexel"), 1.0f / static_cast<float>(m_settings.shadowMapSize));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_shadowTexture);
    glUniform1i(Uniform(m_shapeProgram, "uShadowMap"), 0);

    // A plane is one-sided geometry that may be seen from below (a roof, a sign).
    auto cullFor = [](ShapeKind kind) {
        if (kind == ShapeKind::Plane) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
        }
    };
    glDisable(GL_BLEND);
    for (int b = 0; b < kKinds * render_internal::kDetailLevels; ++b) {
        const auto kind = static_cast<ShapeKind>(b / render_internal::kDetailLevels);
        const auto& packed = plan.opaque[static_cast<std::size_t>(b)];
        cullFor(kind);
        DrawInstances(kind, b % render_internal::kDetailLevels, packed, FramePlan::Count(packed));
    }

    // See-through shapes last, far to near, each run of one kind as one draw.
    if (!plan.transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        std::size_t i = 0;
        while (i < plan.transparent.size()) {
            const ShapeKind kind = shapes[static_cast<std::size_t>(plan.transparent[i].second)].kind;
            m_run.clear();
            while (i < plan.transparent.size() &&
                   shapes[static_cast<std::size_t>(plan.transparent[i].second)].kind == kind) {
                render_internal::PackInstance(m_run,
                                              shapes[static_cast<std::size_t>(plan.transparent[i].second)]);
                ++i;
            }
            cullFor(kind);
            DrawInstances(kind, 0, m_run, FramePlan::Count(m_run));
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    m_stats.drawCalls = m_drawCalls;
    m_drawCalls = 0;

    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

// The overlay's rectangles, text and shapes: overlay_paint.cpp.

} // namespace engine
