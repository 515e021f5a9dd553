// Section index: GL helpers; views; set-up; a frame (plan, shadow map, the view, the sky, the
// see-through shapes, the smoothing of edges); models; overlay.

#include "engine/render/renderer.h"

#include "engine/base/assert.h"
#include "engine/render/internal/frame_plan.h"
#include "engine/render/internal/gl.h"
#include "engine/render/internal/meshes.h"
#include "engine/render/internal/model_gpu.h"
#include "engine/render/internal/model_plan.h"
#include "engine/render/internal/shaders.h"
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
using render_internal::ModelPlan;

namespace {

#ifdef __EMSCRIPTEN__
// Draw passes this to ViewTarget as part of its needed flag. When true, the view gets a
// framebuffer with a depth attachment of its own even at full size with smoothing off, and Stretch
// then copies it across.
constexpr bool kCanvasHasNoDepth = true;
#else
constexpr bool kCanvasHasNoDepth = false;
#endif

// ---- GL helpers --------------------------------------------------------------------------------

std::string CompileShader(GLenum type, const std::string& source, const char* name, GLuint& shader) {
    // The returned string is empty on success and otherwise the message to show. On failure the
    // shader object is already deleted and shader is 0, so the caller has nothing to clean up.
    shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return {};
    }
    // A longer log is cut to fit, with its terminating null kept. It has to be read before
    // glDeleteShader, since it belongs to the shader object.
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    shader = 0;
    return std::string("render: the ") + name + " shader does not compile: " + log;
}

// Both stages get the version line and the shared light functions first; the fragment stage the
// shadow lookup too.
std::string LinkProgram(const char* vertex, const char* fragment, const char* name, GLuint& program) {
    using render_internal::kShadow;
    using render_internal::kShared;
    using render_internal::kVersion;
    GLuint vs = 0;
    GLuint fs = 0;
    if (std::string error =
            CompileShader(GL_VERTEX_SHADER, std::string(kVersion) + kShared + vertex, name, vs);
        !error.empty()) {
        return error;
    }
    if (std::string error =
            CompileShader(GL_FRAGMENT_SHADER, std::string(kVersion) + kShared + kShadow + fragment, name, fs);
        !error.empty()) {
        // The vertex shader did compile, so it must be freed here. The failure before this one
        // needs no such step, because CompileShader frees its own.
        glDeleteShader(vs);
        return error;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL keeps it until the program itself goes. From
    // here on the program is the only thing left to free, whether or not it linked.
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
    // Zero matters to the destructor, which deletes every program name it holds: glDeleteProgram
    // ignores 0.
    program = 0;
    return std::string("render: the ") + name + " shader does not link: " + log;
}

// A name the linked program does not use gives -1, and the glUniform calls silently ignore that
// location. This lets SetLighting and BindShadowMap set the same uniforms on different programs.
GLint Uniform(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

// glUniform calls write to the program in use, not to the one named here, so glUseProgram(program)
// must come first. GL_FALSE means no transpose: glm already stores columns first, as GL expects.
void SetMatrix(GLuint program, const char* name, const Mat4& m) {
    glUniformMatrix4fv(Uniform(program, name), 1, GL_FALSE, glm::value_ptr(m));
}

void SetVec3(GLuint program, const char* name, Vec3 v) {
    glUniform3fv(Uniform(program, name), 1, glm::value_ptr(v));
}

// Authored colours in the shaders' linear terms (a gamma of 2, as ToDisplay undoes).
Vec3 LinearRgb(Color c, float scale = 1.0f) {
    // The scale is applied after squaring, so it works on linear light: a channel of 0.5 becomes
    // 0.25, and an intensity of 2 brings it to 0.5.
    return Vec3(c.r * c.r, c.g * c.g, c.b * c.b) * scale;
}

// The light and the view every 3D program reads (kShared's uniforms).
void SetLighting(GLuint program, const RenderSettings& settings, const RenderView& view) {
    SetVec3(program, "uEye", view.eye);
    // Settings may give the direction at any length except zero, which has no unit vector.
    SetVec3(program, "uSunTravel", glm::normalize(settings.sunDirection));
    SetVec3(program, "uSunColor", LinearRgb(settings.sunColor, settings.sunIntensity));
    SetVec3(program, "uSkyColor", LinearRgb(settings.skyColor));
    SetVec3(program, "uHorizonColor", LinearRgb(settings.horizonColor));
    SetVec3(program, "uGroundColor", LinearRgb(settings.groundColor));
    glUniform1f(Uniform(program, "uAmbient"), settings.ambientIntensity);
    glUniform1f(Uniform(program, "uFogDensity"), settings.fogDensity);
}

// The smoothing of edges: a pass over the finished view that finds where brightness changes
// sharply between a pixel and its four neighbours and blends it towards the side the edge steps to.
// Software GL multisamples at several times the cost of a frame, and filtered post-process taps
// cost a third of one; this reads five whole texels a pixel.
constexpr const char* kSmoothVertex = R"(
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

constexpr const char* kSmoothFragment = R"(
uniform sampler2D uImage;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    // Whole texels only: software GL filters a texture tap at four times the cost of a fetch.
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uImage, 0) - 1;
    vec3 centre = texelFetch(uImage, at, 0).rgb;
    vec3 n = texelFetch(uImage, min(at + ivec2(0, 1), last), 0).rgb;
    vec3 s = texelFetch(uImage, max(at - ivec2(0, 1), ivec2(0)), 0).rgb;
    vec3 e = texelFetch(uImage, min(at + ivec2(1, 0), last), 0).rgb;
    vec3 w = texelFetch(uImage, max(at - ivec2(1, 0), ivec2(0)), 0).rgb;
    float lm = Luma(centre), ln = Luma(n), ls = Luma(s), le = Luma(e), lw = Luma(w);
    float lo = min(lm, min(min(ln, ls), min(le, lw)));
    float hi = max(lm, max(max(ln, ls), max(le, lw)));
    float range = hi - lo;
    if (range < max(0.05, hi * 0.15)) {
        fragColor = vec4(centre, 1.0);
        return;
    }
    // An edge running across (a step between north and south) blends towards the side it steps
    // to, by how far the pixel stands out from its neighbours: the stair-steps of a slanted edge
    // become a gradient.
    bool across = abs(ln + ls - 2.0 * lm) >= abs(le + lw - 2.0 * lm);
    vec3 a = across ? n : e;
    vec3 b = across ? s : w;
    float la = across ? ln : le;
    float lb = across ? ls : lw;
    vec3 toward = abs(la - lm) >= abs(lb - lm) ? a : b;
    float stand = clamp(abs((ln + ls + le + lw) * 0.25 - lm) / range, 0.0, 1.0);
    float f = stand * stand * (3.0 - 2.0 * stand);
    fragColor = vec4(mix(centre, toward, f * f * 0.5 + 0.15), 1.0);
}
)";

// The stretch of a smaller 3D view to the screen: one filtered tap a pixel, from a plain
// textured triangle, which software GL draws on its fast path for copies (a blit of another size
// takes a generic path there at several times the cost).
constexpr const char* kStretchVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// vUv runs from 0 to 2 over the oversized triangle, so the part on screen covers exactly 0 to 1.
// The smoothing between texels comes from the GL_LINEAR filter that ViewTarget sets; when both
// sizes match, each tap falls on a texel centre and the pass is a plain copy.
constexpr const char* kStretchFragment = R"(
uniform sampler2D uImage;
in vec2 vUv;
out vec4 fragColor;
void main() {
    fragColor = texture(uImage, vUv);
}
)";

} // namespace

// ---- views -------------------------------------------------------------------------------------

RenderView MakeRenderView(Vec3 position, Quat rotation, float fieldOfViewDegrees, float aspect,
                          float nearClip, float farClip) {
    // The camera's placement is built as a matrix first and then inverted, because the view matrix
    // must take world points into camera space. The rotation is normalised on the way, since a
    // quaternion that is not of unit length would bring scale into the view.
    RenderView view;
    Mat4 cameraToWorld = glm::mat4_cast(glm::normalize(rotation));
    cameraToWorld[3] = Vec4(position, 1.0f);
    // Camera space keeps the world's handedness (+Z ahead), and the left-handed projection maps
    // it onto GL's clip space, which is left-handed too: nothing is mirrored on the way.
    view.view = glm::inverse(cameraToWorld);
    // The angle is the vertical one, and the width follows from aspect. The floor on aspect keeps
    // a window of zero width from dividing by zero inside the projection.
    view.projection =
        glm::perspectiveLH_NO(glm::radians(fieldOfViewDegrees), std::max(aspect, 1e-4f), nearClip, farClip);
    view.eye = position;
    return view;
}

// Only the position and rotation are taken, so a scale on the camera's transform does not reach
// the view.
RenderView MakeRenderView(const Transform& camera, float fieldOfViewDegrees, float aspect, float nearClip,
                          float farClip) {
    return MakeRenderView(camera.Position(), camera.Rotation(), fieldOfViewDegrees, aspect, nearClip,
                          farClip);
}

// ---- set-up ------------------------------------------------------------------------------------

Renderer::Renderer() = default;

// Returns null with error filled in when set-up fails, and leaves error empty otherwise. The
// settings are copied before Build runs because Build reads the shadow map size from them and may
// raise it in the copy. A renderer that fails halfway is destroyed on return, and its destructor
// frees what had been made.
std::unique_ptr<Renderer> Renderer::Create(std::string& error, const RenderSettings& settings) {
    std::unique_ptr<Renderer> renderer(new Renderer());
    renderer->m_settings = settings;
    renderer->m_plan = std::make_unique<FramePlan>();
    renderer->m_models = std::make_unique<std::vector<render_internal::ModelInstance>>();
    renderer->m_modelPlan = std::make_unique<ModelPlan>();
    renderer->m_modelMeshes = std::make_unique<render_internal::ModelMeshes>();
    error = renderer->Build();
    if (!error.empty()) {
        return nullptr;
    }
    return renderer;
}

std::string Renderer::Build() {
    ENGINE_ASSERT(glCreateShader, "Renderer::Create needs a current GL context: open the Window first");
    using namespace render_internal;
    // The last field is a reference to the member, so LinkProgram stores each program straight
    // into the renderer. The destructor can then find those linked before a later one failed.
    const struct {
        const char* vertex;
        const char* fragment;
        const char* name;
        std::uint32_t& program;
    } programs[] = {
        {kShapeVertex, kShapeFragment, "shape", m_shapeProgram},
        {kShapeDepthVertex, kDepthFragment, "shadow", m_depthProgram},
        {kSkyVertex, kSkyFragment, "sky", m_skyProgram},
        {kSunVertex, kSunFragment, "sun", m_sunProgram},
        {kModelVertex, kModelFragment, "model", m_modelProgram},
        {kModelDepthVertex, kDepthFragment, "model shadow", m_modelDepthProgram},
        {kSmoothVertex, kSmoothFragment, "edge smoothing", m_smoothProgram},
        {kStretchVertex, kStretchFragment, "stretch", m_stretchProgram},
    };
    for (const auto& p : programs) {
        if (std::string e = LinkProgram(p.vertex, p.fragment, p.name, p.program); !e.empty()) {
            return e;
        }
    }
    // The sky, the sun and the full-screen passes draw without vertex attributes, but a core
    // profile still wants a vertex array bound for any draw.
    glGenVertexArrays(1, &m_emptyVao);
    glGenBuffers(1, &m_modelInstanceBuffer);
    // The palette: fetched by whole texels, never filtered.
    glGenTextures(1, &m_palette);
    glBindTexture(GL_TEXTURE_2D, m_palette);
    // The default minifying filter expects mipmaps, and without them the texture would count as
    // incomplete and not read properly. Storage is not allocated here: UploadModels does that once
    // it knows how many rows a frame needs.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    // One mesh for each pair of kind and detail, with the detail levels of a kind side by side.
    // With two levels, b = 5 would be kind 2 at detail 1. DrawShapes splits its batch number the
    // same way, so the two must change together.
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
        // The second attribute starts one Vec3 into the vertex, so MeshVertex has to keep its two
        // three-float fields first and in this order.
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(Vec3)));
        glGenBuffers(1, &mesh.indexBuffer);
        // The index buffer binding is stored in the vertex array, so it has to be made while
        // mesh.vao is bound. DrawInstances then needs to bind only the vertex array to get the
        // right indices.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &mesh.instanceBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.instanceBuffer);
        const auto instanceStride = static_cast<GLsizei>(kFloatsPerInstance * sizeof(float));
        // Five vec4 attributes at locations 2 to 6, at byte offsets 0, 16, 32, 48 and 64, carry
        // one packed instance. The layout must agree with PackInstance and with the inputs of the
        // shape shaders. A divisor of 1 moves them on once per instance instead of once per
        // vertex.
        for (GLuint i = 0; i < 5; ++i) {
            glEnableVertexAttribArray(2 + i);
            glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, instanceStride,
                                  reinterpret_cast<void*>(std::size_t{i} * 4 * sizeof(float)));
            glVertexAttribDivisor(2 + i, 1);
        }
    }
    glBindVertexArray(0);

    // The sun's shadow map: depth only, compared in the sampler (hardware 2 x 2 filtering).
    // Two of them: the frame's, and the kept map of what stands still that it starts from.
    const int size = std::max(256, m_settings.shadowMapSize);
    // The raised size is written back because DrawShadows takes its viewport and its copy
    // rectangle from the settings. A setting of 100, for example, becomes 256 in both places.
    m_settings.shadowMapSize = size;
    for (auto [texture, framebuffer] : {std::pair{&m_shadowTexture, &m_shadowFramebuffer},
                                        std::pair{&m_stillShadowTexture, &m_stillShadowFramebuffer}}) {
        glGenTextures(1, texture);
        glBindTexture(GL_TEXTURE_2D, *texture);
        // Both maps need the same depth format and size: DrawShadows copies one into the other
        // with a depth blit, which GL refuses between different formats.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, *framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, *texture, 0);
        // Desktop GL 3.3 calls a framebuffer without colour incomplete unless told to draw none
        // (set once here); glDrawBuffers, since ES 3.0 (WebGL 2) has no glDrawBuffer.
        const GLenum noColour = GL_NONE;
        glDrawBuffers(1, &noColour);
        // Like the draw buffers, this is remembered by the framebuffer. It would otherwise point
        // at a colour attachment that does not exist.
        glReadBuffer(GL_NONE);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        // Unbound before the status is looked at, so the error return does not leave the caller
        // drawing into the shadow map.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            char code[16];
            // GL's status values are listed in hexadecimal, so the message prints them that way:
            // an incomplete attachment reads 0x8cd6. Sixteen characters hold even a full 32-bit
            // value.
            std::snprintf(code, sizeof code, "0x%04x", status);
            return std::string("render: the shadow map framebuffer is incomplete (status ") + code + ")";
        }
    }
    // With shadows turned off DrawShadows never runs to choose a map, yet BindShadowMap still
    // binds this name. It therefore starts out as a real depth texture.
    m_sampledShadow = m_shadowTexture;
    if (std::string e = CheckError("the renderer's set-up"); !e.empty()) {
        return "render: " + e;
    }
    return {};
}

Renderer::~Renderer() {
    if (!glDeleteBuffers) {
        return; // never built: no context was current
    }
    // Names that were never generated must still be 0 here, which the glDelete calls skip, so one
    // path serves both a finished and a half-built renderer. The context that made the objects has
    // to be current.
    for (Mesh& mesh : m_meshes) {
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
        glDeleteBuffers(1, &mesh.instanceBuffer);
        glDeleteVertexArrays(1, &mesh.vao);
    }
    m_modelMeshes.reset();
    glDeleteFramebuffers(1, &m_viewFramebuffer);
    glDeleteTextures(1, &m_viewColor);
    glDeleteRenderbuffers(1, &m_viewDepth);
    glDeleteBuffers(1, &m_modelInstanceBuffer);
    glDeleteTextures(1, &m_palette);
    glDeleteVertexArrays(1, &m_emptyVao);
    glDeleteFramebuffers(1, &m_shadowFramebuffer);
    glDeleteTextures(1, &m_shadowTexture);
    glDeleteFramebuffers(1, &m_stillShadowFramebuffer);
    glDeleteTextures(1, &m_stillShadowTexture);
    for (std::uint32_t program : {m_shapeProgram, m_depthProgram, m_skyProgram, m_sunProgram, m_modelProgram,
                                  m_modelDepthProgram, m_smoothProgram, m_stretchProgram}) {
        glDeleteProgram(program);
    }
}

// ---- a frame -----------------------------------------------------------------------------------

void Renderer::Draw(World& world, const RenderView& view, int width, int height) {
    CollectShapes(world, m_collected);
    render_internal::CollectModels(world, *m_models);
    // A float loses fine steps as it grows, so the time is wrapped each hour while still a double:
    // 3725 s becomes 125 s, and below 3600 a float still resolves about a quarter of a
    // millisecond. An animation driven by uTime passes the wrap without a jump only if its period
    // divides 3600 s.
    m_seconds = static_cast<float>(std::fmod(world.Clock().Time(), 3600.0));
    Draw(m_collected, *m_models, view, width, height);
}

// Shares one empty model list between calls. The time for uTime is left as it was, which does not
// matter here because without models its program is not used.
void Renderer::Draw(const std::vector<ShapeInstance>& shapes, const RenderView& view, int width, int height) {
    static const std::vector<render_internal::ModelInstance> kNoModels;
    Draw(shapes, kNoModels, view, width, height);
}

// The order is fixed by what each step feeds the next: the plans decide what is drawn, the upload
// fills the buffers both passes read, the shadow maps are finished before anything samples them,
// and the view comes last. The picture ends up in whichever framebuffer was bound on entry, at
// width by height.
void Renderer::Draw(const std::vector<ShapeInstance>& shapes,
                    const std::vector<render_internal::ModelInstance>& models, const RenderView& view,
                    int width, int height) {
    m_lastView = view;
    FramePlan& plan = *m_plan;
    // This must come before PlanModels, which takes the light's matrix from the finished plan so
    // that models and shapes share one shadow map.
    render_internal::PlanFrame(shapes, view, m_settings, plan);
    // The view's pixels per radian, from its projection's vertical scale (cot of half the view).
    const float pixelsPerRadian = 0.5f * static_cast<float>(height) * view.projection[1][1];
    // At a height of 1080 and a vertical field of 60 degrees, the projection's scale is 1.732 and
    // this gives about 935 pixels per radian, so something 1 m tall at 10 m covers roughly 94
    // pixels. A null light matrix stands for shadows being off.
    render_internal::PlanModels(models, view, m_settings.shadows ? &plan.lightViewProjection : nullptr,
                                pixelsPerRadian, *m_modelPlan);
    // The assignment replaces the previous frame's figures. It has to happen before any drawing,
    // because the draw methods add their triangles and shadow redraws to it.
    m_stats = plan.stats;
    m_stats.models = static_cast<int>(models.size());
    m_stats.modelsDrawn = m_modelPlan->drawn;
    m_stats.modelShadowCasters = m_modelPlan->casters;
    UploadModels();

    GLint target = 0;
    // The caller's framebuffer is noted now because DrawShadows and ViewTarget both change the
    // binding. It need not be 0.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    if (m_settings.shadows) {
        DrawShadows();
    }
    // With edges to smooth or a smaller view to stretch, the view is drawn into a picture of its
    // own first.
    const float scale = ViewScale(m_settings, width, height);
    // A scale of 0.75 turns 1280 into 960. Rounding can reach 0 on a tiny window (1 * 0.4), which
    // max lifts to 1. A scale of 1 or more leaves the size alone, so the view is never drawn
    // larger than the target.
    const int viewWidth = scale < 1.0f ? std::max(1, static_cast<int>(std::lround(width * scale))) : width;
    const int viewHeight = scale < 1.0f ? std::max(1, static_cast<int>(std::lround(height * scale))) : height;
    // Judged by the rounded sizes and not by the scale: 300 * 0.999 rounds back to 300, so such a
    // view is not stretched and may still be smoothed.
    const bool stretched = viewWidth != width || viewHeight != height;
    // The page's canvas has no depth buffer (Window): there the view always has a picture of its own.
    const GLuint view3d = ViewTarget(viewWidth, viewHeight, stretched || kCanvasHasNoDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, view3d ? view3d : static_cast<GLuint>(target));
    if (view3d) {
        glViewport(0, 0, viewWidth, viewHeight);
    } else {
        // The full size is used here and not viewWidth by viewHeight: if ViewTarget could not
        // build its framebuffer, a smaller view would fill only a corner of the target in this
        // frame.
        glViewport(0, 0, width, height);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear obeys the depth mask, so writing must be on before the clear below. Colour is not
    // cleared, since the opaque scene and the sky behind it cover the picture between them.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    // Unit meshes and models wind cross(b - a, c - a) outwards; in a left-handed world such a
    // triangle shows clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    // Models first, then shapes small to large: what is drawn early hides the ground's pixels, which
    // the depth test then skips before they are shaded; the sky last, where nothing is.
    DrawModels(view);
    DrawShapes(shapes, view);
    DrawSky(view);
    DrawSeeThrough(shapes);
    // Smooth reads the texel at its own pixel position, so it fits only a picture of the target's
    // size. A view of another size gets the filtered stretch and no edge pass, and with smoothing
    // off Stretch also serves as the copy.
    if (view3d && (stretched || !m_settings.smoothEdges)) {
        Stretch(static_cast<GLuint>(target), width, height);
    } else if (view3d) {
        Smooth(static_cast<GLuint>(target), width, height);
    }
    // Every draw method adds to m_drawCalls, so the figure includes the shadow passes and the
    // final full-screen pass. It starts again from 0 for the next frame.
    m_stats.drawCalls = m_drawCalls;
    m_drawCalls = 0;

    // What is drawn next should not inherit the 3D state: depth testing or culling left on could
    // make flat 2D shapes vanish.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

// The caller must already have the right program in use with its uniforms set. packed has to hold
// at least count instances of kFloatsPerInstance floats, because that many bytes are read from it.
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
    // Divided before multiplying, which is exact as the indices come in threes: 36 indices and 10
    // instances add 120.
    m_stats.triangles += mesh.indexCount / 3 * count;
}

void Renderer::DrawShadows() {
    const FramePlan& plan = *m_plan;
    glViewport(0, 0, m_settings.shadowMapSize, m_settings.shadowMapSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE); // open shapes (planes) cast from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths a little away from the light, more so on surfaces steep to it, so
    // that a lit surface does not shadow itself through rounding. BindShadowMap's normal offset
    // works against the same speckling from the receiving side.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(m_depthProgram);
    SetMatrix(m_depthProgram, "uLightViewProjection", plan.lightViewProjection);
    // DrawInstances counts whatever it draws, casters included, so the count is kept here and put
    // back after the shape casters.
    const int before = m_stats.triangles;
    const auto drawShapes = [&](const std::array<std::vector<float>, kKinds>& casters) {
        for (int k = 0; k < kKinds; ++k) {
            const auto& packed = casters[static_cast<std::size_t>(k)];
            DrawInstances(static_cast<ShapeKind>(k), 1, packed, FramePlan::Count(packed));
        }
    };
    // What stands still, into the kept map when the plan asks for it.
    if (plan.redrawStill) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_stillShadowFramebuffer);
        glClear(GL_DEPTH_BUFFER_BIT);
        drawShapes(plan.stillCasters);
        ++m_stats.stillShadowRedraws;
    }
    // Any model that casts counts as moving, whether or not it does, since only shapes have a list
    // of still casters.
    bool moving = !m_modelPlan->casterDraws.empty();
    for (const auto& packed : plan.casters) {
        moving = moving || !packed.empty();
    }
    // Nothing moves: the kept map is the frame's. Else what moves goes over a copy of it.
    m_sampledShadow = moving ? m_shadowTexture : m_stillShadowTexture;
    if (moving) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_stillShadowFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_shadowFramebuffer);
        const int size = m_settings.shadowMapSize;
        // The copy overwrites the whole depth of the frame's map, which is why that map is not
        // cleared first. Depth may only be blitted with GL_NEAREST.
        glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer);
        drawShapes(plan.casters);
    }
    m_stats.triangles = before; // the count is of the view's triangles
    // A caster draw here means moving was true above, so the frame's own map is still bound and
    // the models go into it, not into the kept one.
    if (!m_modelPlan->casterDraws.empty()) {
        glUseProgram(m_modelDepthProgram);
        SetMatrix(m_modelDepthProgram, "uLightViewProjection", plan.lightViewProjection);
        for (const render_internal::ModelDraw& draw : m_modelPlan->casterDraws) {
            m_modelMeshes->Draw(*draw.model, draw.mesh, m_modelInstanceBuffer, draw.first, draw.count);
            ++m_drawCalls;
        }
    }
    // Left on, the offset would also shift the depths of the view drawn next.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::BindShadowMap(std::uint32_t program) {
    const FramePlan& plan = *m_plan;
    SetMatrix(program, "uLightViewProjection", plan.lightViewProjection);
    // The offset follows the size of a shadow texel on the ground, so it grows as the map covers
    // more: texels of 0.04 m give 0.06 m.
    glUniform1f(Uniform(program, "uNormalOffset"), plan.shadowTexelMetres * 1.5f);
    glUniform1i(Uniform(program, "uShadows"), m_settings.shadows ? 1 : 0);
    // Unit 0 holds the shadow map and unit 1 the model palette, so DrawModels can have both bound
    // at once.
    glUniform1i(Uniform(program, "uShadowMap"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_sampledShadow);
}

void Renderer::DrawShapes(const std::vector<ShapeInstance>& shapes, const RenderView& view) {
    (void)shapes;
    const FramePlan& plan = *m_plan;
    // These uniforms stay with the program after another one is used. DrawSeeThrough relies on
    // that, and on the shadow map staying bound to unit 0 through DrawSky, so it only has to
    // switch the program back.
    glUseProgram(m_shapeProgram);
    SetMatrix(m_shapeProgram, "uViewProjection", plan.viewProjection);
    SetLighting(m_shapeProgram, m_settings, view);
    BindShadowMap(m_shapeProgram);
    for (int b = 0; b < kKinds * render_internal::kDetailLevels; ++b) {
        const auto kind = static_cast<ShapeKind>(b / render_internal::kDetailLevels);
        const auto& packed = plan.opaque[static_cast<std::size_t>(b)];
        CullFor(kind);
        DrawInstances(kind, b % render_internal::kDetailLevels, packed, FramePlan::Count(packed));
    }
}

// A plane is one-sided geometry that may be seen from below (a roof, a sign).
void Renderer::CullFor(ShapeKind kind) {
    // Needs m_shapeProgram in use, as it sets a uniform on it. It must be called before each
    // batch, because both the cull state and uTwoSided carry over from the batch before.
    const bool plane = kind == ShapeKind::Plane;
    if (plane) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
    glUniform1i(Uniform(m_shapeProgram, "uTwoSided"), plane ? 1 : 0);
}

void Renderer::DrawSky(const RenderView& view) {
    // On the far plane, after the opaque scene: only the pixels nothing covered pass.
    glEnable(GL_DEPTH_TEST);
    // The cleared depth is 1.0, exactly the far plane's, so GL_LESS would reject the sky
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(m_skyProgram);
    SetMatrix(m_skyProgram, "uInverseViewProjection", glm::inverse(view.projection * view.view));
    glUniform2i(Uniform(m_skyProgram, "uSkyCells"), render_internal::kSkyColumns, render_internal::kSkyRows);
    SetLighting(m_skyProgram, m_settings, view);
    glBindVertexArray(m_emptyVao);
    // Six vertices, two triangles, for each cell of the grid. With no attributes bound, the shader
    // has only the vertex number to place them by; its uSkyCells must therefore match the counts
    // used here.
    glDrawArrays(GL_TRIANGLES, 0, render_internal::kSkyColumns * render_internal::kSkyRows * 6);
    // The sun's disc over it, where nothing hides it.
    glUseProgram(m_sunProgram);
    SetMatrix(m_sunProgram, "uViewProjection", view.projection * view.view);
    SetLighting(m_sunProgram, m_settings, view);
    glEnable(GL_BLEND);
    // The disc's colour is added to the sky behind it and darkens nothing. The depth test is still
    // on, so the scene in front hides the disc.
    glBlendFunc(GL_ONE, GL_ONE);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_BLEND);
    m_drawCalls += 2;
    // DrawSeeThrough sets its own blending and depth mask but not the depth function, so the usual
    // one is restored for it.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

// See-through shapes last, far to near, each run of one kind as one draw.
void Renderer::DrawSeeThrough(const std::vector<ShapeInstance>& shapes) {
    const FramePlan& plan = *m_plan;
    if (plan.transparent.empty()) {
        return;
    }
    glUseProgram(m_shapeProgram);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through shapes are still tested against the opaque scene but leave no depth, so a near
    // one cannot block another that is drawn after it.
    glDepthMask(GL_FALSE);
    std::size_t i = 0;
    // Only neighbours in the sorted list are joined: kinds A, A, B, A make three draws, since
    // moving the last A forward would break the far-to-near order. Each entry's second is an index
    // into shapes, which must be the same list PlanFrame was given.
    while (i < plan.transparent.size()) {
        const ShapeKind kind = shapes[static_cast<std::size_t>(plan.transparent[i].second)].kind;
        m_run.clear();
        while (i < plan.transparent.size() &&
               shapes[static_cast<std::size_t>(plan.transparent[i].second)].kind == kind) {
            render_internal::PackInstance(m_run,
                                          shapes[static_cast<std::size_t>(plan.transparent[i].second)]);
            ++i;
        }
        CullFor(kind);
        DrawInstances(kind, 0, m_run, FramePlan::Count(m_run));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Returns 0 when the view should go straight to the target. Otherwise it returns the framebuffer
// kept between frames, whose storage is made again only when the size changes.
std::uint32_t Renderer::ViewTarget(int width, int height, bool needed) {
    if (!(m_settings.smoothEdges || needed) || width <= 0 || height <= 0) {
        return 0;
    }
    if (m_viewFramebuffer && width == m_viewWidth && height == m_viewHeight) {
        return m_viewFramebuffer;
    }
    if (!m_viewFramebuffer) {
        glGenFramebuffers(1, &m_viewFramebuffer);
        glGenTextures(1, &m_viewColor);
        glGenRenderbuffers(1, &m_viewDepth);
    }
    glBindTexture(GL_TEXTURE_2D, m_viewColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Stretch needs the linear filter. Smooth is not affected, as it fetches whole texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, m_viewDepth);
    // Zero samples makes this an ordinary single-sample buffer, matching the colour texture;
    // attachments with different sample counts would make the framebuffer incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_viewFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_viewColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_viewDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // This drops whatever the caller had bound. Draw noted its target beforehand and binds again
    // after this returns.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // A driver that cannot draw into this: edges stay as they are and the view is drawn at
        // full size, rather than no picture.
        m_settings.smoothEdges = false;
        m_settings.resolutionScale = 1.0f;
        m_settings.pixelBudget = 0;
        return 0;
    }
    m_viewWidth = width;
    m_viewHeight = height;
    return m_viewFramebuffer;
}

void Renderer::Smooth(std::uint32_t target, int width, int height) {
    // The target is bound before m_viewColor is sampled, because reading a texture while it is
    // attached to the framebuffer being drawn gives undefined results.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(m_smoothProgram);
    glUniform1i(Uniform(m_smoothProgram, "uImage"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_viewColor);
    glBindVertexArray(m_emptyVao);
    // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3): one triangle that covers the
    // screen once, without a diagonal seam.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m_drawCalls;
}

void Renderer::Stretch(std::uint32_t target, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    // The viewport is what enlarges the picture: a 960 by 540 view spread over 1280 by 720 pixels
    // takes its colours from between texels.
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(m_stretchProgram);
    glUniform1i(Uniform(m_stretchProgram, "uImage"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_viewColor);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m_drawCalls;
}

// ---- models ------------------------------------------------------------------------------------

void Renderer::UploadModels() {
    const ModelPlan& plan = *m_modelPlan;
    glBindBuffer(GL_ARRAY_BUFFER, m_modelInstanceBuffer);
    // One buffer holds the instances of both the shadow and the view draws; each ModelDraw picks
    // its part by first and count. Uploading once before either pass is therefore enough.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan.instances.size() * sizeof(float)),
                 plan.instances.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (plan.paletteRows == 0) {
        return;
    }
    // Done on unit 1, the palette's own, so that the texture bound to unit 0 is left alone.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_palette);
    if (plan.paletteRows > m_paletteRows) {
        // Grown in steps, so that a town adding a few passengers does not reallocate every frame.
        m_paletteRows = std::max(64, plan.paletteRows * 3 / 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, render_internal::kPaletteTexelsPerRow, m_paletteRows, 0,
                     GL_RGBA, GL_FLOAT, nullptr);
    }
    // Only the rows this frame uses are sent; those beyond may hold old data, so instances must
    // not point past paletteRows.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, render_internal::kPaletteTexelsPerRow, plan.paletteRows, GL_RGBA,
                    GL_FLOAT, plan.palette.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

void Renderer::DrawModels(const RenderView& view) {
    const ModelPlan& plan = *m_modelPlan;
    if (plan.draws.empty()) {
        return;
    }
    glUseProgram(m_modelProgram);
    SetMatrix(m_modelProgram, "uViewProjection", m_plan->viewProjection);
    SetLighting(m_modelProgram, m_settings, view);
    BindShadowMap(m_modelProgram);
    glUniform1f(Uniform(m_modelProgram, "uTime"), m_seconds);
    glUniform1i(Uniform(m_modelProgram, "uPalette"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_palette);
    glActiveTexture(GL_TEXTURE0);
    // DrawShadows leaves culling off, and models are the first thing drawn after it. The winding
    // and the culled side were set in Draw.
    glEnable(GL_CULL_FACE);
    for (const render_internal::ModelDraw& draw : plan.draws) {
        m_modelMeshes->Draw(*draw.model, draw.mesh, m_modelInstanceBuffer, draw.first, draw.count);
        // Counted here because ModelMeshes does the drawing and DrawInstances, which counts for
        // shapes, is not involved: a mesh of 300 indices drawn 5 times adds 500.
        m_stats.triangles +=
            static_cast<int>(draw.model->meshes[static_cast<std::size_t>(draw.mesh)].indices.size() / 3) *
            draw.count;
        ++m_drawCalls;
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Unit 0 is made active again because Draw's closing glBindTexture acts on whichever unit is
    // active and is meant for that one.
    glActiveTexture(GL_TEXTURE0);
}

// The overlay's rectangles, text and shapes: overlay_paint.cpp.

} // namespace engine
