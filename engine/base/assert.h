#pragma once
// Asserts for programmer mistakes. They stay on in every build type: a stale reference or a
// misuse of the engine must stop a test run at once, with a message that says how to fix it.
// Outside data (files, saves, input, platform callbacks) never asserts; it yields errors.

namespace engine::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}

#define ENGINE_ASSERT(condition, message)                                                                    \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            ::engine::detail::AssertFailed(#condition, message, __FILE__, __LINE__);                         \
        }                                                                                                    \
    } while (false)
