#pragma once
// Keyboard keys, by an enum of our own so that game code never sees SDL. Names are lower case
// ("a", "1", "space", "left", "escape", "left shift"), as scripts write them.

#include <optional>
#include <string_view>

namespace engine {

// clang-format off: the keys in rows of a kind read better than one a line
enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};
// clang-format on

std::string_view KeyName(Key key);
// The key of a name as KeyName gives it; nothing for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);

} // namespace engine
