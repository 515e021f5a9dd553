// The frame as a table: services run in the phases they name, by rank whatever the order they were
// provided in (one rank: the order of provision), and a hook of a phase a service does not name is
// never called.

#include "engine/scene/service.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> journal;

// A service with every hook, each noting "name:hook"; it takes part in `phases` only.
class Probe : public engine::Service {
public:
    Probe(std::string_view name, engine::FramePhases phases, int rank) : m_slot{name, phases, rank} {}
    engine::FrameSlot Slot() const override { return m_slot; }
    void OnFrameBegin(engine::World&) override { Note("input"); }
    void OnFixedStep(engine::World&, float) override { Note("fixed"); }
    void OnGuiBegin(engine::World&) override { Note("gui"); }
    void OnLate(engine::World&) override { Note("late"); }
    void OnFrameEnd(engine::World&) override { Note("end"); }

private:
    void Note(const char* hook) { journal.push_back(std::string(m_slot.name) + ":" + hook); }
    engine::FrameSlot m_slot;
};

// Distinct interface types, so that one world holds several probes.
template <int N>
class ProbeAt final : public Probe {
public:
    using Probe::Probe;
};

TEST(FrameTest, ServicesRunInTheirPhasesByRankNotByProvision) {
    using engine::FramePhase;
    journal.clear();
    engine::World world;
    world.Provide<ProbeAt<0>>(std::make_unique<ProbeAt<0>>("late-only", FramePhase::Late, 50));
    world.Provide<ProbeAt<1>>(
        std::make_unique<ProbeAt<1>>("b", FramePhase::Input | FramePhase::End | FramePhase::Late, 20));
    world.Provide<ProbeAt<2>>(std::make_unique<ProbeAt<2>>("a", FramePhase::Input | FramePhase::End, 10));
    world.Provide<ProbeAt<3>>(std::make_unique<ProbeAt<3>>("a2", FramePhase::Input, 10));
    world.Provide<ProbeAt<4>>(std::make_unique<ProbeAt<4>>("passive", engine::FramePhases{}, 0));
    world.Step(1.0 / 60.0); // under a fixed step of game time: no fixed step is due

    const std::vector<std::string> expected = {"a:input",        "a2:input", "b:input", "b:late",
                                               "late-only:late", "a:end",    "b:end"};
    EXPECT_EQ(journal, expected);

    const std::vector<engine::World::FrameTableRow> table = world.FrameTable();
    ASSERT_EQ(table.size(), engine::kFrame.size());
    EXPECT_EQ(table.front().phase.phase, FramePhase::Input);
    EXPECT_EQ(table.front().services, (std::vector<std::string_view>{"a", "a2", "b"}));
    EXPECT_TRUE(table[static_cast<std::size_t>(FramePhase::Gui)].services.empty()) << "none names the GUI";
}

TEST(FrameTest, AServiceProvidedDuringAFrameJoinsFromTheNextPhase) {
    using engine::FramePhase;
    journal.clear();
    engine::World world;
    // Provides a late service while the input phase walks its list.
    class Provider final : public engine::Service {
    public:
        engine::FrameSlot Slot() const override { return {"provider", FramePhase::Input, 0}; }
        void OnFrameBegin(engine::World& w) override {
            if (!w.Find<ProbeAt<9>>()) {
                w.Provide<ProbeAt<9>>(
                    std::make_unique<ProbeAt<9>>("newcomer", FramePhase::Input | FramePhase::Late, 1));
            }
        }
    };
    world.Provide<Provider>(std::make_unique<Provider>());
    world.Step(1.0 / 60.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"newcomer:late"})) << "its input phase had begun without it";
    journal.clear();
    world.Step(1.0 / 60.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"newcomer:input", "newcomer:late"}));
}

} // namespace
