#pragma once
// The game's sounds by clip name: the clip table (data/sounds/sounds.json) and the samples of every
// file it names, read once at start. Scenes name clips on their audio sources ("click", "music");
// the table says which file each one plays, how loud, and whether it loops:
//
//   {"clips": {
//       "click":  {"file": "click.wav", "gain": 0.5},
//       "music":  {"file": "music.wav", "gain": 0.7, "loop": true},
//       "engine": {"file": "engine_idle.wav", "loop": true}
//   }}
//
// `file` is a file name in the table's own folder (never a path); `gain` (0 to 4, default 1) scales
// the clip against the others; `loop` (default false) makes a source's play of it repeat. Several
// clip names may share a file, which is read once.
//
//   world.Provide<engine::SoundBank>(std::move(bank));   // after LoadSoundBank succeeded

#include "engine/media/sound_clip.h"
#include "engine/scene/service.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct SoundEntry {
    std::string file;                      // as the table names it ("horn.wav")
    float gain = 1.0f;                     // 0..4
    bool loop = false;                     // the table's loop flag
    std::shared_ptr<const SoundClip> clip; // the samples, shared with the voices that play them
};

class SoundBank : public Service {
public:
    // The entry for a clip name, or nullptr.
    const SoundEntry* Find(std::string_view clip) const;
    const std::map<std::string, SoundEntry, std::less<>>& Entries() const { return m_entries; }
    // The table file the bank was read from ("" when it was built by hand).
    const std::string& TableFile() const { return m_tableFile; }

    // For tests and tools; replaces an entry of the same name.
    void Add(std::string clip, SoundEntry entry);

private:
    friend bool LoadSoundBank(const std::string& tableFile, SoundBank& bank, std::string& error);

    std::map<std::string, SoundEntry, std::less<>> m_entries;
    std::string m_tableFile;
};

// Reads the clip table and every file it names. On failure returns false, leaves `bank` as it was,
// and sets `error` to one message naming the table, the clip and the key, and for a file that cannot
// be used, the file and why: `data/sounds/sounds.json: clip "horn": data/sounds/horn.wav: cannot be
// read (No such file or directory)`.
bool LoadSoundBank(const std::string& tableFile, SoundBank& bank, std::string& error);

// The clip table of a data folder: <root>/sounds/sounds.json.
std::string SoundTableFile(std::string_view dataRoot);

} // namespace engine
