// Shortcut files in the device's text form: a decimal length, "#", then the
// target text.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The target text of a shortcut file's bytes, without a trailing line end;
// empty for any other form.
std::u16string shortcutTargetOfText(std::string_view fileBytes);

}  // namespace platform
