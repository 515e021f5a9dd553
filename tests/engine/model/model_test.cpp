// Models: the shipped files read with their nodes and bounds, glTF's axes mapped onto the engine's,
// damaged files refused with one message naming the file, the models table, and the renderer
// component's poses and colours.

#include "engine/model/model.h"
#include "engine/model/model_library.h"
#include "engine/model/model_renderer.h"
#include "tests/engine/model/glb_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/engine_test.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>

namespace {

using engine::LoadModelBytes;
using engine::LoadModelFile;
using engine::Model;
using engine::Vec3;
using modeltest::TriangleGlb;

// The macro is wrapped in a std::string first, so that `+` joins text instead of adding two
// pointers.
const std::string kModels = std::string(BUSGAME_DATA_DIR) + "/models";

::testing::AssertionResult Near(Vec3 a, Vec3 b, float eps = 1e-3f) {
    // The distance is measured in a straight line, so eps limits the whole offset and not each
    // axis. A NaN coordinate makes the comparison false and so counts as a failure.
    if (glm::distance(a, b) <= eps) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// Column 3 of a GLM matrix is its translation, here the node's place in model space at rest. A
// missing node marks the test failed and gives the origin, so the lookup never indexes with -1 and
// the remaining checks still run.
Vec3 NodePosition(const Model& model, const char* name) {
    const int node = model.FindNode(name);
    EXPECT_GE(node, 0) << name;
    return node < 0 ? Vec3(0.0f) : Vec3(model.nodes[static_cast<std::size_t>(node)].restToModel[3]);
}

// Compares the shipped coach with known figures. The left and right checks matter most: a loader
// that forgot to mirror x would still give the same symmetric bounds, but would put the doors and
// wheels on the wrong side.
TEST(ModelFile, ShippedCoachHasItsNodesBoundsAndRightSideOnPlusX) {
    Model coach;
    std::string error;
    // An ASSERT and not an EXPECT, because everything below indexes into the loaded model.
    ASSERT_TRUE(LoadModelFile(kModels + "/coach_city.glb", coach, error)) << error;
    // The figures are the art tool's manifest.json for coach_city, which measures the same file.
    EXPECT_TRUE(Near(coach.bounds.min, Vec3(-1.565f, 0.0f, -6.24f), 0.01f));
    EXPECT_TRUE(Near(coach.bounds.max, Vec3(1.565f, 2.9f, 6.02f), 0.01f));
    EXPECT_EQ(coach.nodes[static_cast<std::size_t>(coach.roots.at(0))].name, "coach_city");
    // The doors are on the coach's right: engine +X. So is its right front wheel.
    EXPECT_TRUE(Near(NodePosition(coach, "Door_Front"), Vec3(1.28f, 0.35f, 5.5f)));
    // The open position lies 0.13 further out than the closed one (1.41 against 1.28) and 1.12
    // further back (4.38 against 5.5).
    EXPECT_TRUE(Near(NodePosition(coach, "Door_Front_Open"), Vec3(1.41f, 0.35f, 4.38f)));
    EXPECT_TRUE(Near(NodePosition(coach, "Wheel_FR"), Vec3(1.05f, 0.5f, 3.1f)));
    // The rear left wheel has both x and z opposite to the front right one, so a swap of either
    // axis shows up here.
    EXPECT_TRUE(Near(NodePosition(coach, "Wheel_RL"), Vec3(-1.05f, 0.5f, -3.1f)));
    EXPECT_GE(coach.FindMaterial("Livery"), 0);
    EXPECT_GE(coach.FindMaterial("Glass"), 0);
    // A wheel's subtree measured in its own space is centred on its axle.
    const engine::Bounds wheel = coach.SubtreeBounds(coach.FindNode("Wheel_FL"));
    // In model space this centre would lie at the wheel's axle, half a unit above the ground. Zero
    // shows that the node's own placement is left out of the measurement.
    EXPECT_TRUE(Near(wheel.Centre(), Vec3(0.0f), 0.05f));
    EXPECT_NEAR(wheel.Size().y, 1.0f, 0.02f); // a wheel of radius 0.5
    EXPECT_LE(coach.TriangleCount(), 6000u);  // the art tool's budget for a coach
}

TEST(ModelFile, MirrorsGltfXAndKeepsFacesOutward) {
    Model model;
    std::string error;
    // A quarter turn about glTF +Y, which takes glTF +X to glTF -Z.
    TriangleGlb glb;
    // The order is x, y, z, w. A turn of 90 degrees has the sine and cosine of 45 degrees, both
    // 0.7071068, in y and w.
    glb.nodeRotation = "[0, 0.7071068, 0, 0.7071068]";
    ASSERT_TRUE(LoadModelBytes(glb.Bytes(), "turned.glb", model, error)) << error;
    ASSERT_EQ(model.meshes.size(), 1u);
    const engine::ModelMesh& mesh = model.meshes[0];
    // The corners on glTF's -X (the model's right) are on engine +X.
    EXPECT_TRUE(Near(mesh.vertices[0].position, Vec3(1.0f, 0.0f, 0.0f)));
    // The vertices keep their file order: corner 1, at glTF x = -2, is still vertex 1 and now has
    // x = 2.
    EXPECT_TRUE(Near(mesh.vertices[1].position, Vec3(2.0f, 0.0f, 0.0f)));
    // The face still points the way its normal says after the mirror.
    const Vec3 a = mesh.vertices[mesh.indices[0]].position;
    const Vec3 b = mesh.vertices[mesh.indices[1]].position;
    const Vec3 c = mesh.vertices[mesh.indices[2]].position;
    // Mirroring one axis reverses the winding, so the loader has to reorder the indices as well.
    // With the file's order 0, 2, 1 the mirrored edges would be (0, 1, 0) and (1, 0, 0), whose
    // cross product points to -Z, against the normal, and the dot product would be negative.
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), mesh.vertices[0].normal), 0.0f);
    EXPECT_TRUE(Near(mesh.vertices[0].normal, Vec3(0.0f, 0.0f, 1.0f)));
    // The node: glTF (-3, 0, 0) is engine (3, 0, 0), and its turn maps as the points do: glTF's
    // local +X goes to glTF -Z, so engine local -X goes to engine -Z.
    const engine::ModelNode& node = model.nodes[0];
    EXPECT_TRUE(Near(Vec3(node.restToModel[3]), Vec3(3.0f, 0.0f, 0.0f)));
    // With w = 0 the vector is a direction, so the node's translation of 3 does not enter the
    // result.
    EXPECT_TRUE(
        Near(Vec3(node.restToModel * engine::Vec4(-1.0f, 0.0f, 0.0f, 0.0f)), Vec3(0.0f, 0.0f, -1.0f)));
    // Colours come out in the engine's authored colours, whose square is linear: glTF's 0.25 is 0.5.
    EXPECT_NEAR(model.materials[0].baseColor.r, 0.5f, 0.002f);
    // The second material's blue emission is 0.5 in the file, and the square root of 0.5 is
    // 0.7071.
    EXPECT_NEAR(model.materials[1].emissive.b, 0.7071f, 0.002f);
}

// Each case spoils one thing in a file that is otherwise whole, so the message can be tied to that
// fault. A refused load must also leave the caller's model as it was.
TEST(ModelFile, DamagedFilesAreRefusedWithOneMessageNamingTheFile) {
    const std::vector<unsigned char> good = TriangleGlb{}.Bytes();
    // The header still states the full length, so the file promises more bytes than it has.
    std::vector<unsigned char> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<unsigned char> notGltf = good;
    notGltf[0] = 'X';
    TriangleGlb longAccessor;
    longAccessor.positionCount = 40; // 480 bytes asked of a 36-byte view
    TriangleGlb farIndex;
    // The fixture turns each digit into one index, so 7 lands at position 2 of the index list,
    // which is the position the message must name.
    farIndex.indices = "[0, 1, 7]";
    TriangleGlb noMaterial;
    noMaterial.material = 9;
    TriangleGlb lines;
    lines.mode = "1";
    TriangleGlb halfTriangle;
    // The fixture counts its accessor from the digits, so all four indices are backed by data and
    // the fault is that 4 is not a multiple of 3.
    halfTriangle.indices = "[0, 1, 2, 0]";
    struct Row {
        const char* why;
        std::vector<unsigned char> bytes;
        std::string expected; // a part of the message after the file's name
    };
    const Row rows[] = {
        {"cut off half way", truncated, "not a glTF binary file that can be read"},
        {"not glTF at all", notGltf, "not a glTF binary file that can be read"},
        {"an accessor longer than its data", longAccessor.Bytes(),
         "meshes[0].primitives[0]: accessor 0 (POSITION) runs past its buffer view"},
        {"an index past the vertices", farIndex.Bytes(), "index 7 at 2 is past the 3 vertices"},
        {"a material that does not exist", noMaterial.Bytes(), "names material 9, which does not exist"},
        {"lines instead of triangles", lines.Bytes(), "mode 1, only triangles (4) are drawn"},
        {"indices that do not make whole triangles", halfTriangle.Bytes(),
         "4 indices do not make whole triangles"},
    };
    for (const Row& row : rows) {
        Model model;
        // A marker that any write to the model's label during a failed load would replace.
        model.label = "untouched";
        std::string error;
        EXPECT_FALSE(LoadModelBytes(row.bytes, "data/models/broken.glb", model, error)) << row.why;
        // Finding the text at position 0 means the message starts with it. The file is named by
        // the label passed in, since these bytes never came from a disk.
        EXPECT_EQ(error.rfind("model: [data/models/broken.glb] ", 0), 0u) << row.why << ": " << error;
        EXPECT_NE(error.find(row.expected), std::string::npos) << row.why << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << row.why << ": one line, " << error;
        EXPECT_EQ(model.label, "untouched") << row.why << ": nothing half read";
    }
}

// Found by the model reader's fuzzer: a glTF whose JSON nests a hundred thousand deep (in its
// extras) overflowed the stack inside the glTF library. It is refused before the library sees it.
// Run in a child, so that a crash fails the test rather than the test run.
TEST(ModelFile, JsonNestedPastAnyModelIsRefusedBeforeItIsRead) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::vector<unsigned char> bytes =
        modeltest::MakeGlb(R"({"asset": {"version": "2.0"}, "extras": )" + deep + "}", {});
    const enginetest::ChildResult child = enginetest::RunInChild([&](int report) {
        Model model;
        std::string error;
        const bool read = LoadModelBytes(bytes, "data/models/deep.glb", model, error);
        enginetest::Report(report, error);
        return read ? 1 : 0;
    });
    EXPECT_EQ(child.code, 0) << child.report;
    EXPECT_EQ(child.report,
              "model: [data/models/deep.glb] its JSON is nested more than 64 deep; not a model");
}

class ModelLibraryTest : public ::testing::Test {
protected:
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a library opens it. Binary mode keeps the bytes of a .glb from being changed as line
    // endings.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder.Path() / name, std::ios::binary) << text;
    }
    enginetest::TempFolder folder;
};

TEST_F(ModelLibraryTest, LoadsByAddressAndNamesTheFileThatFails) {
    // "gone" has an entry but no file on disk. Opening the library must still succeed, as the
    // fault belongs to the load of that one model.
    Write("manifest.json", R"({"models": {"panel": {"file": "panel.glb"}, "gone": {"file": "gone.glb"},
                                          "bad": {"file": "bad.glb"}}})");
    const auto bytes = TriangleGlb{}.Bytes();
    Write("panel.glb", std::string(bytes.begin(), bytes.end()));
    // Thirty bytes hold the 12-byte header, the 8-byte chunk header and the first 10 bytes of the
    // JSON, so the cut falls inside the JSON.
    Write("bad.glb", std::string(bytes.begin(), bytes.begin() + 30));
    std::string error;
    auto library = engine::ModelLibrary::Open(folder.Path().string(), error);
    ASSERT_TRUE(library) << error;
    // The addresses come back sorted, not in the order of the table, where "panel" stands first.
    EXPECT_EQ(library->Addresses(), (std::vector<std::string>{"bad", "gone", "panel"}));
    EXPECT_FALSE(library->Find("panel")) << "nothing is read before it is asked for";
    ASSERT_TRUE(library->Load("panel", error)) << error;
    ASSERT_TRUE(library->Find("panel"));
    EXPECT_EQ(library->Find("panel")->nodes[0].name, "Panel");

    const std::string dir = folder.Path().string();
    struct Row {
        const char* address;
        std::string expected;
    };
    const Row rows[] = {
        {"gone", "model: [" + dir + "/gone.glb] cannot be opened"},
        {"bad", "model: [" + dir + "/bad.glb] not a glTF binary file"},
        {"nowhere", "model: [" + dir + "/manifest.json] has no model \"nowhere\""},
    };
    // The same error string serves every row, so each failure has to replace the previous message:
    // text added at its end would fail the check at position 0.
    for (const Row& row : rows) {
        EXPECT_FALSE(library->Load(row.address, error)) << row.address;
        EXPECT_EQ(error.rfind(row.expected, 0), 0u) << row.address << ": " << error;
        EXPECT_FALSE(library->Find(row.address)) << row.address;
    }
}

// The path is refused when the table is opened, before any model is asked for, and the message
// gives the entry's place in the table and the value found.
TEST_F(ModelLibraryTest, ATableThatLeadsOutOfItsFolderIsRefused) {
    Write("manifest.json", R"({"models": {"sneaky": {"file": "../secret.glb"}}})");
    std::string error;
    EXPECT_FALSE(engine::ModelLibrary::Open(folder.Path().string(), error));
    EXPECT_NE(error.find("models.sneaky.file: expected a file name of the folder, found \"../secret.glb\""),
              std::string::npos)
        << error;
}

// Found by the model reader's fuzzer: a number past a double in the table escaped the reader as the
// JSON library's exception. It is refused as any damaged table is, naming the file; and a value the
// message quotes is never printed whole. Run in a child, so that a crash fails the test rather than
// the test run.
TEST_F(ModelLibraryTest, ATableTheJsonLibraryRefusesIsNamedAndRefused) {
    struct Row {
        const char* why;
        std::string table;
        std::string expected;
    };
    const Row rows[] = {
        {"a number past a double", R"({"models": {"m": {"file": 1e400}}})", "not JSON: "},
        {"a file name nested deep",
         R"({"models": {"m": {"file": )" + std::string(10000, '[') + std::string(10000, ']') + "}}}",
         "models.m.file: expected a file name of the folder, found a list of 1 values"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Write("manifest.json", row.table);
        const enginetest::ChildResult child = enginetest::RunInChild([&](int report) {
            std::string error;
            const bool opened = engine::ModelLibrary::Open(folder.Path().string(), error) != nullptr;
            enginetest::Report(report, error);
            return opened ? 1 : 0;
        });
        EXPECT_EQ(child.code, 0) << child.report;
        EXPECT_EQ(child.report.rfind("model: [" + folder.Path().string() + "/manifest.json] ", 0), 0u)
            << child.report;
        EXPECT_NE(child.report.find(row.expected), std::string::npos) << child.report;
        EXPECT_LT(child.report.size(), 300u) << "a message, not the value";
    }
}

TEST(ModelLibraryShipped, EveryModelOfTheTableLoads) {
    std::string error;
    auto library = engine::ModelLibrary::Open(kModels, error);
    ASSERT_TRUE(library) << error;
    for (const std::string& address : library->Addresses()) {
        EXPECT_TRUE(library->Load(address, error)) << error;
        EXPECT_EQ(
            library->Find(address)->nodes[static_cast<std::size_t>(library->Find(address)->roots.at(0))].name,
            address)
            << "the root node is named as the file";
    }
}

// ---- the renderer component ---------------------------------------------------------------------

class ModelRendererTest : public enginetest::EngineTest {
protected:
    // Fills a library by hand with one model, without a table, and hands it to the world before
    // any renderer is made. The load is checked with EXPECT because GoogleTest's ASSERT macros
    // cannot be used in a constructor.
    ModelRendererTest() {
        auto library = std::make_unique<engine::ModelLibrary>();
        std::string error;
        auto coach = std::make_shared<Model>();
        EXPECT_TRUE(LoadModelFile(kModels + "/coach_city.glb", *coach, error)) << error;
        library->Add("coach_city", coach);
        world().Provide<engine::ModelLibrary>(std::move(library));
    }
    engine::ModelRenderer& Make(const char* node) {
        // Every object gets the name "Shown", which the warning about a wrong node is expected to
        // quote.
        auto& object = world().CreateObject("Shown");
        auto& renderer = object.AddComponent<engine::ModelRenderer>();
        renderer.model = "coach_city";
        renderer.node = node;
        return renderer;
    }
};

TEST_F(ModelRendererTest, ANodeIsDrawnWithItsOriginOnTheObject) {
    engine::ModelRenderer& wheel = Make("Wheel_FR");
    std::vector<engine::Mat4> matrices;
    wheel.NodeMatrices(matrices);
    const Model& model = *wheel.GetModel();
    const auto fr = static_cast<std::size_t>(model.FindNode("Wheel_FR"));
    const auto body = static_cast<std::size_t>(model.FindNode("Body"));
    // One matrix for each node of the model, even when a single subtree is shown, so the model's
    // node indices can be used directly on the result.
    ASSERT_EQ(matrices.size(), model.nodes.size());
    // The wheel rests at (1.05, 0.5, 3.1) in the coach. Shown by itself, that offset is taken out
    // and its origin falls on the object.
    EXPECT_TRUE(Near(Vec3(matrices[fr][3]), Vec3(0.0f)));
    EXPECT_EQ(matrices[body], engine::Mat4(1.0f)) << "nodes outside the subtree are not placed";

    engine::ModelRenderer& whole = Make("");
    whole.NodeMatrices(matrices);
    EXPECT_TRUE(Near(Vec3(matrices[fr][3]), Vec3(1.05f, 0.5f, 3.1f)));
    // A posed node takes its pose; cleared, it is back at rest.
    whole.SetNodePose(static_cast<int>(fr), Vec3(0.0f, 2.0f, 0.0f), engine::math::Identity());
    whole.NodeMatrices(matrices);
    // The pose replaces the rest placement and is not added to it, which would have given (1.05,
    // 2.5, 3.1).
    EXPECT_TRUE(Near(Vec3(matrices[fr][3]), Vec3(0.0f, 2.0f, 0.0f)));
    whole.ClearNodePoses();
    whole.NodeMatrices(matrices);
    EXPECT_TRUE(Near(Vec3(matrices[fr][3]), Vec3(1.05f, 0.5f, 3.1f)));
}

TEST_F(ModelRendererTest, OverridesChangeOnlyTheirMaterialAndAWrongNodeDrawsNothing) {
    engine::ModelRenderer& coach = Make("");
    const Model& model = *coach.GetModel();
    const int livery = model.FindMaterial("Livery");
    const int glass = model.FindMaterial("Glass");
    const int brake = model.FindMaterial("BrakeLight");
    const engine::Color red{0.9f, 0.1f, 0.1f, 1.0f};
    coach.SetColor("Livery", red);
    coach.SetEmissive("BrakeLight", {2.0f, 0.2f, 0.2f, 1.0f});
    EXPECT_EQ(coach.ColorOf(livery), red);
    // A material without an override falls back to the model's own colour.
    EXPECT_EQ(coach.ColorOf(glass), model.materials[static_cast<std::size_t>(glass)].baseColor);
    EXPECT_FLOAT_EQ(coach.EmissiveOf(brake).r, 2.0f);
    // Sets the same material again: the list must stay at one entry, however often a colour
    // changes.
    coach.SetColor("Livery", engine::Color::White());
    EXPECT_EQ(coach.colors.size(), 1u) << "a second override of a material replaces the first";

    // A wrong node name does not fall back to the whole model: the renderer reports that it cannot
    // be drawn, gives no matrices and logs a message naming the object, the node and the model.
    engine::ModelRenderer& wrong = Make("Wheel_XX");
    EXPECT_FALSE(wrong.IsDrawable());
    std::vector<engine::Mat4> matrices;
    wrong.NodeMatrices(matrices);
    EXPECT_TRUE(matrices.empty());
    EXPECT_TRUE(LogContains(
        "model: the ModelRenderer on \"Shown\" names node \"Wheel_XX\", which \"coach_city\" does not have"));
}

} // namespace
