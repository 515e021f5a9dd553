#include "tests/support/engine_test.h"

#include <thread>
#include <vector>

namespace {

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
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(sink->Count("R ad Loaded"), 2000);
}

} // namespace
