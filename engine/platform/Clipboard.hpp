#pragma once
// The system clipboard (SDL's, so it needs the window's video system; a headless run
// has none).
#include <optional>
#include <string>

namespace engine {

// Puts the text on the clipboard; false, with the reason in `error`, when there is no
// clipboard to put it on.
bool SetClipboardText(const std::string& text, std::string* error = nullptr);
// The clipboard's text, or nothing without a clipboard.
std::optional<std::string> ClipboardText();

}  // namespace engine
