/*
 * Pins down the text form of a local moment, the rules for reading it back, and the two clocks.
 * FormatRoundTrip() writes wall time with its offset, and ParseRoundTrip() turns such a text into
 * the same instant at the offset the caller passes in. The fake clock moves only when told to. The
 * system clock test changes TZ for the whole process and therefore has to put it back before it
 * ends.
 */
#include "engine/platform/local_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using engine::LocalMoment;
using engine::MakeLocalMoment;
using engine::Ticks;

TEST(LocalTime, FormatsWallTimeWithSevenFractionDigitsAndTheOffset) {
    struct Row {
        LocalMoment moment;
        const char* text;
    };
    // After the date and time come the offset in minutes and the fraction in units of 100 ns. So
    // -330 is written as -05:30, and a fraction left out gives seven zeros.
    const Row rows[] = {
        {MakeLocalMoment(2026, 3, 1, 9, 30, 0, 60, 1234567), "2026-03-01T09:30:00.1234567+01:00"},
        {MakeLocalMoment(2026, 12, 31, 23, 59, 59, 0, 9999999), "2026-12-31T23:59:59.9999999+00:00"},
        {MakeLocalMoment(2024, 2, 29, 0, 0, 0, -330), "2024-02-29T00:00:00.0000000-05:30"},
        {MakeLocalMoment(1970, 1, 1, 0, 0, 0, 0), "1970-01-01T00:00:00.0000000+00:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(engine::FormatRoundTrip(row.moment), row.text);
        // Reading with the row's own offset leaves nothing to convert, so the result can be
        // compared with the moment as a whole.
        auto back = engine::ParseRoundTrip(row.text, row.moment.offsetMinutes);
        ASSERT_TRUE(back.has_value()) << row.text;
        EXPECT_EQ(*back, row.moment) << "the whole 100-ns precision survives";
    }
}

TEST(LocalTime, ReadingConvertsToThisDevicesOffset) {
    // Written at +05:00, read on a device at +01:00: the same instant, four hours earlier on the wall.
    auto read = engine::ParseRoundTrip("2026-06-01T12:00:00.0000000+05:00", 60);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->offsetMinutes, 60);
    EXPECT_EQ(engine::FormatRoundTrip(*read), "2026-06-01T08:00:00.0000000+01:00");
    LocalMoment oneHourLater = MakeLocalMoment(2026, 6, 1, 9, 0, 0, 60);
    EXPECT_EQ(oneHourLater - *read, std::chrono::hours(1)) << "elapsed time is true across offsets";

    // Z stands for UTC, so 12:00 becomes 14:00 at +02:00. A short fraction is accepted and written
    // back padded to seven digits.
    auto utc = engine::ParseRoundTrip("2026-06-01T12:00:00.5Z", 120);
    ASSERT_TRUE(utc.has_value());
    EXPECT_EQ(engine::FormatRoundTrip(*utc), "2026-06-01T14:00:00.5000000+02:00");
    auto local = engine::ParseRoundTrip("2026-06-01T12:00:00", 120);
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(engine::FormatRoundTrip(*local), "2026-06-01T12:00:00.0000000+02:00")
        << "no offset: local time";

    // This variant takes no device offset and keeps the one in the text: -03:00 is -180 minutes.
    auto asWritten = engine::ParseRoundTripAsWritten("2026-06-01T12:00:00.0000000-03:00");
    ASSERT_TRUE(asWritten.has_value());
    EXPECT_EQ(asWritten->offsetMinutes, -180);
}

TEST(LocalTime, TextsNotInTheFormAreRefused) {
    // Each text breaks the form in one way. Among those without a note are the hour 24, a point
    // with no digits after it, an offset without its colon, and a space at the end.
    const char* rows[] = {
        "",
        "yesterday",
        "2026-13-01T00:00:00.0000000+00:00", // month 13
        "2026-02-30T00:00:00.0000000+00:00", // no such day
        "2026-01-01 00:00:00.0000000+00:00", // a space for the T
        "2026-01-01T24:00:00.0000000+00:00",
        "2026-01-01T00:00:00.12345678+00:00", // eight fraction digits
        "2026-01-01T00:00:00.+00:00",
        "2026-01-01T00:00:00.0000000+0100",
        "2026-01-01T00:00:00.0000000+01:00 ",
        "01/02/2026 10:00:00",
    };
    for (const char* text : rows) {
        std::string error;
        EXPECT_FALSE(engine::ParseRoundTrip(text, 0, &error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(LocalTime, FakeClockIsSetAndAdvancedByHand) {
    engine::FakeLocalClock clock(MakeLocalMoment(2026, 1, 1, 8, 0, 0, 60));
    clock.Advance(std::chrono::seconds(28900));
    // 28900 s is 8 h 1 min 40 s, which takes 08:00:00 to 16:01:40.
    EXPECT_EQ(engine::FormatRoundTrip(clock.Now()), "2026-01-01T16:01:40.0000000+01:00");
    clock.SetOffset(300);
    // Only the wall time moves, the instant stays: from +01:00 to +05:00 is four hours, 16:01:40
    // to 20:01:40.
    EXPECT_EQ(engine::FormatRoundTrip(clock.Now()), "2026-01-01T20:01:40.0000000+05:00");
}

TEST(LocalTime, SystemClockReadsTheTimeZone) {
    const char* saved = std::getenv("TZ");
    // Copied, because setenv() may invalidate the pointer that getenv() returned.
    std::string before = saved ? saved : "";
    setenv("TZ", "UTC-03:00", 1); // POSIX form: three hours east of UTC
    engine::SystemLocalClock clock;
    LocalMoment now = clock.Now();
    // EXPECT rather than ASSERT from here on: an early return would leave TZ changed for the tests
    // that follow.
    EXPECT_EQ(now.offsetMinutes, 180);
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // Five seconds cover the gap between the two readings, while an offset wrongly mixed into the
    // instant would be three hours out.
    EXPECT_LT(std::chrono::abs(std::chrono::duration_cast<Ticks>(since) - now.sinceEpochUtc),
              std::chrono::seconds(5));
    // A TZ that was unset has to be removed again, since a set but empty one is not the same
    // thing.
    if (saved) {
        setenv("TZ", before.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    // Makes the C library read the restored value, so later code does not go on with the test's
    // zone.
    tzset();
}

} // namespace
