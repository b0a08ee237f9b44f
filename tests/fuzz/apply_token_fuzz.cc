// SPDX-License-Identifier: MIT
// applyToken over arbitrary tokens, over the command line and under it.
#include "fuzz_input.h"
#include "params/option_grammar.h"
#include "params/option_table.h"
#include "params/parameter_parser.h"
#include "platform/types.h"

namespace {

bool startsWithAnOptionName(std::u16string_view token) {
    for (const OptionEntry& option : optionTable) {
        if (startsWithNoCase(token, option.name, option.name.size())) return true;
    }
    return false;
}

bool sameSettings(const Parameters& a, const Parameters& b) {
    return a.buttonType == b.buttonType && a.defaultButton == b.defaultButton && a.icon == b.icon &&
           a.text == b.text && a.caption == b.caption && a.newline == b.newline &&
           a.timeout == b.timeout && a.command1 == b.command1 && a.command2 == b.command2 &&
           a.paramFile == b.paramFile;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string token = utf8Text(data, size);
    for (const bool overrideGiven : {true, false}) {
        ParameterParser parser;
        parser.programPath = u"\\Apps\\Asklet.exe";
        FUZZ_CHECK(parser.applyToken(token, overrideGiven));
        const Parameters& p = parser.parameters;
        if (!startsWithAnOptionName(token)) FUZZ_CHECK(sameSettings(p, Parameters()));
        using namespace platform;
        FUZZ_CHECK(p.buttonType == int32_t(MB_OK) || p.buttonType == int32_t(MB_OKCANCEL) ||
                   p.buttonType == int32_t(MB_YESNO) || p.buttonType == int32_t(MB_YESNOCANCEL));
        FUZZ_CHECK(p.defaultButton == int32_t(MB_DEFBUTTON1) ||
                   p.defaultButton == int32_t(MB_DEFBUTTON2) ||
                   p.defaultButton == int32_t(MB_DEFBUTTON3));
        FUZZ_CHECK(p.icon == int32_t(MB_ICONERROR) || p.icon == int32_t(MB_ICONQUESTION) ||
                   p.icon == int32_t(MB_ICONWARNING) || p.icon == int32_t(MB_ICONINFORMATION));
        // Once given, a setting keeps its value under the file's lines.
        ParameterParser again = parser;
        again.applyToken(token, false);
        FUZZ_CHECK(sameSettings(again.parameters, p));
    }
    return 0;
}
