// The platform's own texts through gettext, from the catalogues that go with
// the program: installed, or in the build tree, and only where nobody but
// root and the user may have put them.
#include "platform/localized.h"

#include <glob.h>
#include <libintl.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/diagnostics.h"
#include "platform/posix/program_path.h"
#include "platform/posix/trust_rule.h"
#include "platform/utf8.h"
#include "platform/visible_text.h"

namespace platform {

namespace {

constexpr const char* domain = "asklet";

// Where the catalogues lie, compiled in: below the install prefix, and in
// the build tree, which comes first for the program built there.
std::vector<std::string> catalogueFolders() {
    std::vector<std::string> folders = {ASKLET_INSTALLED_LOCALE_FOLDER, ASKLET_BUILD_LOCALE_FOLDER};
    if (runningExecutableFolder() == ASKLET_BUILD_FOLDER) std::swap(folders[0], folders[1]);
    return folders;
}

std::string globEscaped(const std::string& path) {
    std::string escaped;
    for (const char c : path) {
        if (c == '*' || c == '?' || c == '[' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// A locale's or catalogue folder's language: "ja" of "ja_JP.UTF-8@mod".
std::string languageOf(std::string_view name) {
    return std::string(name.substr(0, name.find_first_of("_.@")));
}

// The languages whose catalogues gettext may open in this run: those of
// LANGUAGE, or of the locale's messages; none in the C locale.
std::vector<std::string> languagesInUse() {
    const char* messages = setlocale(LC_MESSAGES, nullptr);
    if (!messages || strcmp(messages, "C") == 0 || strcmp(messages, "POSIX") == 0) return {};
    const char* chosen = getenv("LANGUAGE");
    std::string_view names = chosen && *chosen ? chosen : messages;
    std::vector<std::string> languages;
    for (;;) {
        const size_t colon = names.find(':');
        languages.push_back(languageOf(names.substr(0, colon)));
        if (colon == std::string_view::npos) return languages;
        names.remove_prefix(colon + 1);
    }
}

// The program's catalogues in the folder, in the languages given.
std::vector<std::string> cataloguesIn(const std::string& folder,
                                      const std::vector<std::string>& languages) {
    const std::string pattern = globEscaped(folder) + "/*/LC_MESSAGES/" + domain + ".mo";
    glob_t found;
    std::vector<std::string> files;
    if (glob(pattern.c_str(), GLOB_NOSORT, nullptr, &found) == 0) {
        for (size_t i = 0; i < found.gl_pathc; ++i) {
            const std::string_view file = found.gl_pathv[i];
            const std::string_view language = file.substr(folder.size() + 1);
            if (std::find(languages.begin(), languages.end(),
                          languageOf(language.substr(0, language.find('/')))) != languages.end()) {
                files.emplace_back(file);
            }
        }
    }
    globfree(&found);
    return files;
}

// Whether every catalogue passes the trust rule; each that does not is named
// with its reason.
bool allTrusted(const std::vector<std::string>& catalogues) {
    bool trusted = true;
    for (const std::string& catalogue : catalogues) {
        const TrustCheck check = checkTrust(catalogue);
        if (check.reason.empty()) continue;
        writeDiagnostic(catalogue + " not used: " + check.reason);
        trusted = false;
    }
    return trusted;
}

// The first folder that holds catalogues of the program in the languages in
// use, all of them trusted, is bound; false when there is none, and the
// texts stay English.
bool bindCatalogues() {
    const std::vector<std::string> languages = languagesInUse();
    for (const std::string& folder : catalogueFolders()) {
        const std::vector<std::string> catalogues = cataloguesIn(folder, languages);
        if (catalogues.empty() || !allTrusted(catalogues)) continue;
        bindtextdomain(domain, folder.c_str());
        // Every text of the program is UTF-8, whatever the locale's encoding.
        bind_textdomain_codeset(domain, "UTF-8");
        return true;
    }
    return false;
}

// A translation as the program shows any text: control and bidirectional
// characters visible, line feeds and tabs kept. Made once for each text, and
// never released, as the texts of a catalogue are not.
const char* shownAsText(const char* translated) {
    // A few dozen, each made once; a node never moves, so neither does its text.
    struct Shown {
        const char* translated;
        std::string visible;
        const Shown* next;
    };
    static std::mutex guard;
    static const Shown* first = nullptr;
    std::lock_guard lock(guard);
    for (const Shown* shown = first; shown; shown = shown->next) {
        if (shown->translated == translated) return shown->visible.c_str();
    }
    first = new Shown{translated, encodeUtf8(visibleText(decodeUtf8(translated), true)), first};
    return first->visible.c_str();
}

}  // namespace

const char* localized(const char* english) {
    static std::once_flag bound;
    static bool translated = false;
    std::call_once(bound, [] { translated = bindCatalogues(); });
    if (!translated) return english;
    const char* text = dgettext(domain, english);
    return text == english ? english : shownAsText(text);
}

}  // namespace platform
