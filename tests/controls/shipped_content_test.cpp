// The shipped town as a player meets it: its walkers walk, its coins spin and its crate flies.

#include "ambient/AgentTraffic.h"
#include "ambient/Flying.h"
#include "apps/all_components.h"
#include "controls/Rotator.h"
#include "engine/content/data_folder.h"
#include "engine/content/scene_file.h"
#include "engine/physics/rigid_body.h"
#include "tests/controls/controls_fixture.h"
#include "tests/support/physics_scenes.h"

#include <map>
#include <string>

namespace {

class ShippedContent : public controlstest::ControlsTest {
protected:
    // The component types are registered before any scene is read, because Read hands the registry
    // to the file reader, and physics is in place before the town and its rigid bodies are
    // created.
    ShippedContent() {
        engine::TypeRegistry& types = world().Types();
        busgame::RegisterAllComponents(types);
        enginetest::ProvidePhysics(world());
    }
    // Returns null when the file cannot be read. The expectation only records the error, so the
    // caller has to check before using the result.
    std::shared_ptr<const engine::SceneDescription> Read(const std::string& path,
                                                         engine::SceneFileKind kind) {
        std::string error;
        auto description = engine::ReadSceneFile(path, kind, world().Types(), error);
        EXPECT_TRUE(description) << error;
        return description;
    }
    template <class T>
    std::vector<T*> All(engine::SceneObject& root) {
        // Covers the root as well as everything below it, and takes each matching component when
        // an object has several. The pointers are borrowed from the scene.
        std::vector<T*> found;
        Visit(root, [&](engine::SceneObject& o) {
            for (T* c : o.GetComponents<T>()) {
                found.push_back(c);
            }
        });
        return found;
    }
    template <class F>
    void Visit(engine::SceneObject& o, F&& f) {
        f(o);
        for (engine::Transform* child : o.GetTransform().Children()) {
            // Passed on as an lvalue, so the whole tree shares one callable and whatever it
            // collects.
            Visit(child->Owner(), f);
        }
    }
};

TEST_F(ShippedContent, TownWalkersWalkAndCoinsSpin) {
    const engine::DataFolder folder;
    auto town = Read(folder.ContentFolder() + "/environment.json", engine::SceneFileKind::Template);
    ASSERT_TRUE(town);
    std::vector<engine::SceneObject*> roots = engine::Instantiate(world(), *town);
    ASSERT_EQ(roots.size(), 1u);
    const std::vector<AgentTraffic*> walkers = All<AgentTraffic>(*roots[0]);
    const std::vector<Rotator*> spinners = All<Rotator>(*roots[0]);
    const std::vector<Flying*> launchers = All<Flying>(*roots[0]);
    // Lower bounds let the town gain walkers and coins. The launcher count is exact because only
    // launchers[0] is tested.
    ASSERT_GE(walkers.size(), 4u);
    ASSERT_GE(spinners.size(), 2u);
    ASSERT_EQ(launchers.size(), 1u);

    // The poses are recorded after two frames, so anything the components do on starting is not
    // taken for movement.
    StepFrames(2);
    std::map<const AgentTraffic*, engine::Vec3> start;
    for (const AgentTraffic* w : walkers) {
        start[w] = w->GetTransform().Position();
    }
    std::map<const Rotator*, engine::Quat> pose;
    for (const Rotator* r : spinners) {
        pose[r] = r->GetTransform().Rotation();
    }
    const engine::RigidBody* crate = launchers[0]->rb->GetComponent<engine::RigidBody>();
    ASSERT_NE(crate, nullptr);
    const float crateX = crate->GetTransform().Position().x;
    launchers[0]->Fly();
    StepSeconds(1.0);

    for (const AgentTraffic* w : walkers) {
        // This is the straight distance from the start, not the path walked; a walker that turns
        // back within the second scores less.
        EXPECT_GT(glm::distance(w->GetTransform().Position(), start[w]), 1.0f) << w->Owner().Path();
    }
    for (const Rotator* r : spinners) {
        // Two poses are compared, not the turning between them, so a coin making one whole turn in
        // the second would read as almost still.
        EXPECT_GT(engine::math::AngleBetween(r->GetTransform().Rotation(), pose[r]), 10.0f)
            << r->Owner().Path();
    }
    // The launch has to carry the crate toward positive x.
    EXPECT_GT(crate->GetTransform().Position().x, crateX + 0.5f);
    EXPECT_EQ(ErrorCount(), 0);
}

} // namespace
