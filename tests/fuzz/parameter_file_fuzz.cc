// The text-mode reading and the parameter-file pass over arbitrary bytes.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "fuzz_input.h"
#include "params/parameter_parser.h"
#include "platform/text_decoding.h"
#include "platform/text_file.h"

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
    return 0;
}
