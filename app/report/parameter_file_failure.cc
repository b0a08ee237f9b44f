// SPDX-License-Identifier: MIT
#include "app/report/parameter_file_failure.h"

#include "app/report/message_text.h"
#include "platform/common/visible_text.h"

std::u16string parameterFileFailure(const ParameterParser& parser) {
    const std::u16string reason =
        parser.record.fileNamedByWorkingFolder
            ? messageText(
                  "a drive without a backslash after it names a file in that drive's "
                  "working folder, which is never read; write the whole path (C:\\...) "
                  "or a name in the program's folder")
            : platform::visibleText(parser.record.fileFailure, false);
    return messageText("the parameter file {file} cannot be read: {reason}",
                       {{u"file", platform::visibleText(parser.parameters.paramFile, false)},
                        {u"reason", reason}});
}
