#include "platform/trusted_file.h"

#include "platform/filled_in.h"
#include "platform/localized.h"
#include "platform/posix/diagnostics.h"
#include "platform/posix/trust_rule.h"
#include "platform/utf8.h"

namespace platform {

FileRead mayReadParameterFile(const std::u16string& path) {
    const std::string file = encodeUtf8Escaped(path);
    const TrustCheck check = checkTrust(file);
    if (check.reason.empty()) return {};
    writeDiagnostic(filledIn(localized("%s not read: %s"), {file, check.reason}));
    return readFailed(decodeUtf8Escaped(check.reason));
}

}  // namespace platform
