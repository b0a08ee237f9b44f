// SPDX-License-Identifier: MIT
// One line on standard error, after the terminal has its mode back; with
// too little memory left for the translated line, the English one.
#include "platform/memory_exhausted.h"

#include <errno.h>
#include <unistd.h>

#include <string>

#include "platform/common/filled_in.h"
#include "platform/common/utf8.h"
#include "platform/common/visible_text.h"
#include "platform/localized.h"
#include "platform/posix/descriptor_write.h"
#include "platform/posix/terminal/terminal_mode.h"

namespace platform {

void endForLackOfMemory() {
    restoreTerminal();
    try {
        const std::string name =
            encodeUtf8(visibleExcerpt(decodeUtf8(program_invocation_short_name)));
        writeBytes(STDERR_FILENO,
                   filledIn(localized("%s: not enough memory; the run ends here\n"), {name}));
    } catch (...) {
        writeBytes(STDERR_FILENO, "asklet: not enough memory; the run ends here\n");
    }
    _exit(1);
}

}  // namespace platform
