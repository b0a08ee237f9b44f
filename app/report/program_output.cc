// SPDX-License-Identifier: MIT
#include "app/report/program_output.h"

#include "platform/console.h"
#include "platform/report_view.h"

bool showReport(const std::u16string& text, const std::u16string& caption, platform::UINT icon) {
    if (platform::hasStandardStreams()) return platform::writeStandardOutput(text);
    platform::showWholeText(text.c_str(), caption.c_str(), icon);
    return true;
}

void writeWarnings(const std::u16string& programName, const std::vector<std::u16string>& warnings) {
    if (!platform::hasStandardStreams() || warnings.empty()) return;
    std::u16string lines;
    for (const std::u16string& warning : warnings) lines += programName + u": " + warning + u'\n';
    platform::writeStandardError(lines);
}
