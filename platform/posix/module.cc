// SPDX-License-Identifier: MIT
#include "platform/module.h"

#include "platform/common/buffer_query.h"
#include "platform/common/utf8.h"
#include "platform/posix/program_path.h"

namespace platform {

const WCHAR pathSeparator = u'/';

DWORD GetModuleFileNameW(HINSTANCE instance, WCHAR* buffer, DWORD size) {
    if (size == 0) return 0;
    const std::u16string path = instance ? static_cast<const ModuleInstance*>(instance)->path
                                         : decodeUtf8Escaped(runningExecutable());
    return copyToBuffer(path, buffer, size) ? static_cast<DWORD>(path.size()) : size;
}

}  // namespace platform
