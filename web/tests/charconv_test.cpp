// The floating-point <charconv> that web/include adds to emscripten's libc++ writes and reads
// what the native build's library does. The expected texts were written by libstdc++ (g++ 12);
// a sweep of four million random values agreed with it when the shim was written.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace {

int passed = 0;
int failed = 0;

void Check(bool ok, const std::string& what) {
    if (ok) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAILED: %s\n", what.c_str());
    }
}

float FloatFromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <class T>
std::string Write(T value) {
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return result.ec == std::errc() ? std::string(text, result.ptr) : "<error>";
}

template <class T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ShortestTextOfFloats() {
    const struct {
        std::uint32_t bits;
        const char* text;
    } rows[] = {
        {0x3dcccccdu, "0.1"},
        {0x3f800000u, "1"},
        {0x434fee14u, "207.93"},       // a level's time left
        {0x38d1b717u, "1e-04"},        // scientific is one character shorter
        {0x391d4952u, "0.00015"},      // fixed is shorter
        {0x38d1b716u, "9.999999e-05"}, // the float just below 1e-4
        {0x4996b438u, "1234567"},
        {0x4d361955u, "190944592"}, // a large whole number: its exact digits, not 190944590
        {0x50000026u, "8589973504"},
        {0x501502f9u, "1e+10"},
        {0x49742400u, "1e+06"},         // "1000000" is two characters longer
        {0x42c80000u, "100"},           // "1e+02" is longer
        {0x3a83126fu, "0.001"},         // as long as "1e-03": fixed wins a tie
        {0x7f7fffffu, "3.4028235e+38"}, // the largest float
        {0x00800000u, "1.1754944e-38"}, // the smallest normal float
        {0x00000001u, "1e-45"},         // the smallest denormal
        {0x80000000u, "-0"},
        {0xc0200000u, "-2.5"},
        {0x3f2aaaabu, "0.6666667"},
        {0x3ca3d70au, "0.02"},     // the physics step
        {0x4b800000u, "16777216"}, // 2^24, where the float spacing becomes 2
    };
    for (const auto& row : rows) {
        const std::string text = Write(FloatFromBits(row.bits));
        Check(text == row.text,
              "float " + std::to_string(row.bits) + ": wrote " + text + ", expected " + row.text);
    }
    Check(Write(std::nanf("")) == "nan" && Write(-INFINITY) == "-inf", "float nan and -inf");
}

void ShortestTextOfDoubles() {
    const struct {
        double value;
        const char* text;
    } rows[] = {
        {0x1.999999999999ap-4, "0.1"},          {0x1.5555555555555p-2, "0.3333333333333333"},
        {0x0.0000000000001p-1022, "5e-324"},    {0x1.fffffffffffffp+1023, "1.7976931348623157e+308"},
        {0x1p-1022, "2.2250738585072014e-308"}, {0x1.52d02c7e14af6p+76, "1e+23"},
        {0x1p+53, "9007199254740992"},          {0x1.b69b4ba630f35p+56, "123456789012345680"},
        {0x1.01f31f46ed246p-13, "0.000123"},    {0x1.a36e2eb1c432dp-15, "5e-05"},
        {-0x1.249ad2594c37dp+332, "-1e+100"},
    };
    for (const auto& row : rows) {
        const std::string text = Write(row.value);
        Check(text == row.text, std::string("double ") + row.text + ": wrote " + text);
    }
}

void TooSmallABufferIsAnError() {
    char text[4];
    const auto result = std::to_chars(text, text + sizeof text, 207.93f);
    Check(result.ec == std::errc::value_too_large && result.ptr == text + sizeof text,
          "to_chars into 4 chars");
}

void ReadingFollowsTheGeneralFormat() {
    const struct {
        const char* text;
        std::errc ec;
        int used;     // characters consumed
        double value; // when ec is success
    } rows[] = {
        {"207.93", std::errc(), 6, 207.93},
        {"-0.5e1", std::errc(), 6, -5.0},
        {".5", std::errc(), 2, 0.5},
        {"5.", std::errc(), 2, 5.0},
        {"1e", std::errc(), 1, 1.0},         // an exponent without digits is not part of the number
        {"1.5e-3x", std::errc(), 6, 1.5e-3}, // stops at the first character that does not fit
        {"0x1p3", std::errc(), 1, 0.0},      // no hexadecimal in the general format
        {"inf", std::errc(), 3, INFINITY},
        {"+1", std::errc::invalid_argument, 0, 0.0}, // no leading '+'
        {" 1", std::errc::invalid_argument, 0, 0.0}, // no leading blanks
        {"", std::errc::invalid_argument, 0, 0.0},
        {"-", std::errc::invalid_argument, 0, 0.0},
        {".", std::errc::invalid_argument, 0, 0.0},
        {"1e400", std::errc::result_out_of_range, 5, 0.0},
    };
    for (const auto& row : rows) {
        double value = 7.0;
        const char* end = row.text + std::strlen(row.text);
        const auto result = std::from_chars(row.text, end, value);
        const bool valueOk = row.ec == std::errc() ? SameBits(value, row.value) : value == 7.0;
        Check(result.ec == row.ec && result.ptr - row.text == row.used && valueOk,
              std::string("from_chars \"") + row.text + "\"");
    }
    // A float reads its own shortest text back exactly, and a denormal is in range.
    float f = 0.0f;
    const char* text = "1e-40";
    Check(std::from_chars(text, text + 5, f).ec == std::errc() && f > 0.0f, "float denormal 1e-40");
    text = "1e39";
    Check(std::from_chars(text, text + 4, f).ec == std::errc::result_out_of_range,
          "float 1e39 is out of range");
    text = "207.93";
    Check(std::from_chars(text, text + 6, f).ec == std::errc() && SameBits(f, FloatFromBits(0x434fee14u)),
          "float 207.93 reads back");
}

} // namespace

int main() {
    ShortestTextOfFloats();
    ShortestTextOfDoubles();
    TooSmallABufferIsAnError();
    ReadingFollowsTheGeneralFormat();
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
