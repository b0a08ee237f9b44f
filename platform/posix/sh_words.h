// SPDX-License-Identifier: MIT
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
// `failure`, in the user's language, when a quote is never closed or the text
// ends in a backslash.
//
// `unexpanded`, when given, gets the first word in which a shell would have
// expanded something that stays as written here: a ~ that begins it, $NAME or
// ${NAME} outside single quotes, * or ? outside quotes; and that character.
struct UnexpandedWord {
    char character = 0;  // 0: none
    std::string word;
};
bool splitShellWords(std::string_view text, std::vector<std::string>& words, std::string& failure,
                     UnexpandedWord* unexpanded = nullptr);

}  // namespace platform
