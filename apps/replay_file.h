#pragma once
// The replay file: everything a game session was given from its start, so that the session can be
// played again and end in the same state to the bit. A text file, one item a line:
//
//   busgame-replay 1                     the format and its version (kReplayFormatVersion)
//   program 0.1.0                        the busgame that recorded it
//   build current                        data/builds/<build>.json
//   data 5c0e3f1a9b2d4e67                the data folder's fingerprint (DataFingerprint)
//   seed 7                               the game's random numbers
//   level 2                              the level run's "LevelSelected" (0-based) and "CarNo"
//   bus 1
//   start-frame 312                      the frame the level run began; the frames before lead there
//   store 2                              the progress when the session began: N entries follow
//   int TotalCoins 505
//   string NotificationTime "2026-03-01T09:30:00.0000000+01:00"
//   frames                               the body, in the order things happened:
//   d 0.016712                             the real duration of the frames that follow, seconds
//   s 1280 720                             the screen's size in pixels from the next frame
//   e pointer-down 0 640 360               an input event of the next frame, before any filter;
//   e touch-down 1 640 360 mouse           a touch the mouse made says so
//   a click-at 960 540                     an action taken before the next frame (a playtest
//                                          command, or the autopilot's "autopilot" and
//                                          "autopilot-route")
//   c 17725300000000000 60                 a reading of the local clock (ticks, offset minutes)
//   f 120                                  120 frames (the items above belong to the first)
//   i 1 -0.5 0 0 0                         the driving input after the frame just run
//   end 2000 0123456789abcdef            frames in all, and the state hash they ended in
//   check 89abcdef01234567               FNV-1a of every byte before this line
//
// Words with spaces, quotes or bytes a terminal would obey are quoted ("Main Camera", with \", \\,
// \n, \t, \r and \xHH inside: QuoteWord, text_tokens.h).
// Numbers are written so that they read back to the same bits. A file that does not read whole
// is refused: nothing of it is played.

#include "apps/text_tokens.h"
#include "engine/input/input_source.h"
#include "engine/platform/local_time.h"
#include "engine/store/progress_store.h"
#include "engine/vehicle/car_controller.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace busgame {

inline constexpr int kReplayFormatVersion = 1;
inline constexpr std::string_view kReplayMagic = "busgame-replay";

// What one replay holds at most: a session of some hours. The reader refuses a file past any of
// these before it holds any of it (a count of 10^12 frames would play for ever, and a file of
// "f 1" lines takes some 40 times its size in memory once read); the recorder stops keeping a
// session that passes them, so that it never writes a replay the reader refuses.
struct ReplayLimits {
    std::int64_t frames = 1'296'000; // six hours at 60 frames a second
    // Lines of the file: a session writes a line or two a frame only while its input changes.
    std::size_t lines = 1'000'000;
    std::uintmax_t bytes = std::uintmax_t{64} * 1024 * 1024;
};
inline constexpr ReplayLimits kReplayLimits{};

struct ReplayHeader {
    std::string program;                      // the busgame version that recorded it
    std::string build;                        // the build played ("current", "classic")
    std::string data;                         // DataFingerprint of the data folder played on
    std::uint32_t seed = 0;                   // of the game's random numbers
    int level = 0;                            // "LevelSelected" of the level run, 0-based
    int bus = 0;                              // "CarNo" of the level run
    std::int64_t startFrame = 0;              // frame count when the level run began
    std::vector<engine::ProgressEntry> store; // the progress when the session began
};

// One line of the body.
struct ReplayItem {
    enum class Kind { Duration, Screen, Event, Action, Clock, Driving, Frames };
    Kind kind = Kind::Frames;
    int line = 0;                   // 1-based, in the file
    double seconds = 0.0;           // Duration
    int width = 0;                  // Screen
    int height = 0;                 // Screen
    engine::InputEvent event;       // Event
    std::vector<std::string> words; // Action: the command and its arguments
    engine::LocalMoment moment;     // Clock
    engine::DrivingInput driving;   // Driving
    std::int64_t frames = 0;        // Frames
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayItem> items;
    std::int64_t frames = 0; // in all, as the end line says (the Frames items add up to it)
    std::string endHash;     // the state hash the recording ended in
};

// The body's lines, as the recorder writes them.
std::string FormatDuration(double seconds);
std::string FormatScreen(int width, int height);
// "" for an event that carries nothing the game reads (a key the game does not know).
std::string FormatEvent(const engine::InputEvent& event);
std::string FormatAction(const std::vector<std::string>& words);
std::string FormatClock(const engine::LocalMoment& moment);
std::string FormatDriving(const engine::DrivingInput& input);
std::string FormatFrames(std::int64_t frames);
// Equal to the bit, as the driving lines are compared.
bool SameDrivingInput(const engine::DrivingInput& a, const engine::DrivingInput& b);

// A float or a double as the shortest text that reads back to the same bits.
std::string ExactNumber(double value);
std::string ExactNumber(float value);

// The whole file: the header, `body` (lines as the Format functions give them), the end and the
// check lines.
std::string WriteReplay(const ReplayHeader& header, const std::vector<std::string>& body, std::int64_t frames,
                        std::string_view endHash);

// Reads a whole file. False with the reason in `error`: "FILE: what is wrong" for the file as a
// whole (not a replay, another format version, damaged, past kReplayLimits), "FILE:LINE: what is
// wrong" for a line.
bool ParseReplay(const std::string& file, std::string_view text, Replay& out, std::string& error);
bool ReadReplay(const std::filesystem::path& file, Replay& out, std::string& error);

// 64-bit FNV-1a: small, and the same on every machine.
std::uint64_t Fnv1a64(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull);
std::string Hex64(std::uint64_t value);

// Every file of the data folder but its playtests, by relative path and content: two folders that
// the game reads alike print alike. 16 hex digits; "" when the folder cannot be read.
std::string DataFingerprint(const std::filesystem::path& dataDir);

} // namespace busgame
