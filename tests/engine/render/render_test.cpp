// The renderer's CPU side: views, the shapes a frame draws, the unit meshes, PNG files. No window.

#include "engine/input/input.h"
#include "engine/media/display_settings.h"
#include "engine/platform/fake_ad_service.h"
#include "engine/render/internal/frame_plan.h"
#include "engine/render/internal/meshes.h"
#include "engine/render/overlays.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/shape_list.h"
#include "tests/engine/render/smoke_scene.h"
#include "tests/support/engine_test.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

namespace {

using engine::Color;
using engine::Mat4;
using engine::Quat;
using engine::Shape;
using engine::ShapeKind;
using engine::Vec3;
using engine::Vec4;

Vec3 ToNdc(const engine::RenderView& view, Vec3 world, float* w = nullptr) {
    const Vec4 clip = view.projection * view.view * Vec4(world, 1.0f);
    if (w) {
        *w = clip.w;
    }
    return Vec3(clip) / clip.w;
}

TEST(RenderView, LeftHandedWorldIsNotMirrored) {
    struct Row {
        const char* why;
        Vec3 eulerDegrees; // the camera's rotation
        Vec3 seenRight;    // a world direction that must show right of the centre
        Vec3 seenUp;       // ... and above it
        Vec3 ahead;        // ... and straight ahead
    };
    const Row rows[] = {
        {"looking along +Z: +X is right", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"turned right by 90 degrees: now looking along +X, -Z is right",
         {0, 90, 0},
         {0, 0, -1},
         {0, 1, 0},
         {1, 0, 0}},
        {"turned around: looking along -Z, -X is right", {0, 180, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {"looking down 90 degrees: +Z is up on screen", {90, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    };
    const Vec3 eye(3.0f, 2.0f, -5.0f);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const engine::RenderView view =
            engine::MakeRenderView(eye, engine::math::Euler(row.eulerDegrees), 60.0f, 16.0f / 9.0f);
        const Vec3 centre = eye + row.ahead * 10.0f;
        float w = 0.0f;
        const Vec3 c = ToNdc(view, centre, &w);
        EXPECT_GT(w, 0.0f);
        EXPECT_NEAR(c.x, 0.0f, 1e-4f);
        EXPECT_NEAR(c.y, 0.0f, 1e-4f);
        EXPECT_GT(c.z, -1.0f);
        EXPECT_LT(c.z, 1.0f);
        const Vec3 right = ToNdc(view, centre + row.seenRight);
        EXPECT_GT(right.x, 0.05f);
        EXPECT_NEAR(right.y, 0.0f, 1e-4f);
        const Vec3 up = ToNdc(view, centre + row.seenUp);
        EXPECT_GT(up.y, 0.05f);
        EXPECT_NEAR(up.x, 0.0f, 1e-4f);
        // Behind the eye is never in front of it.
        ToNdc(view, eye - row.ahead * 10.0f, &w);
        EXPECT_LT(w, 0.0f);
    }
}

TEST(RenderView, FieldOfViewIsVerticalAndClipDistancesMapToDepthRange) {
    const engine::RenderView view =
        engine::MakeRenderView(Vec3(0.0f), engine::math::Identity(), 60.0f, 2.0f, 0.5f, 200.0f);
    // At 60 degrees vertical, a point 30 degrees up sits on the top edge; the sides reach twice as far.
    const float t = std::tan(glm::radians(30.0f));
    EXPECT_NEAR(ToNdc(view, Vec3(0.0f, t * 10.0f, 10.0f)).y, 1.0f, 1e-4f);
    EXPECT_NEAR(ToNdc(view, Vec3(2.0f * t * 10.0f, 0.0f, 10.0f)).x, 1.0f, 1e-4f);
    EXPECT_NEAR(ToNdc(view, Vec3(0.0f, 0.0f, 0.5f)).z, -1.0f, 1e-4f);
    EXPECT_NEAR(ToNdc(view, Vec3(0.0f, 0.0f, 200.0f)).z, 1.0f, 1e-3f);
}

class ShapeListTest : public enginetest::EngineTest {
protected:
    Shape& AddShape(engine::SceneObject& object, ShapeKind kind, Color color) {
        Shape& shape = object.AddComponent<Shape>();
        shape.kind = kind;
        shape.color = color;
        return shape;
    }
    std::vector<engine::ShapeInstance> Collect() {
        std::vector<engine::ShapeInstance> shapes;
        engine::CollectShapes(world(), shapes);
        return shapes;
    }
};

TEST_F(ShapeListTest, DrawsOnlyEnabledShapesOnActiveObjects) {
    auto& shown = world().CreateObject("Shown");
    AddShape(shown, ShapeKind::Box, Color::Red());
    AddShape(shown, ShapeKind::Sphere, Color::White()); // two shapes on one object: both drawn
    auto& hidden = world().CreateObject("Hidden");
    AddShape(hidden, ShapeKind::Box, Color::Black());
    auto& hiddenChild = world().CreateObject("Child", &hidden);
    AddShape(hiddenChild, ShapeKind::Box, Color::Black()); // under an inactive parent
    hidden.SetActive(false);
    auto& disabled = world().CreateObject("Disabled");
    AddShape(disabled, ShapeKind::Box, Color::Black()).SetEnabled(false);
    auto& kept = world().CreateObject("Kept");
    AddShape(kept, ShapeKind::Capsule, Color::White());
    world().DontDestroyOnLoad(kept); // the scene of survivors is drawn too
    auto& gone = world().CreateObject("Gone");
    AddShape(gone, ShapeKind::Box, Color::Black());
    world().Destroy(gone);

    const auto shapes = Collect();
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].kind, ShapeKind::Box);
    EXPECT_EQ(shapes[0].color, Color::Red());
    EXPECT_EQ(shapes[1].kind, ShapeKind::Sphere);
    EXPECT_EQ(shapes[2].kind, ShapeKind::Capsule);

    hidden.SetActive(true);
    EXPECT_EQ(Collect().size(), 5u);
}

TEST_F(ShapeListTest, MatricesMatchTheTransformsWithOffsetAndSize) {
    auto& root = world().CreateObject("Root");
    root.GetTransform().SetLocalPosition(Vec3(4.0f, 1.0f, -2.0f));
    root.GetTransform().SetLocalRotation(engine::math::Euler(Vec3(10.0f, 35.0f, 5.0f)));
    root.GetTransform().SetLocalScale(Vec3(2.0f, 1.0f, 3.0f));
    auto* parent = &root;
    std::vector<Shape*> shapes;
    for (int depth = 0; depth < 4; ++depth) {
        auto& child = world().CreateObject("Child", parent);
        child.GetTransform().SetLocalPosition(Vec3(0.5f, 1.0f + depth, 0.25f));
        child.GetTransform().SetLocalRotation(engine::math::Euler(Vec3(0.0f, 20.0f * depth, 15.0f)));
        child.GetTransform().SetLocalScale(Vec3(1.0f, 0.5f + depth, 1.5f));
        Shape& shape = AddShape(child, ShapeKind::Box, Color::White());
        shape.offset = Vec3(0.1f, -0.2f, 0.3f);
        shape.size = Vec3(1.0f, 2.0f, 0.5f);
        shapes.push_back(&shape);
        parent = &child;
    }
    const auto collected = Collect();
    ASSERT_EQ(collected.size(), shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Mat4 expected = engine::ShapeMatrix(shapes[i]->GetTransform(), *shapes[i]);
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                EXPECT_NEAR(collected[i].model[c][r], expected[c][r], 1e-4f) << "shape " << i;
            }
        }
    }
    // The unit box's corner lands where the transform puts the offset corner of the sized box.
    const engine::Transform& t = shapes[0]->GetTransform();
    const Vec3 corner = Vec3(collected[0].model * Vec4(0.5f, 0.5f, 0.5f, 1.0f));
    const Vec3 expected = t.TransformPoint(shapes[0]->offset + shapes[0]->size * 0.5f);
    EXPECT_NEAR(glm::length(corner - expected), 0.0f, 1e-4f);
}

TEST(UnitMeshes, AreWoundOutwardsAndHaveTheirDocumentedSize) {
    struct Row {
        ShapeKind kind;
        Vec3 extent; // full size along X, Y, Z
    };
    const Row rows[] = {
        {ShapeKind::Box, {1, 1, 1}},      {ShapeKind::Sphere, {1, 1, 1}},
        {ShapeKind::Cylinder, {1, 1, 1}}, {ShapeKind::Capsule, {0.5f, 1, 0.5f}},
        {ShapeKind::Plane, {1, 0, 1}},
    };
    for (const Row& row : rows) {
        for (bool coarse : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(row.kind)) + (coarse ? " coarse" : " fine"));
            const auto mesh = engine::render_internal::MakeUnitMesh(row.kind, coarse);
            ASSERT_FALSE(mesh.indices.empty());
            ASSERT_EQ(mesh.indices.size() % 3, 0u);
            Vec3 low(1e9f), high(-1e9f);
            for (const auto& v : mesh.vertices) {
                low = glm::min(low, v.position);
                high = glm::max(high, v.position);
                // The culling bound (0.87) holds every primitive.
                EXPECT_LE(glm::length(v.position), 0.87f);
                EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            }
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(high[axis] - low[axis], row.extent[axis], 1e-4f);
                EXPECT_NEAR(high[axis] + low[axis], 0.0f, 1e-4f); // centred
            }
            // Every primitive but the plane is convex around its centre, so outward means away from it.
            for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
                const Vec3 a = mesh.vertices[mesh.indices[i]].position;
                const Vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
                const Vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
                const Vec3 face = glm::cross(b - a, c - a);
                const Vec3 outward = row.kind == ShapeKind::Plane ? Vec3(0, 1, 0) : (a + b + c);
                ASSERT_GT(glm::dot(face, outward), 0.0f) << "triangle " << i / 3;
            }
        }
    }
}

// A camera at the origin looking along +Z; shapes placed around it.
class FramePlanTest : public ::testing::Test {
protected:
    static engine::ShapeInstance At(Vec3 position, Color color = Color::White(),
                                    ShapeKind kind = ShapeKind::Box, float size = 1.0f) {
        engine::ShapeInstance shape;
        shape.kind = kind;
        shape.model = glm::scale(glm::translate(Mat4(1.0f), position), Vec3(size));
        shape.color = color;
        return shape;
    }
    void Plan(const std::vector<engine::ShapeInstance>& shapes) {
        engine::RenderView view =
            engine::MakeRenderView(Vec3(0.0f), engine::math::Identity(), 60.0f, 1.0f, 0.3f, 500.0f);
        view.focus = Vec3(0.0f, 0.0f, 10.0f);
        engine::render_internal::PlanFrame(shapes, view, settings, plan);
    }
    int Opaque(ShapeKind kind, int detail) const {
        return engine::render_internal::FramePlan::Count(
            plan.opaque[static_cast<std::size_t>(engine::render_internal::BatchIndex(kind, detail))]);
    }
    int Casters(ShapeKind kind) const {
        return engine::render_internal::FramePlan::Count(plan.casters[static_cast<std::size_t>(kind)]);
    }

    engine::RenderSettings settings;
    engine::render_internal::FramePlan plan;
};

TEST_F(FramePlanTest, DrawsWhatTheCameraSeesAndShadowsWhatTheSunSees) {
    const Color glass{0.5f, 0.7f, 0.9f, 0.4f};
    Plan({
        At({0, 0, 10}),                                     // ahead, near: fine mesh, casts
        At({0, 0, 10}, Color::White(), ShapeKind::Sphere),  // one batch per kind
        At({0, 0, 300}, Color::White(), ShapeKind::Sphere), // far ahead: coarse, outside the shadow box
        At({0, 0, -10}),                   // behind the eye: not drawn, but its shadow may show
        At({200, 0, 10}),                  // far off to the side: neither
        At({-0.6f, 0, 0}),                 // through the near plane: kept
        At({0, 0, 20}, glass),             // see-through: drawn, casts nothing
        At({0, 0, 12}, Color{1, 1, 1, 0}), // invisible: skipped everywhere
    });
    EXPECT_EQ(plan.stats.shapes, 8);
    EXPECT_EQ(plan.stats.drawn, 5);
    EXPECT_EQ(plan.stats.transparent, 1);
    EXPECT_EQ(Opaque(ShapeKind::Box, 0), 2);
    EXPECT_EQ(Opaque(ShapeKind::Sphere, 0), 1);
    EXPECT_EQ(Opaque(ShapeKind::Sphere, 1), 1);
    EXPECT_EQ(Casters(ShapeKind::Box), 3);
    EXPECT_EQ(Casters(ShapeKind::Sphere), 1);
    EXPECT_EQ(plan.stats.shadowCasters, 4);

    settings.shadows = false;
    Plan({At({0, 0, 10})});
    EXPECT_EQ(plan.stats.shadowCasters, 0);
    EXPECT_EQ(Opaque(ShapeKind::Box, 0), 1); // and the previous frame's batches are gone
    EXPECT_EQ(Opaque(ShapeKind::Sphere, 0), 0);
}

TEST_F(FramePlanTest, SeeThroughShapesGoFarToNear) {
    const Color glass{1, 1, 1, 0.5f};
    Plan({At({0, 0, 5}, glass), At({0, 0, 50}, glass, ShapeKind::Sphere), At({1, 0, 20}, glass),
          At({0, 0, 50}, glass)});
    ASSERT_EQ(plan.transparent.size(), 4u);
    // Equal distances keep their order in the world.
    const int expected[] = {1, 3, 2, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(plan.transparent[i].second, expected[i]) << i;
    }
}

TEST_F(FramePlanTest, ShadowBoxFollowsTheFocusInWholeTexels) {
    // A point on the focus is inside the sun's box, near its middle; moving the focus by less than
    // a texel leaves the box where it was, so shadow edges do not shimmer.
    auto lightNdc = [&](Vec3 p) {
        const Vec4 c = plan.lightViewProjection * Vec4(p, 1.0f);
        return Vec3(c) / c.w;
    };
    Plan({});
    const Vec3 focus(0.0f, 0.0f, 10.0f);
    const Vec3 mid = lightNdc(focus);
    EXPECT_LT(std::abs(mid.x), 0.01f);
    EXPECT_LT(std::abs(mid.y), 0.01f);
    EXPECT_GT(mid.z, -1.0f);
    EXPECT_LT(mid.z, 1.0f);
    const Vec3 probe(3.0f, 1.0f, 14.0f);
    const Vec3 before = lightNdc(probe);
    engine::RenderView view = engine::MakeRenderView(Vec3(0.0f), engine::math::Identity(), 60.0f, 1.0f);
    view.focus = focus + Vec3(plan.shadowTexelMetres * 0.01f, 0.0f, 0.0f);
    engine::render_internal::PlanFrame({}, view, settings, plan);
    const Vec3 after = lightNdc(probe);
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
    EXPECT_NEAR(plan.shadowTexelMetres, 2.0f * settings.shadowRadius / settings.shadowMapSize, 1e-6f);
}

// The shadows of what stands still are drawn once and kept: what moves is drawn each frame over
// them, and the kept map is drawn again only when the box moves on, or a shape in it moves or goes.
TEST_F(FramePlanTest, ShadowsOfWhatStandsStillAreKeptUntilSomethingInThemMoves) {
    using engine::render_internal::ShadowCache;
    std::vector<engine::ShapeInstance> town = {At({2, 1, 10}), At({-3, 1, 12}), At({0, 1, 20})};
    const auto still = [&] { return engine::render_internal::FramePlan::Count(plan.stillCasters[0]); };
    Plan(town);
    EXPECT_TRUE(plan.redrawStill) << "the first frame makes the kept map";
    EXPECT_EQ(still(), 0);
    EXPECT_EQ(Casters(ShapeKind::Box), 3) << "nothing has stood still yet: all drawn as moving";
    for (int i = 1; i < ShadowCache::kStillFrames; ++i) {
        Plan(town);
    }
    EXPECT_TRUE(plan.redrawStill) << "what has stood still long enough goes into the kept map";
    EXPECT_EQ(still(), 3);
    EXPECT_EQ(Casters(ShapeKind::Box), 0);
    Plan(town);
    EXPECT_FALSE(plan.redrawStill) << "kept";
    EXPECT_EQ(Casters(ShapeKind::Box), 0);

    // A shape of the kept map moves: its old shadow must go, so the map is drawn again without it,
    // and it is drawn with what moves.
    town[1] = At({-3, 1, 13});
    Plan(town);
    EXPECT_TRUE(plan.redrawStill);
    EXPECT_EQ(still(), 2);
    EXPECT_EQ(Casters(ShapeKind::Box), 1);
    Plan(town);
    EXPECT_FALSE(plan.redrawStill);

    // The focus moves a little: the box stays; far: it moves on and the map is drawn there.
    engine::RenderView view =
        engine::MakeRenderView(Vec3(0.0f), engine::math::Identity(), 60.0f, 1.0f, 0.3f, 500.0f);
    const Mat4 box = plan.lightViewProjection;
    view.focus = Vec3(1.0f, 0.0f, 10.0f);
    engine::render_internal::PlanFrame(town, view, settings, plan);
    EXPECT_FALSE(plan.redrawStill);
    EXPECT_EQ(plan.lightViewProjection, box);
    view.focus = Vec3(0.0f, 0.0f, 10.0f + settings.shadowRadius * 0.5f);
    engine::render_internal::PlanFrame(town, view, settings, plan);
    EXPECT_TRUE(plan.redrawStill);
    EXPECT_NE(plan.lightViewProjection, box);

    // Shadows off and on again: the kept map waits, and serves again.
    engine::render_internal::PlanFrame(town, view, settings, plan);
    settings.shadows = false;
    engine::render_internal::PlanFrame(town, view, settings, plan);
    EXPECT_FALSE(plan.redrawStill);
    settings.shadows = true;
    engine::render_internal::PlanFrame(town, view, settings, plan);
    EXPECT_FALSE(plan.redrawStill);
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir =
            std::filesystem::temp_directory_path() /
            ("render_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string PathOf(const char* name) const { return (m_dir / name).string(); }

    std::filesystem::path m_dir;
};

TEST_F(ScreenshotTest, PngKeepsEveryPixelTopRowFirst) {
    engine::PixelImage image;
    image.width = 3;
    image.height = 2;
    image.rgba = {255, 0,  0,  255, 0,  255, 0,  255, 0,   0,   255, 255, // top row
                  10,  20, 30, 255, 40, 50,  60, 128, 250, 250, 250, 0};  // bottom row, with alpha
    const std::string path = PathOf("shot.png");
    ASSERT_EQ(engine::WritePng(path, image), "");
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    engine::PixelImage read;
    ASSERT_EQ(engine::ReadPng(path, read), "");
    EXPECT_EQ(read.width, 3);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.rgba, image.rgba);
    EXPECT_EQ(read.Pixel(0, 0)[0], 255); // top-left is red
    EXPECT_EQ(read.Pixel(2, 1)[3], 0);
}

TEST_F(ScreenshotTest, BadFilesGiveTheirPathAndLeaveTheImageAlone) {
    engine::PixelImage kept;
    kept.width = 1;
    kept.height = 1;
    kept.rgba = {1, 2, 3, 4};
    std::ofstream(PathOf("truncated.png"), std::ios::binary) << "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
    std::ofstream(PathOf("text.png")) << "not a picture";
    for (const char* name : {"missing.png", "truncated.png", "text.png"}) {
        SCOPED_TRACE(name);
        engine::PixelImage image = kept;
        const std::string error = engine::ReadPng(PathOf(name), image);
        EXPECT_NE(error.find("screenshot: [" + PathOf(name) + "]"), std::string::npos) << error;
        EXPECT_EQ(image.rgba, kept.rgba);
    }
    // Writing into a folder that is not there fails with the path and leaves nothing behind.
    const std::string nowhere = PathOf("no/such/folder/shot.png");
    const std::string error = engine::WritePng(nowhere, kept);
    EXPECT_NE(error.find("screenshot: [" + nowhere + "]"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(nowhere + ".part"));
    EXPECT_NE(engine::WritePng(PathOf("empty.png"), engine::PixelImage{}), "");
    EXPECT_FALSE(std::filesystem::exists(PathOf("empty.png")));
}

// The smoke street has the coach (two shapes and four wheels) and many more shapes around it.
TEST_F(ShapeListTest, SmokeStreetHasTheCoachInFrontOfTheCamera) {
    const rendertest::CameraPose pose = rendertest::BuildStreet(world());
    const auto shapes = Collect();
    int yellow = 0;
    for (const auto& s : shapes) {
        yellow += s.color == rendertest::kBusColor ? 1 : 0;
    }
    EXPECT_EQ(yellow, 1);
    EXPECT_GT(shapes.size(), 100u);
    const engine::RenderView view = engine::MakeRenderView(pose.position, pose.rotation, 60.0f, 16.0f / 9.0f);
    const Vec3 bus = ToNdc(view, pose.focus);
    EXPECT_LT(std::abs(bus.x), 0.3f);
    EXPECT_LT(std::abs(bus.y), 0.3f);
}

// The desktop's ad card sits in a corner at every size, inside the screen and clear of its middle,
// where the pause, complete and fail panels put their buttons, and above a banner at the foot.
// (The layout test checks it against the shipped screens at every size.)
TEST(AdCard, IsASmallCardInTheCornerAtEverySize) {
    struct Row {
        const char* name;
        int width;
        int height;
        float bottomInset; // a banner's strip at the foot
    };
    const Row rows[] = {
        {"720p", 1280, 720, 0.0f},
        {"1080p", 1920, 1080, 0.0f},
        {"upright", 720, 1280, 0.0f},
        {"4:3", 800, 600, 0.0f},
        {"21:9", 2560, 1080, 0.0f},
        {"a banner below", 1280, 720, 90.0f},
        {"an upright phone's banner", 1080, 2340, 150.0f},
    };
    for (const Row& row : rows) {
        engine::Display screen(row.width, row.height);
        screen.insets.bottom = row.bottomInset;
        const engine::PixelRect card = engine::AdCardRect(screen);
        const float w = static_cast<float>(row.width);
        const float h = static_cast<float>(row.height);
        EXPECT_GE(card.x, 0.0f) << row.name;
        EXPECT_LE(card.x + card.width, w) << row.name;
        EXPECT_LE(card.y + card.height, h - row.bottomInset) << row.name << ": clear of the banner";
        EXPECT_LT(card.width * card.height, 0.1f * w * h) << row.name;
        EXPECT_TRUE(card.x >= 0.75f * w || card.y >= 0.7f * h) << row.name << ": clear of the middle";
    }
}

// The player's graphics choice turns the renderer's shadows and smoothed edges off for a frame,
// and never on where the renderer has them off (a driver that cannot smooth, a tool's settings).
TEST(PlayersChoice, TurnsShadowsAndSmoothEdgesOffNeverOn) {
    struct Row {
        const char* name;
        bool rendererShadows;
        bool rendererSmooth;
        std::optional<std::pair<bool, bool>> player; // shadows, anti-aliasing; none: no DisplaySettings
        bool shadows;
        bool smooth;
    };
    const Row rows[] = {
        {"no choice made", true, true, std::nullopt, true, true},
        {"high", true, true, std::pair{true, true}, true, true},
        {"medium", true, true, std::pair{true, false}, true, false},
        {"low", true, true, std::pair{false, false}, false, false},
        {"high on a renderer that cannot smooth", true, false, std::pair{true, true}, true, false},
        {"high on a renderer without shadows", false, true, std::pair{true, true}, false, true},
    };
    for (const Row& row : rows) {
        engine::RenderSettings own;
        own.shadows = row.rendererShadows;
        own.smoothEdges = row.rendererSmooth;
        own.shadowRadius = 12.0f;
        engine::DisplaySettings display;
        if (row.player) {
            display.shadows = row.player->first;
            display.antiAliasing = row.player->second;
        }
        const engine::RenderSettings drawn = engine::WithPlayersChoice(own, row.player ? &display : nullptr);
        EXPECT_EQ(drawn.shadows, row.shadows) << row.name;
        EXPECT_EQ(drawn.smoothEdges, row.smooth) << row.name;
        EXPECT_EQ(drawn.shadowRadius, 12.0f) << row.name << ": the rest as the renderer has it";
    }
}

TEST(SoftwareRasteriser, IsToldByTheDriversName) {
    const struct {
        const char* name;
        bool software;
    } rows[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
         true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(engine::IsSoftwareRasteriser(row.name), row.software);
    }
}

// The pixel budget holds the 3D view's shaded pixels alike at every shape: a phone upright shades
// what 1280x720 does, a screen within the budget is drawn whole, and the player's smaller scale wins.
TEST(PixelBudget, ShadesTheSamePixelsAtEveryShape) {
    const struct {
        const char* name;
        int width;
        int height;
        int budget;
        float resolutionScale;
        float scale;
    } rows[] = {
        {"1280x720 on software GL: three quarters", 1280, 720, engine::kSoftwarePixelBudget, 1.0f, 0.75f},
        {"a phone upright, 1080x2340", 1080, 2340, engine::kSoftwarePixelBudget, 1.0f, 0.4529f},
        {"a phone across, 2340x1080", 2340, 1080, engine::kSoftwarePixelBudget, 1.0f, 0.4529f},
        {"within the budget: whole", 800, 450, engine::kSoftwarePixelBudget, 1.0f, 1.0f},
        {"no budget", 3840, 2160, 0, 1.0f, 1.0f},
        {"a smaller scale asked for wins", 1280, 720, engine::kSoftwarePixelBudget, 0.5f, 0.5f},
        {"never below a quarter", 7680, 4320, 100000, 1.0f, 0.25f},
        {"an empty screen", 0, 0, engine::kSoftwarePixelBudget, 1.0f, 1.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        engine::RenderSettings settings;
        settings.pixelBudget = row.budget;
        settings.resolutionScale = row.resolutionScale;
        EXPECT_NEAR(engine::ViewScale(settings, row.width, row.height), row.scale, 1e-3f);
    }
    engine::RenderSettings budget;
    budget.pixelBudget = engine::kSoftwarePixelBudget;
    const auto shaded = [&](int w, int h) {
        const float s = engine::ViewScale(budget, w, h);
        return std::lround(w * s) * std::lround(h * s);
    };
    EXPECT_NEAR(static_cast<double>(shaded(1080, 2340)) / shaded(1280, 720), 1.0, 0.01);
}

TEST(PixelBudget, IsSetForSoftwareDrivers) {
    EXPECT_EQ(engine::SettingsForDriver("llvmpipe (LLVM 15.0.6, 256 bits)").pixelBudget,
              engine::kSoftwarePixelBudget);
    EXPECT_EQ(engine::SettingsForDriver("NVIDIA GeForce RTX 3060/PCIe/SSE2").pixelBudget, 0)
        << "a desktop GPU draws the window whole";
}

} // namespace
