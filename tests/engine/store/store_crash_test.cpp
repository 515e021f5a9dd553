// A write that has returned survives the process being killed at any moment: a child writes keys
// in a loop and reports each write that returned; it is killed with SIGKILL at a random moment,
// tens of times over one save, and after each kill the reopened store holds every reported write.

#include "engine/log/log.h"
#include "engine/store/sqlite_progress_store.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRounds = 40;
constexpr int kSlots = 5; // keys of each type a round writes to, over and over
constexpr int kMaxDelayMicroseconds = 25000;

// Write i of a round: the type goes round int, float, string; the key round the slots. The value
// is i + 1 so that no write stores what a missing key reads.
std::string KeyOf(int round, std::int32_t i) {
    static const char* const kinds[] = {"Int", "Float", "String"};
    return "R" + std::to_string(round) + "." + kinds[i % 3] + std::to_string((i / 3) % kSlots);
}

void Write(engine::ProgressStore& store, int round, std::int32_t i) {
    const std::string key = KeyOf(round, i);
    switch (i % 3) {
    case 0:
        store.SetInt(key, i + 1);
        break;
    case 1:
        store.SetFloat(key, static_cast<float>(i + 1)); // exact below 2^24
        break;
    default:
        store.SetString(key, std::to_string(i + 1));
        break;
    }
}

// The write whose value the key holds, or -1 when the key reads as missing.
std::int32_t Read(engine::ProgressStore& store, int round, int kind, int slot) {
    const std::string key = KeyOf(round, kind + 3 * slot);
    std::int32_t value = 0;
    switch (kind) {
    case 0:
        value = store.GetInt(key);
        break;
    case 1:
        value = static_cast<std::int32_t>(store.GetFloat(key));
        break;
    default: {
        const std::string text = store.GetString(key);
        value = text.empty() ? 0 : std::stoi(text);
        break;
    }
    }
    return value - 1;
}

[[noreturn]] void RunWriter(const std::filesystem::path& folder, int round, int reportFd) {
    engine::Log log; // no sinks: a child writes nothing but its reports
    auto store = engine::SqliteProgressStore::Open(folder, log);
    if (!store->IsSaving()) {
        _exit(3);
    }
    for (std::int32_t i = 0;; ++i) {
        Write(*store, round, i);
        if (!store->IsSaving()) {
            _exit(4);
        }
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
            _exit(5);
        }
    }
}

std::vector<std::int32_t> ReadReports(int fd) {
    std::vector<std::int32_t> reports;
    std::int32_t i = 0;
    // The child is dead: reads drain what it wrote, then reach the end of the pipe.
    while (read(fd, &i, sizeof i) == static_cast<ssize_t>(sizeof i)) {
        reports.push_back(i);
    }
    return reports;
}

TEST(ProgressStoreCrash, EveryReturnedWriteSurvivesSigkillAtARandomMoment) {
    enginetest::TempFolder folder;
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMicroseconds);
    std::map<std::string, engine::ProgressValue> before; // what earlier rounds left
    int roundsWithWrites = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(folder.Path(), round, fds[1]);
        }
        close(fds[1]);
        // The random moment counts from the first returned write, so that a busy machine, slow to
        // start the child, does not turn most rounds into kills before anything was written.
        std::int32_t first = -1;
        const bool started = read(fds[0], &first, sizeof first) == static_cast<ssize_t>(sizeof first);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped on its own, code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        std::vector<std::int32_t> reports;
        if (started) {
            reports.push_back(first);
        }
        for (std::int32_t r : ReadReports(fds[0])) {
            reports.push_back(r);
        }
        close(fds[0]);
        for (std::size_t n = 0; n < reports.size(); ++n) {
            ASSERT_EQ(reports[n], static_cast<std::int32_t>(n));
        }
        const std::int32_t last = static_cast<std::int32_t>(reports.size()) - 1;
        roundsWithWrites += last >= 0 ? 1 : 0;

        engine::Log log;
        auto capture = std::make_shared<engine::CaptureSink>();
        log.AddSink(capture);
        auto store = engine::SqliteProgressStore::Open(folder.Path(), log);
        ASSERT_TRUE(store->IsSaving());
        ASSERT_TRUE(capture->Lines().empty()) << capture->Texts().front();

        for (int kind = 0; kind < 3; ++kind) {
            for (int slot = 0; slot < kSlots; ++slot) {
                // The writes to this key are kind + 3 * (slot + kSlots * m); the store must hold the
                // latest reported one, or the one write that may have committed unreported.
                std::int32_t latest = -1;
                for (std::int32_t j = kind + 3 * slot; j <= last; j += 3 * kSlots) {
                    latest = j;
                }
                const bool nextIsThisKey = KeyOf(round, last + 1) == KeyOf(round, kind + 3 * slot);
                const std::int32_t found = Read(*store, round, kind, slot);
                EXPECT_TRUE(found == latest || (nextIsThisKey && found == last + 1))
                    << KeyOf(round, kind + 3 * slot) << ": found write " << found << ", reported up to "
                    << last << ", latest to this key " << latest;
            }
        }
        const std::string prefix = "R" + std::to_string(round) + ".";
        std::map<std::string, engine::ProgressValue> now;
        for (auto& entry : store->ListEntries()) {
            now.emplace(entry.key, entry.value);
        }
        for (const auto& [key, value] : before) {
            ASSERT_TRUE(now.count(key)) << key << " of an earlier round is gone";
            EXPECT_EQ(now.at(key), value) << key << " of an earlier round changed";
        }
        before = std::move(now);
    }
    EXPECT_GT(roundsWithWrites, kRounds / 2) << "most kills should land while writes are going on";
}

} // namespace
