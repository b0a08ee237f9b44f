// SPDX-License-Identifier: MIT
// Systems whose parameter file no other user can reach without rights of
// their own: every file may be read.
#include "platform/trusted_file.h"

namespace platform {

FileRead readParameterFile(const std::u16string& path, const TextPieceTaker& take,
                           TextEncoding* readAs, BadBytes* badBytes) {
    return readTextInPieces(path, take, readAs, badBytes);
}

}  // namespace platform
