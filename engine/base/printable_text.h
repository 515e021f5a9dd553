#pragma once
// Text from outside the program (a key of an imported save, a playtest's line, a replay's first
// line) as a message shows it. A terminal takes control bytes as commands: ESC sequences retitle
// the window, clear the screen or move the cursor, so a crafted save could rewrite what the player
// reads. Every message that quotes such text passes it through here first.

#include <string>
#include <string_view>

namespace engine {

// `text` with every byte a terminal could take as a command written as an escape: \n, \t and \r,
// and \xHH (two lower-case hex digits) for the other control bytes (below 0x20 and 0x7f), for the
// C1 controls as UTF-8 spells them (U+0080 to U+009F, which some terminals also obey) and for
// every byte that is not part of well-formed UTF-8 (a lone 0x9b is CSI to an 8-bit terminal). A
// backslash is written \\, so the escapes cannot be mistaken for text. Printable ASCII and
// well-formed UTF-8 pass as they are ("Zürich" stays "Zürich").
std::string PrintableText(std::string_view text);

// Whether PrintableText would change `text`.
bool NeedsEscapes(std::string_view text);

} // namespace engine
