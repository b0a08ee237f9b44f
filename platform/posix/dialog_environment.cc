// SPDX-License-Identifier: MIT
#include "platform/posix/dialog_environment.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

extern char** environ;

namespace platform {

namespace {

// Never destroyed: a thread may still start a program as the process ends.
std::vector<std::string>& setForDialogs() {
    static auto* const variables = new std::vector<std::string>;
    return *variables;
}

// Whether the entry NAME=value names one of the variables.
bool namesOneOf(const char* entry, const std::vector<std::string>& variables) {
    return std::any_of(variables.begin(), variables.end(), [&](const std::string& name) {
        return strncmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=';
    });
}

// A value in a D-Bus address: bytes outside [-0-9A-Za-z_/.\\*] as %XX.
std::string escapedAddressValue(const std::string& value) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string escaped;
    for (const unsigned char c : value) {
        if (isalnum(c) || strchr("-_/.\\*", c)) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    return escaped;
}

}  // namespace

void setForAskletAlone(const char* name, const char* value) {
    if (getenv(name) || setenv(name, value, 0) != 0) return;
    setForDialogs().push_back(name);
}

void disableGlForDialogs() {
    setForAskletAlone("GDK_GL", "disable");
}

void chooseSessionBusForDialogs() {
    if (getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    std::string address = "unix:path=/nonexistent";
    if (const char* runtime = getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        const std::string bus = std::string(runtime) + "/bus";
        struct stat found;
        if (stat(bus.c_str(), &found) == 0 && S_ISSOCK(found.st_mode) &&
            found.st_uid == geteuid()) {
            address = "unix:path=" + escapedAddressValue(bus);
        }
    }
    setForAskletAlone("DBUS_SESSION_BUS_ADDRESS", address.c_str());
}

const std::vector<std::string>& dialogOnlyVariables() {
    return setForDialogs();
}

std::vector<char*> programEnvironment() {
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry) {
        if (!namesOneOf(*entry, dialogOnlyVariables())) environment.push_back(*entry);
    }
    environment.push_back(nullptr);
    return environment;
}

}  // namespace platform
