// SPDX-License-Identifier: MIT
// splitTokens with each of the system's three character sets.
#include "fuzz_input.h"
#include "params/token_splitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    struct Sets {
        std::u16string_view delimiters, quotes;
    };
    static constexpr Sets sets[] = {{u" ", u"\"'"}, {u"\n", u"\""}, {u"\\", u"\""}};
    const Sets& set = sets[data[0] % 3];
    const std::u16string input =
        data[0] & 0x80 ? rawUnits(data + 1, size - 1) : utf8Text(data + 1, size - 1);

    const TokenList tokens = splitTokens(input, set.delimiters, set.quotes);
    size_t position = 0;
    for (const std::u16string& token : tokens) {
        FUZZ_CHECK(!token.empty());
        FUZZ_CHECK(set.delimiters.find(token.front()) == std::u16string_view::npos);
        // In input order, each one starting behind a delimiter or at the start.
        const size_t found = input.find(token, position);
        FUZZ_CHECK(found != std::u16string::npos);
        FUZZ_CHECK(input.find_first_not_of(set.delimiters, position) == found);
        FUZZ_CHECK(found == 0 ||
                   set.delimiters.find(input[found - 1]) != std::u16string_view::npos);
        position = found + token.size();
    }
    // Only delimiters may follow the last token.
    FUZZ_CHECK(input.find_first_not_of(set.delimiters, position) == std::u16string::npos);

    // Fed in pieces, the same tokens.
    const size_t piece = ((data[0] >> 2) & 7) + 1;
    TokenList streamed;
    TokenStream stream(set.delimiters, set.quotes,
                       [&](StreamedToken& token) { streamed.emplace_back(token.text); });
    for (size_t at = 0; at < input.size(); at += piece) stream.feed(input.substr(at, piece));
    stream.finish();
    FUZZ_CHECK(streamed == tokens);
    return 0;
}
