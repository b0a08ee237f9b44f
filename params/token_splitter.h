// Cuts a text into tokens at delimiters, keeping quoted stretches whole.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Ordered, non-empty tokens; each begins with a character that is no delimiter.
using TokenList = std::vector<std::u16string>;

// A quoted stretch runs from a quote character to the next occurrence of the
// same character; delimiters inside it, and the quotes themselves, stay in
// the token. An unclosed quote makes the rest of the input the last token.
TokenList splitTokens(std::u16string_view input, std::u16string_view delimiters,
                      std::u16string_view quotes);

// The position of a quote in `token` that no later occurrence of the same
// quote character closes, read as the splitter reads quoted stretches; npos
// when every quote is closed. Only a list's last token can hold one.
size_t unclosedQuote(std::u16string_view token, std::u16string_view quotes);

// The same tokens, each handed to `take` in order as a view into `input`, so
// that a large text is cut without a copy of it.
void forEachToken(std::u16string_view input, std::u16string_view delimiters,
                  std::u16string_view quotes, const std::function<void(std::u16string_view)>& take);
