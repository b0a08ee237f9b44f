#include "platform/localized.h"

namespace platform {

const char* localized(const char* english) {
    return english;
}

}  // namespace platform
