// GDK probes the GL visuals of an X server for its first client (tens of
// MiB and a tenth of a second) although a message box draws nothing with GL.
// Asklet turns GL off for its own dialogs, unless the user chose a GDK_GL;
// the programs that it starts get the environment as the user gave it, also
// without the search path that Asklet sets for itself where none is.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Sets GDK_GL=disable where GDK_GL is not set. Called before any thread
// starts, as it changes the environment.
void disableGlForDialogs();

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
