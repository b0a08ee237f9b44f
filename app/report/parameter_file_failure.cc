#include "app/report/parameter_file_failure.h"

#include "app/report/message_text.h"
#include "platform/common/visible_text.h"

std::u16string parameterFileFailure(const ParameterParser& parser) {
    return messageText("the parameter file {file} cannot be read: {reason}",
                       {{u"file", platform::visibleText(parser.parameters.paramFile, false)},
                        {u"reason", platform::visibleText(parser.record.fileFailure, false)}});
}
