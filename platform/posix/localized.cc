// SPDX-License-Identifier: MIT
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

#include "platform/common/utf8.h"
#include "platform/common/visible_text.h"
#include "platform/posix/diagnostics.h"
#include "platform/posix/own_places.h"
#include "platform/posix/program_path.h"
#include "platform/posix/trust_rule.h"

namespace platform {

namespace {

constexpr const char* domain = "asklet";

// Where the catalogues lie, compiled in (own_places.h): below the install
// prefix, and in the build tree, which comes first for the program run there.
std::vector<std::string> catalogueFolders() {
    std::vector<std::string> folders = {installedLocaleFolder()};
    if (const std::string build = buildTreeFolder(); !build.empty()) {
        folders.push_back(build + "/locale");
        if (runningExecutableFolder() == build) std::swap(folders[0], folders[1]);
    }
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

// The entries of the folder that match `pattern` (after "folder/") and
// belong to the languages given.
std::vector<std::string> inLanguages(const std::string& folder, const std::string& pattern,
                                     const std::vector<std::string>& languages) {
    glob_t found;
    std::vector<std::string> entries;
    if (glob((globEscaped(folder) + "/" + pattern).c_str(), GLOB_NOSORT, nullptr, &found) == 0) {
        for (size_t i = 0; i < found.gl_pathc; ++i) {
            const std::string_view entry = found.gl_pathv[i];
            const std::string_view language = entry.substr(folder.size() + 1);
            if (std::find(languages.begin(), languages.end(),
                          languageOf(language.substr(0, language.find('/')))) != languages.end()) {
                entries.emplace_back(entry);
            }
        }
    }
    globfree(&found);
    return entries;
}

// Whether the entry passes the trust rule with nobody else able to add or
// replace anything on the way; one that does not is named with its reason.
// `found` tells whether it is there.
bool closedToOthers(const std::string& path, TrustedKind kind, bool& found) {
    const TrustCheck check = openTrusted(path, kind, StickyFolders::closed);
    found = check.found;
    if (!check.found || check.reason.empty()) return true;
    writeDiagnostic(path + " not used: " + check.reason);
    return false;
}

// gettext opens its catalogues by name, under several names for each
// language (ja_JP.UTF-8, ja_JP, ja): a folder is used only when nobody else
// can create or replace anything in it, in the folders of its languages in
// use, or above it, sticky folders included. For each language the deepest
// entry there is walked, which checks those above it.
bool closedToOthers(const std::string& folder, const std::vector<std::string>& languages) {
    bool found = false;
    if (!closedToOthers(folder, TrustedKind::folder, found)) return false;
    bool closed = true;
    for (std::string language : inLanguages(folder, "*/", languages)) {
        language.pop_back();  // the slash that made glob match folders only
        const std::string messages = language + "/LC_MESSAGES";
        closed = closedToOthers(messages + "/" + domain + ".mo", TrustedKind::regularFile, found) &&
                 closed;
        if (found) continue;
        closed = closedToOthers(messages, TrustedKind::folder, found) && closed;
        if (found) continue;
        closed = closedToOthers(language, TrustedKind::folder, found) && closed;
    }
    return closed;
}

// The first folder that holds catalogues of the program in the languages in
// use, and that nobody else can change, is bound; false when there is none,
// and the texts stay English.
bool bindCatalogues() {
    const std::vector<std::string> languages = languagesInUse();
    for (const std::string& folder : catalogueFolders()) {
        const std::string catalogues = std::string("*/LC_MESSAGES/") + domain + ".mo";
        if (inLanguages(folder, catalogues, languages).empty() ||
            !closedToOthers(folder, languages)) {
            continue;
        }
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
