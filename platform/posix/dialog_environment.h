// SPDX-License-Identifier: MIT
// What Asklet and its dialogs need in the environment that the user may not
// have set: GL off, a session bus that is the session's or none, a search
// path. The programs that Asklet starts get the environment as the user gave
// it.
#pragma once

#include <string>
#include <vector>

namespace platform {

// GDK probes the GL visuals of an X server for its first client (tens of
// MiB and a tenth of a second) although a message box draws nothing with
// GL. Sets GDK_GL=disable where GDK_GL is not set. Called before any thread
// starts, as it changes the environment.
void disableGlForDialogs();

// Without a session bus address GLib and the accessibility bridge start a
// bus of their own (dbus-launch), which outlives the run and hides the
// prompt from a screen reader. Where no address is set, the dialogs use the
// session's bus at $XDG_RUNTIME_DIR/bus where the user has one, and no bus
// otherwise. Called before any thread starts.
void chooseSessionBusForDialogs();

// Sets the variable for Asklet itself where the user did not set it; the
// programs that it starts do not see it. Before any thread starts.
void setForAskletAlone(const char* name, const char* value);

// The variables that Asklet set for itself and its dialogs alone: none that
// the user set is among them.
const std::vector<std::string>& dialogOnlyVariables();

// The environment for a started program: the process's own without the
// dialogs' variables, ended by a null.
std::vector<char*> programEnvironment();

}  // namespace platform
