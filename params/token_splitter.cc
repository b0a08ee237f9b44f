// SPDX-License-Identifier: MIT
#include "params/token_splitter.h"

#include <algorithm>

namespace {

// Below this many units a gathered token grows as strings do.
constexpr size_t largeToken = size_t{1} << 20;

}  // namespace

bool TokenStream::isDelimiter(char16_t c) const {
    return delimiters_.find(c) != std::u16string_view::npos;
}

bool TokenStream::isQuote(char16_t c) const {
    return quotes_.find(c) != std::u16string_view::npos;
}

void TokenStream::feed(std::u16string_view piece, size_t unitsAfter) {
    // The single characters that the file and a path are cut at are found
    // with one comparison each.
    const bool single = delimiters_.size() == 1 && quotes_.size() == 1;
    const char16_t delimiter = delimiters_.empty() ? u'\0' : delimiters_.front();
    const char16_t quote = quotes_.empty() ? u'\0' : quotes_.front();
    size_t start = 0;  // of the token, when it begins in this piece
    size_t i = 0;
    while (i < piece.size()) {
        if (openQuote_ != 0) {
            const size_t close = piece.find(openQuote_, i);
            const size_t end = close == std::u16string_view::npos ? piece.size() : close;
            const std::u16string_view quoted = piece.substr(i, end - i);
            delimitersSeen_ +=
                single ? static_cast<size_t>(std::count(quoted.begin(), quoted.end(), delimiter))
                       : static_cast<size_t>(
                             std::count_if(quoted.begin(), quoted.end(),
                                           [this](char16_t c) { return isDelimiter(c); }));
            if (close == std::u16string_view::npos) break;
            openQuote_ = 0;
            i = close + 1;
            continue;
        }
        if (!inToken_) {
            if (single ? piece[i] == delimiter : isDelimiter(piece[i])) {
                ++delimitersSeen_;
                ++i;
                continue;
            }
            inToken_ = true;
            start = i;
            tokenDelimitersBefore_ = delimitersSeen_;
        }
        // The token's next delimiter or quote; a character in both sets is a
        // delimiter.
        size_t next = i;
        if (single) {
            while (next < piece.size() && piece[next] != delimiter && piece[next] != quote) ++next;
        } else {
            while (next < piece.size() && !isDelimiter(piece[next]) && !isQuote(piece[next]))
                ++next;
        }
        if (next == piece.size()) break;
        if (single ? piece[next] == delimiter : isDelimiter(piece[next])) {
            const std::u16string_view part = piece.substr(start, next - start);
            if (gathered_.empty()) {
                hand(part, nullptr);
            } else {
                gather(part, 0);
                hand(gathered_, &gathered_);
            }
            inToken_ = false;
            ++delimitersSeen_;
        } else {
            openQuote_ = piece[next];
        }
        i = next + 1;
    }
    if (inToken_) gather(piece.substr(start), unitsAfter);
}

void TokenStream::finish() {
    if (inToken_) hand(gathered_, &gathered_);
    inToken_ = false;
}

void TokenStream::gather(std::u16string_view part, size_t unitsAfter) {
    if (cut_) return;
    if (wanted_ && !asked_ && gathered_.size() + part.size() >= startKept_) {
        asked_ = true;
        const size_t toStart = startKept_ - gathered_.size();
        gathered_.append(part.substr(0, toStart));
        if (!wanted_(gathered_)) {
            cut_ = true;
            return;
        }
        part.remove_prefix(toStart);
    }
    const size_t size = gathered_.size() + part.size();
    if (size > gathered_.capacity() && size >= largeToken && unitsAfter != 0) {
        gathered_.reserve(size + unitsAfter);
    }
    gathered_.append(part);
}

void TokenStream::hand(std::u16string_view text, std::u16string* gathered) {
    StreamedToken token{text, gathered, tokenDelimitersBefore_, openQuote_ != 0, cut_};
    take_(token);
    // A large token that the taker left is not kept for the next one.
    if (gathered_.capacity() >= largeToken) {
        std::u16string().swap(gathered_);
    } else {
        gathered_.clear();
    }
    asked_ = false;
    cut_ = false;
}

TokenList splitTokens(std::u16string_view input, std::u16string_view delimiters,
                      std::u16string_view quotes) {
    TokenList tokens;
    TokenStream stream(delimiters, quotes,
                       [&](StreamedToken& token) { tokens.emplace_back(token.text); });
    stream.feed(input);
    stream.finish();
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
