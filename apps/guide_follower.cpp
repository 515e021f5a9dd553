#include "apps/guide_follower.h"

#include "apps/replay_file.h"
#include "apps/replay_recorder.h"
#include "apps/scene_query.h"
#include "engine/input/input.h"
#include "engine/media/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_events.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_controls.h"
#include "play/DrivingHud.h"
#include "play/RouteGuidance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace busgame {

namespace {

using engine::Vec2;

// How it drives: a steady town speed, bends taken at a sideways pull a coach's passengers bear,
// slowing and stopping gently, backing slowly.
constexpr float kCruiseKmh = 32.0f;
constexpr float kCornerPull = 1.2f; // m/s² sideways
constexpr float kSlowing = 1.5f;    // m/s²
constexpr float kBackingKmh = 5.0f;
constexpr float kLostKmh = 8.0f; // with no chevron to see, feeling its way by the arrow
// Pure pursuit from the rear axle, as a coach's driver steers: a point this far along the line.
constexpr float kLookBase = 4.0f;
constexpr float kLookPerMps = 0.4f;
constexpr float kLookMin = 5.0f;
constexpr float kLookMax = 10.0f;
constexpr float kBackLook = 5.0f;
// The line's end seen nearer than this is where it ends (the guidance paints 80 m ahead).
constexpr float kEndSeenMetres = 60.0f;
// Chevrons seen, and since driven over, are remembered this far behind the rear axle.
constexpr float kRememberBehind = 15.0f;
// A chevron this far from the last one remembered starts a new line (the way was planned again).
constexpr float kNewLineGap = 8.0f;
// Standing this long with the controls answering is being stuck: a player presses "Back on the
// road", at most a few times a level and not twice in a row.
constexpr double kStuckSeconds = 6.0;
constexpr double kPressAgainSeconds = 12.0;
constexpr int kMostPresses = 3;
constexpr float kStandingKmh = 0.5f;
// Close enough into the bay: the readout's metres still to go.
constexpr float kInBayMetres = 0.3f;

float SignedDegrees(Vec2 from, Vec2 to) {
    return engine::TurnDegrees(from, to);
}

Vec2 Flat(engine::Vec3 v) {
    const Vec2 g{v.x, v.z};
    return glm::dot(g, g) > 1e-10f ? glm::normalize(g) : Vec2(0.0f, 1.0f);
}

// The point `distance` from `from` along `line`, searched from the line's point nearest `from`;
// past its end, on along its last leg.
Vec2 Carrot(const std::vector<Vec2>& line, Vec2 from, float distance) {
    std::size_t nearest = 0;
    float best = 1e9f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const float d = glm::distance(line[i], from);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    for (std::size_t i = nearest; i < line.size(); ++i) {
        if (glm::distance(line[i], from) >= distance) {
            return line[i];
        }
    }
    if (line.size() >= 2) {
        const Vec2 d = line.back() - line[line.size() - 2];
        if (glm::dot(d, d) > 1e-6f) {
            return line.back() + glm::normalize(d) * distance;
        }
    }
    return line.back();
}

// The front wheels' share of full lock that pure pursuit asks for, towards `target` from `rear`.
float PursuitSteering(Vec2 rear, Vec2 facing, Vec2 target, const engine::CarController& car) {
    const Vec2 toTarget = target - rear;
    const float reach = std::max(glm::length(toTarget), 1.0f);
    const float alpha = glm::radians(SignedDegrees(facing, toTarget));
    const float wheel = std::atan(2.0f * std::max(car.wheelbase, 0.1f) * std::sin(alpha) / reach);
    return std::clamp(glm::degrees(wheel) / std::max(car.maxSteerAngle, 1.0f), -1.0f, 1.0f);
}

} // namespace

GuideSight LookAtScreen(engine::World& world, GuideScreen& screen) {
    GuideSight sight;
    if (!screen.guidance) {
        screen.guidance = dynamic_cast<RouteGuidance*>(FindComponentByType(world, RouteGuidance::kTypeName));
    }
    if (!screen.hud) {
        screen.hud = dynamic_cast<DrivingHud*>(FindComponentByType(world, DrivingHud::kTypeName));
    }
    if (!screen.backOnRoad) {
        screen.backOnRoad = FindButtonBoundTo(world, "BackOnTheRoad");
    }
    if (RouteGuidance* guidance = screen.guidance.Get()) {
        for (const RouteGuidance::Mark& mark : guidance->DrawnMarks()) {
            sight.marks.push_back({mark.at.x, mark.at.z});
            sight.pointings.push_back(Flat(mark.pointing));
        }
    }
    if (DrivingHud* hud = screen.hud.Get()) {
        if (hud->goalText) {
            sight.banner = hud->goalText->text;
        }
        if (hud->goalPointer) {
            sight.pointerDegrees = hud->goalPointer->angle;
        }
        if (hud->speedText) {
            sight.speedKmh = std::strtof(hud->speedText->text.c_str(), nullptr);
        }
        if (hud->alignment && hud->alignment->ActiveInHierarchy() && hud->alignmentText) {
            sight.alignMetres = std::strtof(hud->alignmentText->text.c_str(), nullptr);
        }
    }
    if (const engine::Camera* camera = engine::Camera::Drawn(world)) {
        sight.cameraForward = Flat(camera->Owner().GetTransform().Forward());
    }
    if (engine::Button* back = screen.backOnRoad.Get();
        back && back->interactable && back->IsActiveAndEnabled() && back->Owner().ActiveInHierarchy()) {
        engine::Rect rect;
        if (back->GetScreenRect(rect)) {
            sight.backOnRoadShown = true;
            sight.backOnRoadAt = {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
        }
    }
    return sight;
}

float GuideFollower::StickFor(float share) {
    if (std::fabs(share) < 1e-4f) {
        return 0.0f;
    }
    const float zone = engine::DrivingControls::kPadDeadZone;
    return std::copysign(std::min(zone + std::fabs(share) * (1.0f - zone), 1.0f), share);
}

double GuideFollower::StandingSeconds() const {
    return m_standingSince < 0.0 ? 0.0 : m_world.Clock().Time() - m_standingSince;
}

std::vector<Vec2> GuideFollower::Line(const GuideSight& sight, Vec2 rear) {
    std::vector<Vec2> line;
    if (!sight.marks.empty()) {
        // What it remembers behind the first chevron it sees, unless that is a new line altogether.
        const Vec2 first = sight.marks.front();
        for (const Vec2& p : m_remembered) {
            const bool seenAgain = std::any_of(sight.marks.begin(), sight.marks.end(),
                                               [&](const Vec2& m) { return glm::distance(m, p) < 1.0f; });
            if (!seenAgain && glm::dot(p - first, sight.pointings.front()) < 0.0f) {
                line.push_back(p);
            }
        }
        if (!line.empty() && glm::distance(line.back(), first) > kNewLineGap) {
            line.clear();
        }
        line.insert(line.end(), sight.marks.begin(), sight.marks.end());
    } else {
        line = m_remembered;
    }
    // Remembered for the next frame: all but what lies far behind.
    m_remembered.clear();
    const Vec2 facing = sight.pointings.empty() ? Vec2(0.0f, 1.0f) : sight.pointings.front();
    for (const Vec2& p : line) {
        if (glm::dot(p - rear, facing) > -kRememberBehind) {
            m_remembered.push_back(p);
        }
    }
    return line;
}

GuideFollower::Hands GuideFollower::Forward(const GuideSight& sight, const engine::CarController& car) {
    Hands hands;
    const engine::Transform& t = car.GetTransform();
    const Vec2 position{t.Position().x, t.Position().z};
    const Vec2 facing = Flat(t.Forward());
    const Vec2 rear = position + facing * (car.wheelbaseOffset - 0.5f * car.wheelbase);
    const float speed = sight.speedKmh / 3.6f;
    const std::vector<Vec2> line = Line(sight, rear);
    float target = kCruiseKmh / 3.6f;
    if (line.size() < 2) {
        // Nothing painted to follow: towards the HUD's arrow, slowly.
        m_doing = "feeling its way by the arrow";
        hands.steering = std::clamp(sight.pointerDegrees / 45.0f, -1.0f, 1.0f);
        target = kLostKmh / 3.6f;
    } else {
        m_doing = "following the line";
        const float look = std::clamp(kLookBase + kLookPerMps * speed, kLookMin, kLookMax);
        hands.steering = PursuitSteering(rear, facing, Carrot(line, rear, look), car);
        // Slow for the bends ahead, and to a stop where the line ends in view.
        std::size_t nearest = 0;
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (glm::distance(line[i], rear) < glm::distance(line[nearest], rear)) {
                nearest = i;
            }
        }
        float along = 0.0f;
        for (std::size_t i = nearest + 1; i + 1 < line.size(); ++i) {
            along += glm::distance(line[i - 1], line[i]);
            const Vec2 in = line[i] - line[i - 1];
            const Vec2 out = line[i + 1] - line[i];
            const float turn = glm::radians(std::fabs(SignedDegrees(in, out)));
            if (turn > 1e-3f) {
                const float radius = 0.5f * (glm::length(in) + glm::length(out)) / turn;
                const float corner = std::sqrt(kCornerPull * radius);
                target = std::min(target, std::sqrt(corner * corner + 2.0f * kSlowing * along));
            }
        }
        along += glm::distance(line[line.size() - 2], line.back());
        const bool againstUs = !sight.pointings.empty() && glm::dot(sight.pointings.front(), facing) < -0.3f;
        if (againstUs) {
            target = 0.0f; // the chevrons now lead back: stop here to reverse
        } else if (along < kEndSeenMetres && !sight.marks.empty()) {
            // The line ends: the coach's origin stops there (its rear axle is behind it).
            const float toEnd = along - glm::distance(rear, position);
            target = std::min(target, std::sqrt(2.0f * kSlowing * std::max(toEnd - 0.5f, 0.0f)));
        }
    }
    const float error = target - speed;
    if (target <= 0.0f && speed < kStandingKmh / 3.6f) {
        hands.throttle = 0.0f; // the engine holds it; a pedal pressed now would back it up
    } else if (error >= 0.0f) {
        hands.throttle = std::clamp(error * 0.5f, 0.0f, 1.0f);
    } else if (error < -0.5f) {
        hands.throttle = -std::clamp(-error * 0.4f, 0.0f, 1.0f);
    }
    return hands;
}

GuideFollower::Hands GuideFollower::Backward(const GuideSight& sight, const engine::CarController& car) {
    Hands hands;
    m_doing = "reversing into the bay";
    const engine::Transform& t = car.GetTransform();
    const Vec2 position{t.Position().x, t.Position().z};
    const Vec2 facing = Flat(t.Forward());
    const Vec2 rear = position + facing * (car.wheelbaseOffset - 0.5f * car.wheelbase);
    std::vector<Vec2> line{rear};
    line.insert(line.end(), sight.marks.begin(), sight.marks.end());
    // Backwards the rear axle leads: turning the wheels right swings it to the right.
    hands.steering = -PursuitSteering(rear, -facing, Carrot(line, rear, kBackLook), car);
    const float speed = sight.speedKmh / 3.6f;
    float target = kBackingKmh / 3.6f;
    if (sight.alignMetres && *sight.alignMetres < kInBayMetres) {
        target = 0.0f;
    }
    const float error = target - speed;
    if (target <= 0.0f) {
        hands.throttle = speed > kStandingKmh / 3.6f ? 0.6f : 0.0f; // the right pedal brakes a coach backing
    } else if (error >= 0.0f) {
        hands.throttle = -std::clamp(0.2f + error * 0.5f, 0.0f, 1.0f);
    } else if (error < -0.3f) {
        hands.throttle = std::clamp(-error * 0.4f, 0.0f, 1.0f);
    }
    return hands;
}

void GuideFollower::Work(const Hands& hands) {
    engine::ScriptedInput& pad = m_world.Get<engine::Input>().Script();
    const float stick = StickFor(hands.steering);
    const float right = hands.throttle > 0.0f ? StickFor(hands.throttle) : 0.0f;
    const float left = hands.throttle < 0.0f ? StickFor(-hands.throttle) : 0.0f;
    if (stick != m_stick) {
        pad.SetPadAxis(engine::PadAxis::LeftX, stick);
        m_stick = stick;
    }
    if (right != m_right) {
        pad.SetPadAxis(engine::PadAxis::TriggerRight, right);
        m_right = right;
    }
    if (left != m_left) {
        pad.SetPadAxis(engine::PadAxis::TriggerLeft, left);
        m_left = left;
    }
}

void GuideFollower::BeforeFrame(engine::CarController& car) {
    const GuideSight sight = LookAtScreen(m_world, m_screen);
    if (!car.IsObeyingInput()) {
        m_standingSince = -1.0;
        m_reversing = false;
        m_remembered.clear();
        Work({});
        return;
    }
    const bool toReverse = sight.banner.find("everse") != std::string::npos;
    if (!toReverse) {
        m_reversing = false;
    } else if (sight.speedKmh < kStandingKmh) {
        m_reversing = true;
    }
    Work(m_reversing ? Backward(sight, car) : Forward(sight, car));

    const double now = m_world.Clock().Time();
    if (sight.speedKmh >= kStandingKmh) {
        m_standingSince = -1.0;
    } else if (m_standingSince < 0.0) {
        m_standingSince = now;
    }
    if (StandingSeconds() > kStuckSeconds && sight.backOnRoadShown &&
        now - m_lastPress > kPressAgainSeconds && m_backPresses < kMostPresses) {
        if (m_world.Get<engine::UiEvents>().ClickAt(sight.backOnRoadAt) ==
            engine::UiEvents::ClickResult::Clicked) {
            if (auto* recorder = m_world.Find<ReplayRecorder>()) {
                recorder->RecordAction({"click-at", ExactNumber(static_cast<double>(sight.backOnRoadAt.x)),
                                        ExactNumber(static_cast<double>(sight.backOnRoadAt.y))});
            }
            ++m_backPresses;
            m_lastPress = now;
            m_standingSince = -1.0;
            m_remembered.clear();
        }
    }
}

} // namespace busgame
