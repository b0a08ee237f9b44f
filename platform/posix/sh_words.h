// A command's parameters cut into words as a POSIX shell quotes them, and
// nothing more: no comments, variables, globs, redirections or operators.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Blanks (space, tab, line feed) separate words. Inside single quotes every
// byte is literal; inside double quotes a backslash escapes only $ ` " \ and
// a line feed; elsewhere a backslash makes the next byte literal, and a
// backslash before a line feed joins the lines. False with the reason in
// `failure` when a quote is never closed or the text ends in a backslash.
bool splitShellWords(std::string_view text, std::vector<std::string>& words, std::string& failure);

}  // namespace platform
