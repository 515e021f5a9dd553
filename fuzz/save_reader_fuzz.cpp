// The save reader: any bytes in place of the save file (and, when the input says so, of its
// write-ahead log) must open as a store, be moved aside with a message, or run from memory with
// one, never crash or hang. A store that opens for saving must keep what is written to it.

#include "engine/log/log.h"
#include "engine/store/sqlite_progress_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// One scratch folder for the whole run, removed when the fuzzer ends.
class Scratch {
public:
    Scratch() {
        // In memory where the system has it: the store waits for the disk at every write.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "busgame-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

const std::filesystem::path& Folder() {
    static const Scratch scratch;
    return scratch.Path();
}

void Write(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

// The first byte chooses: even, every byte after it is the save file; odd, the second byte is the
// save file's share of the rest (of 256), the write-ahead log the remainder.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = Folder();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::filesystem::remove_all(entry.path(), ec);
    }
    if (size == 0) {
        return 0;
    }
    const std::filesystem::path file = folder / engine::SqliteProgressStore::kFileName;
    if ((data[0] & 1) == 0 || size < 2) {
        Write(file, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    } else {
        const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
        const std::size_t cut = bytes.size() * data[1] / 256;
        Write(file, bytes.substr(0, cut));
        std::filesystem::path wal = file;
        wal += "-wal";
        Write(wal, bytes.substr(cut));
    }

    engine::Log log; // no sinks: what it says is not what is tested
    auto store = engine::SqliteProgressStore::Open(folder, log);
    (void)store->ListEntries();
    if (store->IsSaving()) {
        store->SetInt("TotalCoins", 7575);
        store->SetString("NotificationTime", "2026-12-23T06:15:00.0000000+01:00");
        store.reset();
        auto reopened = engine::SqliteProgressStore::Open(folder, log);
        if (reopened->GetInt("TotalCoins") != 7575 ||
            reopened->GetString("NotificationTime") != "2026-12-23T06:15:00.0000000+01:00") {
            __builtin_trap(); // a write the store took was lost
        }
    }
    return 0;
}
