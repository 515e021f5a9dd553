/*
 * Fills a world with coloured primitive shapes and hands back a camera pose that frames them. Both
 * builders place their pieces through one helper that makes an object, sets its transform and
 * attaches a shape, with houses and trees composed on top of it. Layout comes from loop indices
 * and fixed numbers without randomness, so the same call gives the same picture and the same load.
 * Positions are mostly worked out so that things rest on the ground at y = 0 and neighbouring
 * surfaces do not coincide.
 */
#include "tests/engine/render/smoke_scene.h"

#include "engine/media/shape.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace rendertest {

using engine::Color;
using engine::SceneObject;
using engine::Shape;
using engine::ShapeKind;
using engine::Vec3;

namespace {

// Position and scale are local to `parent` when one is given. Because the scale sits on the
// transform, children would inherit it, so objects that carry children here are kept at unit
// scale.
SceneObject& AddShape(engine::World& world, const std::string& name, ShapeKind kind, Vec3 position,
                      Vec3 scale, Color color, SceneObject* parent = nullptr) {
    SceneObject& object = world.CreateObject(name, parent);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalScale(scale);
    Shape& shape = object.AddComponent<Shape>();
    shape.kind = kind;
    shape.color = color;
    return object;
}

// `at` is the point on the ground under the middle of the house. The box is centred on its object,
// hence the lift by half its height: a 5 high house has its centre at 2.5.
void AddHouse(engine::World& world, Vec3 at, Vec3 size, Color walls, Color roof) {
    SceneObject& house =
        AddShape(world, "House", ShapeKind::Box, at + Vec3(0.0f, size.y * 0.5f, 0.0f), size, walls);
    // The roof is a second shape on the same object, raised by its offset (local, unit units).
    Shape& top = house.AddComponent<Shape>();
    top.kind = ShapeKind::Box;
    top.color = roof;
    // In units of the wall box, a slab 0.1 thick centred at 0.55 starts exactly at the wall top,
    // 0.5. The house's scale stretches it too: at height 5 it is 0.5 thick.
    top.offset = Vec3(0.0f, 0.55f, 0.0f);
    top.size = Vec3(1.08f, 0.1f, 1.08f);
}

// Trunk and crown hang from an unscaled root so that neither distorts the other. At height 5 the
// trunk reaches 2.5 and the crown, 2.75 across and centred at 3.5, starts near 2.1, so the two
// overlap without a gap.
void AddTree(engine::World& world, Vec3 at, float height) {
    SceneObject& tree = world.CreateObject("Tree");
    tree.GetTransform().SetLocalPosition(at);
    AddShape(world, "Trunk", ShapeKind::Cylinder, Vec3(0.0f, height * 0.25f, 0.0f),
             Vec3(0.3f, height * 0.5f, 0.3f), Color::FromBytes(110, 78, 50), &tree);
    AddShape(world, "Crown", ShapeKind::Sphere, Vec3(0.0f, height * 0.7f, 0.0f), Vec3(height * 0.55f),
             Color::FromBytes(70, 150, 70), &tree);
}

} // namespace

CameraPose BuildStreet(engine::World& world) {
    AddShape(world, "Ground", ShapeKind::Plane, Vec3(0.0f), Vec3(400.0f, 1.0f, 400.0f),
             Color::FromBytes(126, 170, 96));
    AddShape(world, "Road", ShapeKind::Box, Vec3(0.0f, 0.01f, 40.0f), Vec3(9.0f, 0.02f, 220.0f),
             Color::FromBytes(72, 76, 84));
    // Stripes 3 long every 7 leave gaps of 4, running from z = -30 to 117. Their tops at 0.035
    // stand above the road's top at 0.02, which keeps the two faces from flickering against each
    // other.
    for (int i = 0; i < 22; ++i) {
        AddShape(world, "Stripe", ShapeKind::Box, Vec3(0.0f, 0.025f, -30.0f + i * 7.0f),
                 Vec3(0.2f, 0.02f, 3.0f), Color::FromBytes(235, 235, 225));
    }
    AddShape(world, "Pavement", ShapeKind::Box, Vec3(-6.5f, 0.08f, 40.0f), Vec3(4.0f, 0.16f, 220.0f),
             Color::FromBytes(176, 172, 164));
    AddShape(world, "Pavement", ShapeKind::Box, Vec3(6.5f, 0.08f, 40.0f), Vec3(4.0f, 0.16f, 220.0f),
             Color::FromBytes(176, 172, 164));

    const Color walls[] = {Color::FromBytes(236, 228, 214), Color::FromBytes(180, 206, 226),
                           Color::FromBytes(214, 190, 160), Color::FromBytes(200, 214, 190)};
    const Color roofs[] = {Color::FromBytes(96, 104, 120), Color::FromBytes(150, 90, 70),
                           Color::FromBytes(70, 110, 120)};
    for (int i = 0; i < 12; ++i) {
        const float z = -10.0f + i * 14.0f;
        // The remainder cycles through 0, 2, 4, 1, 3, giving heights 5, 8.2, 11.4, 6.6 and 9.8
        // before repeating.
        const float h = 5.0f + static_cast<float>((i * 7) % 5) * 1.6f;
        AddHouse(world, Vec3(-15.0f, 0.0f, z), Vec3(9.0f, h, 10.0f), walls[i % 4], roofs[i % 3]);
        // The shifted colour indices give the two houses of one pass different walls and roofs.
        AddHouse(world, Vec3(15.0f, 0.0f, z + 6.0f), Vec3(9.0f, h + 1.5f, 10.0f), walls[(i + 2) % 4],
                 roofs[(i + 1) % 3]);
        AddTree(world, Vec3(-9.2f, 0.0f, z + 7.0f), 5.5f);
        AddTree(world, Vec3(9.2f, 0.0f, z + 1.0f), 5.0f);
    }

    // The coach: an object of unit scale carrying a body and a dark window band (shapes sized by
    // their own size and offset), with wheels as children (cylinders turned onto their side).
    SceneObject& bus =
        AddShape(world, "Bus", ShapeKind::Box, Vec3(-2.0f, 0.0f, 12.0f), Vec3(1.0f), kBusColor);
    // Fetched while the object still has a single Shape, so the lookup can mean no other.
    Shape& body = *bus.GetComponent<Shape>();
    body.offset = Vec3(0.0f, 1.9f, 0.0f);
    body.size = Vec3(2.6f, 3.0f, 11.0f);
    Shape& windows = bus.AddComponent<Shape>();
    windows.color = Color::FromBytes(40, 56, 78);
    windows.offset = Vec3(0.0f, 2.45f, 0.0f);
    // Slightly larger than the body, so the band stands 0.02 proud of its sides instead of sharing
    // their plane. The bumper does the same by 0.03.
    windows.size = Vec3(2.64f, 0.9f, 11.04f);
    Shape& bumper = bus.AddComponent<Shape>();
    bumper.color = Color::FromBytes(70, 70, 76);
    bumper.offset = Vec3(0.0f, 0.65f, 0.0f);
    bumper.size = Vec3(2.66f, 0.35f, 11.1f);
    for (float side : {-1.0f, 1.0f}) {
        for (float along : {-3.6f, 3.4f}) {
            SceneObject& wheel = AddShape(world, "Wheel", ShapeKind::Cylinder, Vec3(side * 1.2f, 0.5f, along),
                                          Vec3(1.0f, 0.3f, 1.0f), Color::FromBytes(30, 30, 34), &bus);
            // Turns the cylinder's axis from Y to X, the axle. The 0.3 scale then becomes the
            // tyre's width, and the diameter of 1 at height 0.5 touches the ground.
            wheel.GetTransform().SetLocalRotation(engine::math::Euler(Vec3(0.0f, 0.0f, 90.0f)));
        }
    }
    AddShape(world, "LeftMarker", ShapeKind::Box, Vec3(-5.2f, 0.9f, 9.0f), Vec3(1.2f, 1.8f, 1.2f),
             kLeftMarker);
    AddShape(world, "RightMarker", ShapeKind::Sphere, Vec3(2.8f, 0.9f, 9.0f), Vec3(1.6f), kRightMarker);

    // A bus shelter with a see-through back wall, and someone waiting.
    AddShape(world, "ShelterRoof", ShapeKind::Box, Vec3(6.5f, 2.6f, 22.0f), Vec3(1.8f, 0.12f, 4.0f),
             Color::FromBytes(60, 70, 80));
    AddShape(world, "ShelterGlass", ShapeKind::Box, Vec3(7.3f, 1.35f, 22.0f), Vec3(0.08f, 2.4f, 3.8f),
             Color{0.6f, 0.8f, 0.9f, 0.35f});
    AddShape(world, "Passenger", ShapeKind::Capsule, Vec3(6.0f, 0.96f, 21.0f), Vec3(1.0f, 1.6f, 1.0f),
             Color::FromBytes(60, 90, 170));

    CameraPose pose;
    pose.focus = Vec3(-2.0f, 1.5f, 12.0f);
    pose.position = Vec3(1.0f, 6.0f, -3.0f);
    // Aims 4 units beyond the focus, at z = 16, so `focus` is not the exact centre of the view.
    pose.rotation = engine::math::LookRotation(pose.focus + Vec3(0.0f, 0.0f, 4.0f) - pose.position);
    return pose;
}

CameraPose BuildTown(engine::World& world, int shapes) {
    AddShape(world, "Ground", ShapeKind::Plane, Vec3(0.0f), Vec3(1000.0f, 1.0f, 1000.0f),
             Color::FromBytes(126, 170, 96));
    // A block costs four shapes: walls, roof, trunk and crown. For 1000 shapes the side is 15,
    // which makes 901 with the ground; for 400 it is 10, which makes 401.
    const int blocks = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(shapes) / 4.0f)));
    int made = 1;
    for (int x = 0; x < blocks && made < shapes; ++x) {
        for (int z = 0; z < blocks && made < shapes; ++z) {
            // Integer halving centres an odd grid exactly; a side of 10 runs from -80 to 64.
            const Vec3 at((x - blocks / 2) * 16.0f, 0.0f, (z - blocks / 2) * 16.0f);
            const float h = 4.0f + static_cast<float>((x * 13 + z * 7) % 9);
            AddHouse(world, at, Vec3(8.0f, h, 8.0f), Color::FromBytes(220, 210, 190),
                     Color::FromBytes(120, 80, 70));
            AddTree(world, at + Vec3(6.5f, 0.0f, 6.5f), 5.0f);
            made += 4;
        }
    }
    CameraPose pose;
    pose.focus = Vec3(0.0f, 0.0f, 0.0f);
    pose.position = Vec3(0.0f, 30.0f, -60.0f);
    pose.rotation = engine::math::LookRotation(pose.focus - pose.position);
    return pose;
}

} // namespace rendertest
