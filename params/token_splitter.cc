#include "params/token_splitter.h"

TokenList splitTokens(std::u16string_view input, std::u16string_view delimiters,
                      std::u16string_view quotes) {
    TokenList tokens;
    size_t start = input.find_first_not_of(delimiters);
    if (start == std::u16string_view::npos) return tokens;
    std::u16string_view remainder = input.substr(start);
    size_t scan = 0;
    for (;;) {
        const size_t quote = remainder.find_first_of(quotes, scan);
        const size_t delimiter = remainder.find_first_of(delimiters, scan);
        if (delimiter != std::u16string_view::npos && delimiter <= quote) {
            tokens.emplace_back(remainder.substr(0, delimiter));
            const size_t next = remainder.find_first_not_of(delimiters, delimiter);
            if (next == std::u16string_view::npos) return tokens;
            remainder = remainder.substr(next);
            scan = 0;
        } else if (quote != std::u16string_view::npos) {
            const size_t close = remainder.find(remainder[quote], quote + 1);
            if (close == std::u16string_view::npos) break;
            scan = close + 1;
        } else {
            break;
        }
    }
    tokens.emplace_back(remainder);
    return tokens;
}
