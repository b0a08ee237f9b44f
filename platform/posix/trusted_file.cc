// SPDX-License-Identifier: MIT
#include "platform/trusted_file.h"

#include <string.h>

#include "platform/common/filled_in.h"
#include "platform/common/utf8.h"
#include "platform/localized.h"
#include "platform/posix/diagnostics.h"
#include "platform/posix/open_file_bytes.h"
#include "platform/posix/trust_rule.h"

namespace platform {

FileRead readParameterFile(const std::u16string& path, const TextPieceTaker& take,
                           TextEncoding* readAs, BadBytes* badBytes) {
    std::string file;
    if (FileRead valid = systemPathOf(path, file); !valid) return valid;
    const TrustCheck check = openTrusted(file);
    if (!check.found) return readFailed(decodeUtf8(strerror(check.error)));
    if (!check.reason.empty()) {
        writeDiagnostic(filledIn(localized("%s not read: %s"), {file, check.reason}));
        return readFailed(decodeUtf8Escaped(check.reason));
    }
    return readTextInPieces(
        [&](ByteSink& sink) { return readOpenFile(check.descriptor.get(), sink); }, take, readAs,
        badBytes);
}

}  // namespace platform
