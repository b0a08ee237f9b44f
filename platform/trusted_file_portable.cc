// Systems whose parameter file no other user can reach without rights of
// their own: every file may be read.
#include "platform/trusted_file.h"

namespace platform {

FileRead mayReadParameterFile(const std::u16string&) {
    return {};
}

}  // namespace platform
