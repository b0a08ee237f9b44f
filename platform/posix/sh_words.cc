// SPDX-License-Identifier: MIT
#include "platform/posix/sh_words.h"

#include "platform/localized.h"

namespace platform {

namespace {

// Cuts a text into words in one pass: quotes and backslashes add to the word being built, and a
// blank outside them or the end of the text closes it. Alongside, it can note the first character
// that a shell would have expanded, without changing the words. An unclosed quote or a final
// backslash stops the pass with a reason; words finished before that stay in the caller's vector.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool escapedInDoubleQuotes(char c) {
    return c == '$' || c == '`' || c == '"' || c == '\\' || c == '\n';
}

// Whether the $ at `dollar` begins a variable's name, as $NAME or ${NAME}.
bool beginsVariable(std::string_view text, size_t dollar) {
    if (dollar + 1 >= text.size()) return false;
    const char next = text[dollar + 1];
    return next == '{' || next == '_' || (next >= 'A' && next <= 'Z') ||
           (next >= 'a' && next <= 'z');
}

}  // namespace

bool splitShellWords(std::string_view text, std::vector<std::string>& words, std::string& failure,
                     UnexpandedWord* unexpanded) {
    std::string word;
    bool inWord = false;  // a word has begun, perhaps as an empty pair of quotes
    char expanded = 0;    // what a shell would have expanded in this word
    auto endWord = [&] {
        // The first such word wins, and it is copied here, before the move below takes its text
        // away.
        if (unexpanded && expanded != 0 && unexpanded->character == 0) {
            *unexpanded = {expanded, word};
        }
        words.push_back(std::move(word));
        word.clear();
        inWord = false;
        expanded = 0;
    };
    auto wouldExpand = [&](char c) {
        if (expanded == 0) expanded = c;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isBlank(c)) {
            if (inWord) endWord();
        } else if (c == '\\') {
            if (++i == text.size()) {
                failure = localized("The parameters end in a backslash.");
                return false;
            }
            // An escaped line feed adds nothing and begins no word, so one between two blanks
            // leaves no empty word behind.
            if (text[i] != '\n') {
                word += text[i];
                inWord = true;
            }
        } else if (c == '\'') {
            const size_t close = text.find('\'', i + 1);
            if (close == std::string_view::npos) {
                failure = localized("A single quote in the parameters is not closed.");
                return false;
            }
            word.append(text.substr(i + 1, close - i - 1));
            inWord = true;
            i = close;
        } else if (c == '"') {
            inWord = true;
            for (++i;; ++i) {
                if (i == text.size()) {
                    failure = localized("A double quote in the parameters is not closed.");
                    return false;
                }
                if (text[i] == '"') break;
                // `\q` keeps its backslash: it falls to the else branch, and the q follows in the
                // next round.
                if (text[i] == '\\' && i + 1 < text.size() && escapedInDoubleQuotes(text[i + 1])) {
                    if (text[++i] != '\n') word += text[i];
                } else {
                    if (unexpanded && text[i] == '$' && beginsVariable(text, i)) wouldExpand('$');
                    word += text[i];
                }
            }
        } else {
            // A ~ counts only where no word has begun, so `a~` and `""~` report nothing; escaped
            // characters are consumed above and do not get here.
            if (unexpanded && ((c == '~' && !inWord) || c == '*' || c == '?' ||
                               (c == '$' && beginsVariable(text, i)))) {
                wouldExpand(c);
            }
            word += c;
            inWord = true;
        }
    }
    if (inWord) endWord();
    return true;
}

}  // namespace platform
