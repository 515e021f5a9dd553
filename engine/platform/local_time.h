#pragma once
// Local date and time. A moment is a UTC time point with 100-nanosecond ticks and the local
// offset from UTC that was in force for it; the date and time on the wall are UTC + offset.
//
// The LocalClock service tells the present moment: SystemLocalClock reads the system clock and
// time zone; FakeLocalClock is set and advanced by hand in tests.
//
// FormatRoundTrip writes a moment as "2026-03-01T09:30:00.1234567+01:00": the wall date and time
// with exactly seven fraction digits and the offset. ParseRoundTrip reads that form, also with
// "Z" for UTC or with no offset (then the text is taken as wall time at `localOffsetMinutes`), and
// yields the moment at `localOffsetMinutes`: a text written under another offset names the same
// instant, shown on this device's clock.

#include "engine/scene/service.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// 100-nanosecond ticks, the unit of the stored moments.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

struct LocalMoment {
    Ticks sinceEpochUtc{0}; // since 1970-01-01T00:00:00Z
    int offsetMinutes = 0;  // local time minus UTC, e.g. +60 for UTC+01:00

    // The same instant with a new offset.
    LocalMoment WithOffset(int minutes) const { return {sinceEpochUtc, minutes}; }
    // The wall-clock reading, as ticks since 1970-01-01T00:00:00 on the local calendar.
    Ticks WallTicks() const { return sinceEpochUtc + std::chrono::minutes(offsetMinutes); }

    LocalMoment operator+(Ticks span) const { return {sinceEpochUtc + span, offsetMinutes}; }
    LocalMoment operator-(Ticks span) const { return {sinceEpochUtc - span, offsetMinutes}; }
    // The time between two instants, whatever their offsets.
    Ticks operator-(const LocalMoment& other) const { return sinceEpochUtc - other.sinceEpochUtc; }
    bool operator==(const LocalMoment&) const = default;
};

// A moment from a wall date and time at an offset; the fields are not range-checked.
LocalMoment MakeLocalMoment(int year, int month, int day, int hour, int minute, int second, int offsetMinutes,
                            std::int64_t fractionTicks = 0);

std::string FormatRoundTrip(const LocalMoment& moment);
// Nothing (and `error` filled, when given) for a text not in the form above.
std::optional<LocalMoment> ParseRoundTrip(std::string_view text, int localOffsetMinutes,
                                          std::string* error = nullptr);
// The same, keeping the offset written in the text (UTC for "Z" or none).
std::optional<LocalMoment> ParseRoundTripAsWritten(std::string_view text, std::string* error = nullptr);

class LocalClock : public Service {
public:
    virtual LocalMoment Now() const = 0;
};

// The system clock and the time zone of the process (TZ), read afresh on every call.
class SystemLocalClock final : public LocalClock {
public:
    LocalMoment Now() const override;
};

// A clock that stands still until a test sets or advances it.
class FakeLocalClock final : public LocalClock {
public:
    FakeLocalClock() = default;
    explicit FakeLocalClock(LocalMoment now) : m_now(now) {}

    LocalMoment Now() const override { return m_now; }
    void Set(LocalMoment now) { m_now = now; }
    void Advance(Ticks span) { m_now.sinceEpochUtc += span; }
    // Moves the device to another time zone: same instant, other wall time.
    void SetOffset(int offsetMinutes) { m_now.offsetMinutes = offsetMinutes; }

private:
    LocalMoment m_now = MakeLocalMoment(2026, 1, 1, 12, 0, 0, 0);
};

} // namespace engine
