/*
 * Merges the keyboard, the pad and the added feeds into one input per frame and passes it to a
 * single driver. OnFrameBegin samples the devices, gathers the feeds through Combine, clamps the
 * sums and then picks the receiver: the last attached driver that is active and has a car. The
 * keyboard's steering ramp persists between frames, while the other readings are taken afresh.
 */
#include "engine/vehicle/driving_controls.h"

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/vehicle/player_driver.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// NaN needs its own test: std::clamp would let it through, and one such feed would spoil the
// summed axis.
float ClampAxis(float v, float lo, float hi) {
    return std::isnan(v) ? 0.0f : std::clamp(v, lo, hi);
}

// The travel past the dead zone, rescaled so that the edge of the zone reads 0 and full travel 1:
// no jump where the zone ends.
float PastDeadZone(float value) {
    const float zone = DrivingControls::kPadDeadZone;
    const float size = std::fabs(value);
    if (!(size > zone)) {
        return 0.0f;
    }
    // With a zone of 0.15, a reading of 0.575 gives 0.425 / 0.85 = 0.5, and -0.575 gives -0.5.
    return std::copysign(std::min((size - zone) / (1.0f - zone), 1.0f), value);
}

// The sums stay unclamped here, so the order of feeds does not matter: throttles of 1, 1 and -1
// end at 1, where clamping after each would give 0.
void Combine(DrivingInput& into, const DrivingInput& feed) {
    into.throttle += ClampAxis(feed.throttle, -1.0f, 1.0f);
    into.steering += ClampAxis(feed.steering, -1.0f, 1.0f);
    into.brake = std::max(into.brake, ClampAxis(feed.brake, 0.0f, 1.0f));
    into.handbrake = std::max(into.handbrake, ClampAxis(feed.handbrake, 0.0f, 1.0f));
    into.horn = into.horn || feed.horn;
}

} // namespace

DrivingControls::DrivingControls() = default;
DrivingControls::~DrivingControls() = default;

void DrivingControls::AddFeed(DrivingFeed& feed) {
    if (std::find(m_feeds.begin(), m_feeds.end(), &feed) == m_feeds.end()) {
        m_feeds.push_back(&feed);
    }
}

void DrivingControls::RemoveFeed(DrivingFeed& feed) {
    std::erase(m_feeds, &feed);
}

void DrivingControls::Attach(PlayerDriver& driver) {
    // Detaching first moves a driver attached again to the end of the list, where it counts as the
    // newest.
    Detach(driver);
    m_drivers.emplace_back(driver);
}

void DrivingControls::Detach(PlayerDriver& driver) {
    std::erase_if(m_drivers, [&](const Ref<PlayerDriver>& d) { return !d || d.Get() == &driver; });
}

PlayerDriver* DrivingControls::CurrentDriver() const {
    for (auto it = m_drivers.rbegin(); it != m_drivers.rend(); ++it) {
        PlayerDriver* driver = it->Get();
        if (driver && driver->IsActiveAndEnabled() && driver->Car()) {
            return driver;
        }
    }
    return nullptr;
}

Ref<CarController> DrivingControls::PlayerVehicle() const {
    PlayerDriver* driver = CurrentDriver();
    return Ref<CarController>(driver ? driver->Car() : nullptr);
}

DrivingInput DrivingControls::ReadKeyboard(World& world) {
    const Input& input = world.Get<Input>();
    const auto held = [&](Key a, Key b) { return input.GetKey(a) || input.GetKey(b) ? 1.0f : 0.0f; };
    DrivingInput keys;
    keys.throttle = held(Key::Up, Key::W) - held(Key::Down, Key::S);
    keys.handbrake = input.GetKey(Key::Space) ? 1.0f : 0.0f;
    keys.horn = input.GetKey(Key::H);

    const float target = held(Key::Right, Key::D) - held(Key::Left, Key::A);
    const float step = world.Clock().DeltaTime() / kKeySteerSeconds;
    // A 0.05 s frame moves at most 0.2, so full left to full right takes 0.5 s; the clamp to the
    // remaining gap prevents overshoot.
    m_keySteering += std::clamp(target - m_keySteering, -step, step);
    keys.steering = m_keySteering;
    return keys;
}

DrivingInput DrivingControls::ReadPad(World& world) {
    const Input& input = world.Get<Input>();
    DrivingInput pad;
    pad.throttle = PastDeadZone(input.GetPadAxis(PadAxis::TriggerRight)) -
                   PastDeadZone(input.GetPadAxis(PadAxis::TriggerLeft));
    pad.steering = PastDeadZone(input.GetPadAxis(PadAxis::LeftX));
    pad.handbrake = input.GetPadButton(PadButton::A) ? 1.0f : 0.0f;
    pad.horn = input.GetPadButton(PadButton::LeftStick);
    return pad;
}

void DrivingControls::OnFrameBegin(World& world) {
    Input* input = world.Find<Input>();
    if (!input) {
        return; // nothing to read: a world without input has no player at the controls
    }
    input->SampleFrame(world.Clock().FrameCount());

    DrivingInput combined;
    Combine(combined, ReadKeyboard(world));
    Combine(combined, ReadPad(world));
    // A copy: a feed may remove itself (or another) while it is read.
    const std::vector<DrivingFeed*> feeds = m_feeds;
    for (DrivingFeed* feed : feeds) {
        // Only the address is compared, so a feed removed and destroyed earlier in this loop is
        // never called; one added meanwhile waits for the next frame.
        if (std::find(m_feeds.begin(), m_feeds.end(), feed) != m_feeds.end()) {
            Combine(combined, feed->Read(world));
        }
    }
    combined.throttle = ClampAxis(combined.throttle, -1.0f, 1.0f);
    combined.steering = ClampAxis(combined.steering, -1.0f, 1.0f);
    m_current = combined;

    PlayerDriver* driver = CurrentDriver();
    // Runs also when no driver is left, and then just once, because m_driving is emptied below.
    if (PlayerDriver* previous = m_driving.Get(); previous && previous != driver) {
        previous->Drive(DrivingInput{});
    }
    m_driving = Ref<PlayerDriver>(driver);
    if (driver) {
        driver->Drive(m_current);
    }
}

} // namespace engine
