#include "platform/posix/sh_words.h"

namespace platform {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool escapedInDoubleQuotes(char c) {
    return c == '$' || c == '`' || c == '"' || c == '\\' || c == '\n';
}

}  // namespace

bool splitShellWords(std::string_view text, std::vector<std::string>& words, std::string& failure) {
    std::string word;
    bool inWord = false;  // a word has begun, perhaps as an empty pair of quotes
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isBlank(c)) {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else if (c == '\\') {
            if (++i == text.size()) {
                failure = "The parameters end in a backslash.";
                return false;
            }
            if (text[i] != '\n') {
                word += text[i];
                inWord = true;
            }
        } else if (c == '\'') {
            const size_t close = text.find('\'', i + 1);
            if (close == std::string_view::npos) {
                failure = "A single quote in the parameters is not closed.";
                return false;
            }
            word.append(text.substr(i + 1, close - i - 1));
            inWord = true;
            i = close;
        } else if (c == '"') {
            inWord = true;
            for (++i;; ++i) {
                if (i == text.size()) {
                    failure = "A double quote in the parameters is not closed.";
                    return false;
                }
                if (text[i] == '"') break;
                if (text[i] == '\\' && i + 1 < text.size() && escapedInDoubleQuotes(text[i + 1])) {
                    if (text[++i] != '\n') word += text[i];
                } else {
                    word += text[i];
                }
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return true;
}

}  // namespace platform
