// SPDX-License-Identifier: MIT
// The text-mode reading and the parameter-file pass over arbitrary bytes.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/report/check_report.h"
#include "app/report/option_warnings.h"
#include "fuzz_input.h"
#include "params/parameter_parser.h"
#include "platform/common/text_decoding.h"
#include "platform/common/text_file.h"

namespace {

const std::filesystem::path& scratchFile() {
    static const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                              ("asklet-fuzz-" + std::to_string(getpid()) + ".txt");
    return path;
}

bool wellFormedUtf16(const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xDC00 && c <= 0xDFFF) return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
            ++i;
        }
    }
    return true;
}

// Line feeds the bytes hold, as characters of their encoding.
size_t lineFeedsIn(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        const bool bigEndian = bytes[0] == '\xFE';
        size_t count = 0;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const char low = bigEndian ? bytes[i + 1] : bytes[i];
            const char high = bigEndian ? bytes[i] : bytes[i + 1];
            if (low == '\n' && high == 0) ++count;
        }
        return count;
    }
    return static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// Nothing in the text acts on a terminal: line feeds end lines, tabs stay.
bool shownVisibly(std::u16string_view text) {
    return std::none_of(text.begin(), text.end(), [](char16_t c) {
        return (c < 0x20 && c != u'\n' && c != u'\t') || c == 0x7F || (c >= 0x80 && c <= 0x9F);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = platform::decodeText(bytes);
    FUZZ_CHECK(wellFormedUtf16(text));
    FUZZ_CHECK(static_cast<size_t>(std::count(text.begin(), text.end(), u'\n')) ==
               lineFeedsIn(bytes));

    // Reading the file gives exactly the decoded text.
    std::ofstream(scratchFile(), std::ios::binary | std::ios::trunc) << bytes;
    std::u16string read;
    FUZZ_CHECK(platform::readTextFile(scratchFile().u16string(), 1, 0, read));
    FUZZ_CHECK(read == text);

    // The file's pass never chooses another file and never fails.
    ParameterParser parser;
    parser.programPath = u"\\Apps\\Asklet.exe";
    parser.parameters.paramFile = u"\\Apps\\AskletParam.txt";
    for (const std::u16string& line : splitTokens(text, u"\n", u"\"")) {
        FUZZ_CHECK(parser.applyToken(line, false));
    }
    FUZZ_CHECK(parser.parameters.paramFile == u"\\Apps\\AskletParam.txt");

    // Read as a run reads it: every ignored line lies within the file, and
    // the warnings and the check report show every character visibly.
    ParameterParser checked;
    checked.parameters.paramFile = scratchFile().u16string();
    FUZZ_CHECK(checked.loadParameterFile());
    const auto lines = static_cast<int32_t>(lineFeedsIn(bytes) + 1);
    for (const IgnoredToken& ignored : checked.record.ignoredTokens) {
        FUZZ_CHECK(ignored.origin.line >= 1 && ignored.origin.line <= lines);
    }
    const std::vector<std::u16string> warnings = optionWarnings(checked, nullptr);
    for (const std::u16string& warning : warnings) {
        FUZZ_CHECK(warning.find(u'\n') == std::u16string::npos && shownVisibly(warning));
    }
    FUZZ_CHECK(shownVisibly(checkReport(checked, true, warnings)));
    return 0;
}
