#include "params/token_splitter.h"

void forEachToken(std::u16string_view input, std::u16string_view delimiters,
                  std::u16string_view quotes, const std::function<void(std::u16string_view)>& take) {
    constexpr size_t none = std::u16string_view::npos;
    size_t start = input.find_first_not_of(delimiters);
    if (start == none) return;
    // The first quote and the first delimiter at or after `scan`. Each search
    // resumes only once the scan has passed its last result, so that the
    // whole input is read a bounded number of times.
    size_t scan = start;
    size_t quote = input.find_first_of(quotes, scan);
    size_t delimiter = input.find_first_of(delimiters, scan);
    for (;;) {
        if (quote != none && quote < scan) quote = input.find_first_of(quotes, scan);
        if (delimiter != none && delimiter < scan) {
            delimiter = input.find_first_of(delimiters, scan);
        }
        if (delimiter != none && delimiter <= quote) {
            take(input.substr(start, delimiter - start));
            start = input.find_first_not_of(delimiters, delimiter);
            if (start == none) return;
            scan = start;
        } else if (quote != none) {
            const size_t close = input.find(input[quote], quote + 1);
            if (close == none) break;
            scan = close + 1;
        } else {
            break;
        }
    }
    take(input.substr(start));
}

TokenList splitTokens(std::u16string_view input, std::u16string_view delimiters,
                      std::u16string_view quotes) {
    TokenList tokens;
    forEachToken(input, delimiters, quotes,
                 [&](std::u16string_view token) { tokens.emplace_back(token); });
    return tokens;
}

size_t unclosedQuote(std::u16string_view token, std::u16string_view quotes) {
    constexpr size_t none = std::u16string_view::npos;
    for (size_t quote = token.find_first_of(quotes); quote != none;) {
        const size_t close = token.find(token[quote], quote + 1);
        if (close == none) return quote;
        quote = token.find_first_of(quotes, close + 1);
    }
    return none;
}
