// SPDX-License-Identifier: MIT
// Cuts a text into tokens at delimiters, keeping quoted stretches whole.
#pragma once

#include <cstddef>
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

// A token as the stream hands it over.
struct StreamedToken {
    std::u16string_view text;
    // The token gathered from several pieces, which the taker may take over;
    // null when `text` lies in the piece just fed.
    std::u16string* gathered;
    // Delimiter characters in the input before the token, quoted ones too:
    // for lines, the token's line less one.
    size_t delimitersBefore;
    // The last token, which a quote that nothing closes runs to the end.
    bool quoteOpen;
    // Only the token's start, which the stream's `Wanted` did not want whole.
    bool cut;
};

// The same tokens of a text that arrives piece by piece, each handed over as
// soon as it ends, so that a large text is cut without being held whole: a
// token that lies within one piece is a view into it, only one that spans
// pieces is gathered, and only as far as it is wanted.
class TokenStream {
public:
    using Take = std::function<void(StreamedToken& token)>;
    // Whether a token that spans pieces is wanted whole, asked once with its
    // first `startKept` units; one that is not is handed over with that
    // start alone (`cut`), so that it costs no more however long it runs.
    using Wanted = std::function<bool(std::u16string_view start)>;

    TokenStream(std::u16string_view delimiters, std::u16string_view quotes, Take take,
                Wanted wanted = {}, size_t startKept = 0)
        : delimiters_(delimiters),
          quotes_(quotes),
          take_(std::move(take)),
          wanted_(std::move(wanted)),
          startKept_(startKept) {}

    // `unitsAfter`: at most how many units the pieces after this one hold,
    // when known; a large token that spans pieces then gets its room once,
    // rather than in steps that each hold it twice for a moment.
    void feed(std::u16string_view piece, size_t unitsAfter = 0);
    // The input has ended: hands over the last token, if any.
    void finish();

private:
    bool isDelimiter(char16_t c) const;
    bool isQuote(char16_t c) const;
    void gather(std::u16string_view part, size_t unitsAfter);
    void hand(std::u16string_view text, std::u16string* gathered);

    std::u16string_view delimiters_;
    std::u16string_view quotes_;
    Take take_;
    Wanted wanted_;
    size_t startKept_;
    bool asked_ = false;  // whether `wanted_` was asked about the token
    bool cut_ = false;    // the token's start is all that is kept of it
    bool inToken_ = false;
    char16_t openQuote_ = 0;  // the quote of the stretch the input is in, or 0
    size_t delimitersSeen_ = 0;
    size_t tokenDelimitersBefore_ = 0;
    std::u16string gathered_;  // the token's start, from earlier pieces
};
