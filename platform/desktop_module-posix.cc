// The table that the desktop module's library exports.
#include "platform/desktop_module-posix.h"

#include "platform/default_application-posix.h"
#include "platform/gtk_message_box-posix.h"

extern "C" __attribute__((visibility("default"))) const platform::DesktopModule
    askletDesktopModule{platform::gtkDisplayAvailable, platform::showGtkMessageBox,
                        platform::launchDefaultApplication};
