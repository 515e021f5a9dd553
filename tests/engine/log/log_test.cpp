/*
 * Checks how log lines are formatted, captured, kept in a capped file and shown on standard error.
 * Most tests attach one sink to a local Log, write through Info, Warning or Error, and compare
 * what the sink received. The file and console tests close the Log's block before reading the
 * output back, so the sink's work is finished by then. The symbolic link and FIFO tests need no
 * Log: they call OpenFileSink directly and check for a null sink and the exact error text.
 */
#include "tests/support/child_process.h"
#include "tests/support/engine_test.h"
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The prefix comes from Format, not from the message: the capture sink holds "missing bus7"
// without "error: " and keeps the level apart, which is why CountLevel can still find it.
TEST(Log, PlainLinesAndMarkedWarningsAndErrors) {
    EXPECT_EQ(engine::Log::Format(engine::LogLevel::Info, "obj"), "obj");
    EXPECT_EQ(engine::Log::Format(engine::LogLevel::Warning, "odd"), "warning: odd");
    EXPECT_EQ(engine::Log::Format(engine::LogLevel::Error, "bad"), "error: bad");
    engine::Log log;
    auto sink = std::make_shared<engine::CaptureSink>();
    log.AddSink(sink);
    log.Info("Game Analytics Complete ");
    log.Info("{}  {}", 1, 0);
    log.Error("missing {}", "bus7");
    EXPECT_EQ(sink->Texts(), (std::vector<std::string>{"Game Analytics Complete ", "1  0", "missing bus7"}));
    EXPECT_EQ(sink->CountLevel(engine::LogLevel::Error), 1);
}

TEST(Log, WritesFromManyThreadsAreAllKept) {
    engine::Log log;
    auto sink = std::make_shared<engine::CaptureSink>();
    log.AddSink(sink);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&log] {
            for (int i = 0; i < 500; ++i) {
                log.Info("R ad Loaded");
            }
        });
    }
    // Joined before counting, so that all 4 x 500 = 2000 writes are done; destroying a thread that
    // is still joinable would also end the process.
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(sink->Count("R ad Loaded"), 2000);
}

// getline drops the newline, so only a line's own characters count towards its size. A file that
// cannot be opened gives an empty vector.
std::vector<std::string> FileLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(Log, TheFileKeepsEveryLineStampedAndStaysSmall) {
    enginetest::TempFolder folder;
    const std::string path = (folder / "busgame.log").string();
    std::string error;
    {
        engine::Log log;
        log.AddSink(engine::Log::OpenFileSink(path, 100000, error));
        log.Info("obj");
        log.Warning("odd");
        log.Error("bad");
    }
    const std::vector<std::string> lines = FileLines(path);
    ASSERT_EQ(lines.size(), 3u) << error;
    // "2026-03-01 09:30:00.125 obj": the local time to the millisecond, then the line as formatted.
    EXPECT_EQ(lines[0].size(), 23u + 1u + 3u) << lines[0];
    // The stamp takes 23 characters and a space follows, so the formatted text starts at index 24.
    EXPECT_EQ(lines[0].substr(24), "obj");
    EXPECT_EQ(lines[1].substr(24), "warning: odd");
    EXPECT_EQ(lines[2].substr(24), "error: bad");

    // Long past the cap: the file and the one before it stay under twice the cap, and the newest
    // line is in the file.
    {
        engine::Log log;
        log.AddSink(engine::Log::OpenFileSink(path, 2000, error));
        // The longest of these lines is 24 + 8 characters and a newline, 33 bytes, and the
        // thousand come to about 32,900 bytes, over sixteen times the cap, so the file has to be
        // replaced repeatedly.
        for (int i = 0; i < 1000; ++i) {
            log.Info("line {}", i);
        }
    }
    EXPECT_LE(std::filesystem::file_size(path), 2000u);
    // This form of file_size throws when the file is missing, so the line also proves that the
    // earlier file exists.
    EXPECT_LE(std::filesystem::file_size(path + ".1"), 2000u);
    EXPECT_EQ(FileLines(path).back().substr(24), "line 999");
    EXPECT_FALSE(std::filesystem::exists(path + ".2")) << "one file before the current one, no more";
}

TEST(Log, AFileSinkRefusesALinkAndSaysWhy) {
    enginetest::TempFolder folder;
    enginetest::TempFolder elsewhere;
    // The link dangles on purpose: an open that followed it could create the target, which the
    // last check would catch.
    std::filesystem::create_symlink(elsewhere / "target", folder / "busgame.log");
    std::string error;
    EXPECT_EQ(engine::Log::OpenFileSink((folder / "busgame.log").string(), 1000, error), nullptr);
    EXPECT_EQ(error, "[" + (folder / "busgame.log").string() + "] cannot be written (it is a symbolic link)");
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "target"));
}

// A FIFO in place of the log file once hung the start for ever, waiting for a reader. Run in a
// child with a deadline, so that a hang fails the test.
TEST(Log, AFileSinkRefusesAFifoWithoutWaiting) {
    enginetest::TempFolder folder;
    const std::string path = (folder / "busgame.log").string();
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // The child's error string lives in its own process, so the text comes back through Report;
    // exit code 0 means the sink was refused.
    const enginetest::ChildResult child =
        enginetest::RunInChildWithin(std::chrono::seconds(10), [&](int report) {
            std::string error;
            const bool opened = engine::Log::OpenFileSink(path, 1000, error) != nullptr;
            enginetest::Report(report, error);
            return opened ? 1 : 0;
        });
    EXPECT_FALSE(child.timedOut) << "the open waited for a reader";
    EXPECT_EQ(child.code, 0);
    EXPECT_EQ(child.report, "[" + path + "] cannot be written (not a plain file)");
}

TEST(Log, TheConsoleShowsTheLinesAtItsLevelAndAbove) {
    struct Row {
        const char* name;
        engine::LogLevel lowest;
        std::string shown;
    };
    const Row rows[] = {
        {"a player's console: warnings and errors", engine::LogLevel::Warning, "warning: odd\nerror: bad\n"},
        {"verbose: everything", engine::LogLevel::Info, "GT>> sending\nwarning: odd\nerror: bad\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        enginetest::TempFolder folder;
        // Standard error into a file for the length of the row.
        std::fflush(stderr);
        // A copy of the real standard error is kept, because dup2 below replaces that descriptor
        // and nothing else here could restore it.
        const int saved = dup(STDERR_FILENO);
        std::FILE* capture = std::fopen((folder / "stderr").c_str(), "w");
        ASSERT_NE(capture, nullptr);
        dup2(fileno(capture), STDERR_FILENO);
        {
            engine::Log log;
            log.AddSink(engine::Log::MakeConsoleSink(row.lowest));
            log.Info("GT>> sending");
            log.Warning("odd");
            log.Error("bad");
        }
        // Flushed while the descriptor still points at the file; text left in the buffer would
        // otherwise go to the real standard error.
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        std::fclose(capture);
        std::ifstream in(folder / "stderr");
        // The whole file is compared as one string, so order, newlines and the absence of a time
        // stamp are checked too.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), row.shown);
    }
}

} // namespace
