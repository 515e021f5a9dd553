// Calls by name due at once wait in the next frame's queue beside the sequences' frames. On a
// 32-bit target (WebAssembly) a queue entry once lost its slot to the address width: the call ran
// on another slot or not at all. The native tests cannot see that, so this one runs under node.

#include "engine/scene/world.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

class Caller : public engine::Component {
public:
    static constexpr const char* kTypeName = "Caller";
    static void Describe(engine::TypeBuilder<Caller>& t) {
        t.Operation("Ping", &Caller::Ping);
        t.Operation("Pong", &Caller::Pong);
    }

    std::vector<std::string>* journal = nullptr;
    std::string name;

    void Ping() { journal->push_back(name + ":ping"); }
    void Pong() { journal->push_back(name + ":pong"); }
    engine::Routine Frame() {
        co_await engine::NextFrame{};
        journal->push_back(name + ":frame");
    }
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? "" : " ") + line;
    }
    return text;
}

int failed = 0;

void Expect(const std::vector<std::string>& journal, const std::string& expected, const char* row) {
    if (Joined(journal) != expected) {
        ++failed;
        std::printf("FAILED %s:\n  expected: %s\n  found:    %s\n", row, expected.c_str(),
                    Joined(journal).c_str());
    }
}

} // namespace

int main() {
    engine::World world;
    std::vector<std::string> journal;
    auto make = [&](const char* name) -> Caller& {
        Caller& c = world.CreateObject(name).AddComponent<Caller>();
        c.journal = &journal;
        c.name = name;
        return c;
    };
    Caller& a = make("a");
    Caller& b = make("b");

    // Several slots in one queue, mixed with a sequence's frame: each call on its own component.
    a.Invoke("Ping", 0.0f);
    b.StartRoutine(b.Frame());
    b.Invoke("Pong", 0.0f);
    a.Invoke("Pong", 0.0f);
    world.StepFrames(2);
    Expect(journal, "a:ping b:frame b:pong a:pong", "calls of three slots and a frame, in order");

    // Slots freed by those calls are used again with a new generation; a cancelled one stays quiet.
    journal.clear();
    b.Invoke("Ping", 0.0f);
    a.Invoke("Ping", 0.0f);
    a.CancelInvoke();
    world.StepFrames(2);
    Expect(journal, "b:ping", "reused slots, one cancelled");

    if (failed == 0) {
        std::printf("queued calls: every row passed\n");
    }
    return failed == 0 ? 0 : 1;
}
