#pragma once
// Draws a frame of a world: every Shape and every ModelRenderer on an active object, lit by a sun
// (with a shadow map) and a sky, with distance fog, glass that mirrors the sky, moving water and
// lamps that glow, see-through shapes after the solid ones; and a 2D overlay layer
// (rectangles and text in pixels) for the UI panels, the fade, hints and ad overlays, which
// DrawFrame fills from the world's services and components (overlays.h).
//
// The renderer needs the window's GL context (make it after Window::Open, destroy it before the
// window). Shapes of one kind, and the meshes of one model, are drawn together as one instanced
// draw per pass, so a town of a few thousand objects costs a few dozen draw calls; a model's
// colours and its objects' own (a passenger's shirt) come from one palette texture.

#include "engine/math/math.h"
#include "engine/render/shape_list.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace render_internal {
struct FramePlan;
struct ModelInstance;
struct ModelPlan;
class ModelMeshes;
} // namespace render_internal
class DisplaySettings;
class Transform;
class World;

// What the camera sees. View and projection follow the engine's conventions: the camera looks
// along its +Z with +Y up in a left-handed world, and +X shows to the right on screen.
struct RenderView {
    Mat4 view{1.0f};       // world -> camera
    Mat4 projection{1.0f}; // camera -> clip space, OpenGL depth (-1 .. 1)
    Vec3 eye{0.0f};        // the camera's position in the world
    // The point the sun's shadow map centres on, usually what the camera follows (the bus). When
    // unset, a point ahead of the eye along its view.
    std::optional<Vec3> focus;
};

// A view from a camera pose. `fieldOfViewDegrees` is vertical (60 is usual); `aspect` is width over
// height; the clip distances are in metres (the usual 0.3 and 1000).
RenderView MakeRenderView(Vec3 position, Quat rotation, float fieldOfViewDegrees, float aspect,
                          float nearClip = 0.3f, float farClip = 1000.0f);
// The same from a camera object's transform (its world position and rotation; scale is ignored).
RenderView MakeRenderView(const Transform& camera, float fieldOfViewDegrees, float aspect,
                          float nearClip = 0.3f, float farClip = 1000.0f);

// The look of the world. Colours are as authored (sRGB); lighting is worked out in linear light.
struct RenderSettings {
    // The way the sunlight travels (down and across); need not be normalised.
    Vec3 sunDirection{0.45f, -0.75f, 0.5f};
    Color sunColor = Color::FromBytes(255, 244, 226);     // warm afternoon light
    float sunIntensity = 1.25f;                           // multiplies sunColor; about 1
    Color skyColor = Color::FromBytes(94, 150, 222);      // the zenith, and the hemisphere light from above
    Color horizonColor = Color::FromBytes(200, 222, 240); // the sky near the horizon; also the fog
    Color groundColor = Color::FromBytes(120, 110, 92);   // light bounced up from the ground
    float ambientIntensity = 0.65f;                       // strength of the sky and ground light
    float fogDensity = 0.0035f;                           // per metre; about 0.25 at 150 m, 0 turns fog off
    bool shadows = true;                                  // the sun's shadow map
    float shadowRadius = 45.0f;                           // metres around the focus that receive shadows
    int shadowMapSize = 1536;     // texels on a side (about 6 cm each over the 90 m); set before Create
    float detailDistance = 40.0f; // metres from the eye beyond which round shapes use fewer facets
    bool smoothEdges = true;      // a pass that smooths the jagged edges of the 3D view
    // The 3D view's share of the screen's width and height, at most. Below 1 it is drawn that much
    // smaller and stretched to the screen (filtered, which softens its edges in place of the
    // smoothing pass). The overlays are drawn at the screen's own size either way.
    float resolutionScale = 1.0f;
    // The most pixels the 3D view shades (0: no limit). A screen with more draws the view smaller,
    // with the screen's shape, and stretches it as above: the same cost at every shape and size,
    // where the cost follows the pixels (software GL shades every one on the processor).
    int pixelBudget = 0;
};

// The pixel budgets SettingsForDriver sets: on software GL what three quarters of 1280x720 shade
// (a level keeps its frame rate on two cores at every shape); in the browser on a phone's GPU, a
// full-HD screen's pixels, so that a dense screen (1170x2532) does not shade three times 720p.
inline constexpr int kSoftwarePixelBudget = 1280 * 720 * 9 / 16;
inline constexpr int kBrowserPixelBudget = 1920 * 1080;

// True for GL drivers that shade on the processor (Mesa's llvmpipe and softpipe, SwiftShader).
bool IsSoftwareRasteriser(std::string_view driverName);

// How the window (and the page) sets the renderer for the GL driver named `driverName`: the pixel
// budget of a software driver, or of the browser, else none. The benchmarks draw the game's frame
// with the same.
RenderSettings SettingsForDriver(std::string_view driverName);

// The share of each side of a `width` x `height` screen that the 3D view is drawn at under
// `settings` (resolutionScale and pixelBudget, whichever is smaller), from 0.25 to 1.
float ViewScale(const RenderSettings& settings, int width, int height);

// `settings` as the player's graphics choice (the world's DisplaySettings, if any) draws a frame:
// shadows and smoothed edges only where both the renderer and the player have them on.
RenderSettings WithPlayersChoice(RenderSettings settings, const DisplaySettings* display);

// The numbers of the last Draw, for tools and tests.
struct RenderStats {
    int shapes = 0;      // shapes collected from the world
    int drawn = 0;       // of them, inside the view
    int transparent = 0; // of the drawn, see-through
    int shadowCasters = 0;
    int models = 0;             // model meshes collected from the world
    int modelsDrawn = 0;        // of them, inside the view and large enough on screen
    int modelShadowCasters = 0; // of them, drawn into the shadow map
    int drawCalls = 0;          // instanced draws, all passes
    int stillShadowRedraws = 0; // 1 when the kept shadows of what stands still were drawn again
    int triangles = 0;          // drawn in the view (not the shadow map)
};

// A rectangle on screen in pixels of the drawable, from the top-left corner, y down.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class Renderer {
public:
    // Compiles the shaders and makes the meshes and the shadow map in the current GL context.
    // Returns nullptr and sets `error` ("render: what failed: the driver's text") on failure.
    static std::unique_ptr<Renderer> Create(std::string& error, const RenderSettings& settings = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    RenderSettings& Settings() { return m_settings; }

    // Draws the sky and every shape and model of `world` seen from `view` into the bound framebuffer, which
    // is `width` x `height` pixels. Overlays drawn in the same frame appear on top.
    void Draw(World& world, const RenderView& view, int width, int height);
    // A whole frame of `world`: its drawn camera's view (the camera with the highest depth; a view
    // over the origin when none is on), the sun's shadows centred on the player's vehicle, then
    // the overlays (overlays.h). Call between Window::BeginFrame and Window::EndFrame.
    void DrawFrame(World& world, int width, int height);
    // The same for shapes and models collected elsewhere (benchmarks, tools).
    void Draw(const std::vector<ShapeInstance>& shapes, const RenderView& view, int width, int height);
    void Draw(const std::vector<ShapeInstance>& shapes,
              const std::vector<render_internal::ModelInstance>& models, const RenderView& view, int width,
              int height);
    const RenderStats& LastStats() const { return m_stats; }
    // The view of the last Draw.
    const RenderView& LastView() const { return m_lastView; }

    // The overlay: in pixels of the drawable, drawn in call order over the 3D view and under
    // ImGui's own windows. Call between Window::BeginFrame and Window::EndFrame.
    void DrawRect(PixelRect rect, Color color, float roundingPixels = 0.0f);
    // `position` is the top-left of the text; `sizePixels` the height of a line; `bold` the heavy
    // face (the regular one where the window baked none).
    void DrawText(Vec2 position, std::string_view text, Color color, float sizePixels, bool bold = false);
    // The width and height the text would take at `sizePixels`.
    Vec2 MeasureText(std::string_view text, float sizePixels, bool bold = false) const;
    // Shapes for the overlay's icons and controls, in the same pixels (overlay_paint.cpp).
    void DrawRectOutline(PixelRect rect, Color color, float roundingPixels, float thicknessPixels);
    void DrawCircle(Vec2 centre, float radius, Color color);
    void DrawCircleOutline(Vec2 centre, float radius, Color color, float thicknessPixels);
    void DrawTriangle(Vec2 a, Vec2 b, Vec2 c, Color color);
    // A convex polygon of `count` corners in order round it.
    void DrawConvexPolygon(const Vec2* points, int count, Color color);
    void DrawLine(Vec2 a, Vec2 b, Color color, float thicknessPixels);
    // An arc from `fromRadians` to `toRadians`, clockwise on the screen (y down), 0 pointing right.
    void DrawArc(Vec2 centre, float radius, float fromRadians, float toRadians, Color color,
                 float thicknessPixels);
    // The player's text scale (DisplaySettings) of the frame being drawn; 1 outside DrawFrame.
    float TextScale() const { return m_textScale; }

private:
    struct Mesh {
        std::uint32_t vao = 0;
        std::uint32_t vertexBuffer = 0;
        std::uint32_t indexBuffer = 0;
        std::uint32_t instanceBuffer = 0;
        int indexCount = 0;
    };
    static constexpr int kKinds = 5;

    Renderer();
    std::string Build();
    void DrawInstances(ShapeKind kind, int detail, const std::vector<float>& packed, int count);
    void DrawShadows();
    void BindShadowMap(std::uint32_t program);
    void DrawShapes(const std::vector<ShapeInstance>& shapes, const RenderView& view);
    void CullFor(ShapeKind kind);
    void DrawSky(const RenderView& view);
    void DrawSeeThrough(const std::vector<ShapeInstance>& shapes);
    void UploadModels();
    void DrawModels(const RenderView& view);
    // The picture the 3D view is drawn into before its edges are smoothed, made or remade for
    // this size; 0 when smoothing is off (the view is then drawn straight into the target).
    std::uint32_t ViewTarget(int width, int height, bool needed);
    // Draws the smoothed view into `target`.
    void Smooth(std::uint32_t target, int width, int height);
    // Draws the smaller view stretched over `target`, filtered.
    void Stretch(std::uint32_t target, int width, int height);

    RenderSettings m_settings;
    RenderStats m_stats;
    float m_textScale = 1.0f;
    double m_adShownAt = -1.0; // the clock's real time when the ad card on screen came up; -1: none
    RenderView m_lastView;
    int m_drawCalls = 0;
    std::array<Mesh, std::size_t{kKinds} * 2> m_meshes{}; // by kind, fine then coarse
    std::uint32_t m_shapeProgram = 0;
    std::uint32_t m_depthProgram = 0;
    std::uint32_t m_skyProgram = 0;
    std::uint32_t m_sunProgram = 0;
    std::uint32_t m_emptyVao = 0;      // the sky's full-screen triangle needs no vertex data
    std::uint32_t m_shadowTexture = 0; // the frame's shadow map
    std::uint32_t m_shadowFramebuffer = 0;
    std::uint32_t m_stillShadowTexture = 0; // the kept map of what stands still (FramePlan)
    std::uint32_t m_stillShadowFramebuffer = 0;
    std::uint32_t m_sampledShadow = 0; // which of the two the frame's view reads
    std::uint32_t m_modelProgram = 0;
    std::uint32_t m_modelDepthProgram = 0;
    std::uint32_t m_modelInstanceBuffer = 0;
    std::uint32_t m_palette = 0; // RGBA32F, a row of material colours per model or overriding object
    int m_paletteRows = 0;       // rows the texture has room for
    float m_seconds = 0.0f;      // the world's game time, for the water
    std::uint32_t m_smoothProgram = 0;
    std::uint32_t m_stretchProgram = 0;
    std::uint32_t m_viewFramebuffer = 0;
    std::uint32_t m_viewColor = 0; // texture
    std::uint32_t m_viewDepth = 0; // renderbuffer
    int m_viewWidth = 0;
    int m_viewHeight = 0;

    // Frame scratch, kept between frames so that drawing allocates nothing once warm.
    std::vector<ShapeInstance> m_collected;
    std::unique_ptr<render_internal::FramePlan> m_plan;
    std::vector<float> m_run;
    std::unique_ptr<std::vector<render_internal::ModelInstance>> m_models;
    std::unique_ptr<render_internal::ModelPlan> m_modelPlan;
    std::unique_ptr<render_internal::ModelMeshes> m_modelMeshes;
};

} // namespace engine
