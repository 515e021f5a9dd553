/*
 * Converts between text, calendar fields and moments held as UTC ticks plus an offset in minutes.
 * Parsing moves one index through the text with small readers, checks the field ranges and then
 * builds the moment through MakeLocalMoment; formatting splits the wall ticks back into fields.
 * Both public parsers share ParseAsWritten and differ only in the offset the result carries. The
 * system clock takes its instant and its offset from a single reading.
 */
#include "engine/platform/local_time.h"

#include <spdlog/fmt/fmt.h>

#include <cctype>
#include <ctime>

namespace engine {

namespace {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::sys_days;

// Reads exactly `count` digits. `at` moves only on success, while `value` may hold a partial
// number after a failure.
bool ReadDigits(std::string_view text, std::size_t& at, std::size_t count, int& value) {
    if (at + count > text.size()) {
        return false;
    }
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char c = text[at + i];
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    at += count;
    return true;
}

// A mismatch leaves `at` where it was, so this serves for optional parts such as the fraction and
// the Z as well as for required separators.
bool Expect(std::string_view text, std::size_t& at, char c) {
    if (at < text.size() && text[at] == c) {
        ++at;
        return true;
    }
    return false;
}

std::optional<LocalMoment> Fail(std::string* error, std::string_view text, const char* what) {
    if (error) {
        *error = fmt::format(
            "\"{}\" is not a date and time of the form 2026-03-01T09:30:00.1234567+01:00: {}", text, what);
    }
    return std::nullopt;
}

} // namespace

// Adds the fields up as wall time, then subtracts the offset to get UTC: 09:30 at offset 60 is
// stored as 08:30 UTC.
LocalMoment MakeLocalMoment(int year, int month, int day, int hour, int minute, int second, int offsetMinutes,
                            std::int64_t fractionTicks) {
    std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                    std::chrono::day(static_cast<unsigned>(day))};
    Ticks wall = std::chrono::duration_cast<Ticks>(sys_days(ymd).time_since_epoch()) +
                 std::chrono::hours(hour) + std::chrono::minutes(minute) + std::chrono::seconds(second) +
                 Ticks(fractionTicks);
    return LocalMoment{wall - std::chrono::minutes(offsetMinutes), offsetMinutes};
}

std::string FormatRoundTrip(const LocalMoment& moment) {
    Ticks wall = moment.WallTicks();
    // Rounds down, not toward zero, so moments before 1970 work: a wall time of -1 tick gives day
    // -1 and a time of day of 863,999,999,999 ticks, written as 1969-12-31T23:59:59.9999999.
    days day = floor<days>(wall);
    std::chrono::year_month_day ymd{sys_days(day)};
    Ticks tod = wall - day;
    auto hours = floor<std::chrono::hours>(tod);
    auto minutes = floor<std::chrono::minutes>(tod - hours);
    auto seconds = floor<std::chrono::seconds>(tod - hours - minutes);
    Ticks fraction = tod - hours - minutes - seconds;
    int offset = moment.offsetMinutes;
    char sign = offset < 0 ? '-' : '+';
    // The sign is written separately, so the division works on a positive number: -90 becomes "-",
    // 01 and 30.
    int absOffset = offset < 0 ? -offset : offset;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}{}{:02}:{:02}", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), hours.count(),
                       minutes.count(), seconds.count(), fraction.count(), sign, absOffset / 60,
                       absOffset % 60);
}

namespace {
// Reads the text; the moment comes back with the offset written in it (or `localOffsetMinutes`
// when it names none).
std::optional<LocalMoment> ParseAsWritten(std::string_view text, int localOffsetMinutes, std::string* error) {
    std::size_t at = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, at, 4, year) || !Expect(text, at, '-') || !ReadDigits(text, at, 2, month) ||
        !Expect(text, at, '-') || !ReadDigits(text, at, 2, day)) {
        return Fail(error, text, "the date is not YYYY-MM-DD");
    }
    if (!Expect(text, at, 'T')) {
        return Fail(error, text, "no T between the date and the time");
    }
    if (!ReadDigits(text, at, 2, hour) || !Expect(text, at, ':') || !ReadDigits(text, at, 2, minute) ||
        !Expect(text, at, ':') || !ReadDigits(text, at, 2, second)) {
        return Fail(error, text, "the time is not hh:mm:ss");
    }
    std::int64_t fraction = 0;
    if (Expect(text, at, '.')) {
        int digits = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && digits < 7) {
            fraction = fraction * 10 + (text[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0) {
            return Fail(error, text, "no digits after the decimal point");
        }
        // Scales a short fraction up to ticks: ".25" reads as 25 with two digits, and five more
        // factors of ten make 2,500,000 ticks, a quarter of a second.
        for (int i = digits; i < 7; ++i) {
            fraction *= 10;
        }
        // An eighth digit is finer than a tick and is refused, not rounded.
        if (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            return Fail(error, text, "more than seven fraction digits");
        }
    }
    std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                    std::chrono::day(static_cast<unsigned>(day))};
    // MakeLocalMoment does not check its fields, so this has to come first. ok() knows month
    // lengths and leap years, so 2026-02-29 is refused; so is a leap second written as 60.
    if (!ymd.ok() || hour > 23 || minute > 59 || second > 59) {
        return Fail(error, text, "a field is out of range");
    }
    // Holds when the text names no offset; a Z or a signed offset replaces it.
    int offset = localOffsetMinutes;
    if (Expect(text, at, 'Z')) {
        offset = 0;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int sign = text[at] == '-' ? -1 : 1;
        ++at;
        int oh = 0, om = 0;
        if (!ReadDigits(text, at, 2, oh) || !Expect(text, at, ':') || !ReadDigits(text, at, 2, om) ||
            oh > 14 || om > 59) {
            return Fail(error, text, "the offset is not +hh:mm or -hh:mm");
        }
        // The sign covers hours and minutes alike: "-05:30" gives -330.
        offset = sign * (oh * 60 + om);
    }
    if (at != text.size()) {
        return Fail(error, text, "unexpected text at the end");
    }
    return MakeLocalMoment(year, month, day, hour, minute, second, offset, fraction);
}
} // namespace

std::optional<LocalMoment> ParseRoundTrip(std::string_view text, int localOffsetMinutes, std::string* error) {
    auto moment = ParseAsWritten(text, localOffsetMinutes, error);
    if (!moment) {
        return std::nullopt;
    }
    // Only the offset changes. "09:30+01:00" read on a device at +120 is still 08:30 UTC, but its
    // wall time becomes 10:30.
    return moment->WithOffset(localOffsetMinutes);
}

std::optional<LocalMoment> ParseRoundTripAsWritten(std::string_view text, std::string* error) {
    return ParseAsWritten(text, 0, error);
}

LocalMoment SystemLocalClock::Now() const {
    auto now = std::chrono::system_clock::now();
    // Whole seconds serve only to look up the offset in force at this instant; the moment itself
    // is built from `now`, which keeps the fraction.
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    tzset(); // a changed TZ counts from the next call on
    localtime_r(&seconds, &local);
    Ticks sinceEpoch = std::chrono::duration_cast<Ticks>(now.time_since_epoch());
    // tm_gmtoff is in seconds east of UTC and includes daylight saving time, so 7200 gives +120.
    return LocalMoment{sinceEpoch, static_cast<int>(local.tm_gmtoff / 60)};
}

} // namespace engine
