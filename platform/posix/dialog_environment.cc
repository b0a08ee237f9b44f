#include "platform/posix/dialog_environment.h"

#include <stdlib.h>
#include <string.h>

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

}  // namespace

void setForAskletAlone(const char* name, const char* value) {
    if (getenv(name) || setenv(name, value, 0) != 0) return;
    setForDialogs().push_back(name);
}

void disableGlForDialogs() {
    setForAskletAlone("GDK_GL", "disable");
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
