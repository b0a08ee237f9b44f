// SPDX-License-Identifier: MIT
// The table that the desktop module's library exports.
#include "platform/posix/desktop/default_application.h"
#include "platform/posix/desktop/gtk_message_box.h"
#include "platform/posix/desktop/program_texts.h"
#include "platform/posix/desktop/terminate_handler.h"
#include "platform/posix/desktop_module.h"

extern "C" __attribute__((visibility("default")))
const platform::DesktopModule askletDesktopModule{platform::gtkDisplayAvailable,
                                                  platform::showGtkMessageBox,
                                                  platform::withdrawOtherThreadsGtkBoxes,
                                                  platform::openWithDefaultApplication,
                                                  platform::useDiagnostics,
                                                  platform::findDefaultApplication,
                                                  platform::useEndForLackOfMemory,
                                                  platform::useLocalized};
