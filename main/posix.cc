// SPDX-License-Identifier: MIT
// The program's entry on POSIX, where the shell has already split and
// unquoted the command line.
#include <locale.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "app/app_main.h"
#include "platform/common/utf8.h"
#include "platform/posix/diagnostics.h"
#include "platform/posix/dialog_environment.h"
#include "platform/posix/program_path.h"
#include "platform/posix/program_search.h"
#include "platform/posix/standard_descriptors.h"
#include "platform/posix/terminal/terminal_mode.h"

int main(int argc, char** argv) {
    platform::openClosedStandardDescriptors();
    // A reader of standard error that went away must not end the run; the
    // programs that it starts get the default back.
    signal(SIGPIPE, SIG_IGN);
    platform::prepareStandardError();
    platform::setDefaultSearchPathWhenUnset();
    platform::disableGlForDialogs();
    platform::chooseSessionBusForDialogs();
    setlocale(LC_ALL, "");
    const std::string invoked = platform::invokedProgramPath(argc > 0 ? argv[0] : nullptr);
    platform::nameProgramAfter(invoked);
    platform::ModuleInstance module{platform::decodeUtf8Escaped(invoked)};
    TokenList tokens;
    for (int i = 1; i < argc; ++i) {
        std::u16string token = platform::decodeUtf8Escaped(argv[i]);
        if (!token.empty()) tokens.push_back(std::move(token));
    }
    const int status = appMainWithTokens(&module, tokens);
    // The process ends here, as soon as the run is over: a prompt still open
    // after a timeout vanishes with it. No static destructor runs, since the
    // prompt thread may still be inside its box, reading what they release.
    platform::restoreTerminal();
    _exit(status);
}
