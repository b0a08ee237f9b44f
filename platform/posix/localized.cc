// The platform's own texts through gettext, from the catalogues that go with
// the program: installed, or in the build tree.
#include "platform/localized.h"

#include <glob.h>
#include <libintl.h>

#include <mutex>
#include <string>

#include "platform/posix/program_path.h"

namespace platform {

namespace {

constexpr const char* domain = "asklet";

// Where the catalogues lie, relative to the folder of the program's own file
// (links followed): installed (bin/../share/locale), and in the build tree.
constexpr const char* catalogueFolders[] = {"/../share/locale", "/locale"};

std::string globEscaped(const std::string& path) {
    std::string escaped;
    for (const char c : path) {
        if (c == '*' || c == '?' || c == '[' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// Whether the folder holds a catalogue of the program in any language.
bool holdsCatalogues(const std::string& folder) {
    const std::string pattern = globEscaped(folder) + "/*/LC_MESSAGES/" + domain + ".mo";
    glob_t found;
    const bool any = glob(pattern.c_str(), GLOB_NOSORT, nullptr, &found) == 0;
    globfree(&found);
    return any;
}

// Without catalogues of its own beside it, gettext looks in the system's
// folder.
void bindCatalogues() {
    const std::string program = runningExecutableFolder();
    for (const char* relative : catalogueFolders) {
        if (program.empty()) break;
        const std::string folder = program + relative;
        if (holdsCatalogues(folder)) {
            bindtextdomain(domain, folder.c_str());
            break;
        }
    }
    // Every text of the program is UTF-8, whatever the locale's encoding.
    bind_textdomain_codeset(domain, "UTF-8");
}

}  // namespace

const char* localized(const char* english) {
    static std::once_flag bound;
    std::call_once(bound, bindCatalogues);
    return dgettext(domain, english);
}

}  // namespace platform
