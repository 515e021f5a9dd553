// The save import's reader: any bytes, from a typo to JSON nested a hundred thousand deep, must be
// refused with a short message or read into values of the game's keys, never crash. What it reads,
// written as a save again, must read back to the same values, floats to the bit.

#include "engine/store/save_file.h"
#include "progress/progress_keys.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A level count for the checks against the level list: any, as the data may give any.
constexpr int kLevels = 12;

bool Same(const std::vector<engine::ProgressEntry>& a, const std::vector<engine::ProgressEntry>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].value.index() != b[i].value.index()) {
            return false;
        }
        if (const float* f = std::get_if<float>(&a[i].value)) {
            if (std::bit_cast<std::uint32_t>(*f) !=
                std::bit_cast<std::uint32_t>(std::get<float>(b[i].value))) {
                return false;
            }
        } else if (a[i].value != b[i].value) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::ProgressEntry> entries;
    std::string problem;
    if (!engine::ReadSaveFile(text, progress::KeyType, entries, problem)) {
        // A message says what is wrong in a few words: never the whole of a value.
        constexpr std::size_t kLongestMessage = 1024;
        if (problem.empty() || !entries.empty() || problem.size() > kLongestMessage) {
            __builtin_trap();
        }
        return 0;
    }
    for (const engine::ProgressEntry& entry : entries) {
        (void)progress::ValueProblem(entry);
        (void)progress::LevelProblem(entry, kLevels);
    }
    std::vector<engine::ProgressEntry> again;
    if (!engine::ReadSaveFile(engine::WriteSaveFile(entries, "fuzz"), progress::KeyType, again, problem) ||
        !Same(entries, again)) {
        __builtin_trap();
    }
    return 0;
}
