#include "platform/posix/trust_rule.h"

#include <errno.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <string_view>
#include <utility>

namespace platform {

namespace {

// As many links as the system follows in one path.
constexpr int linksFollowed = 40;

void appendParts(std::deque<std::string>& parts, std::string_view path, bool inFront) {
    std::deque<std::string> split;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".") split.emplace_back(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    parts.insert(inFront ? parts.begin() : parts.end(), split.begin(), split.end());
}

std::string parentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string joined(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Why the entry may not be used; `last` for the file itself.
std::string entryReason(const std::string& path, const struct stat& status, bool last) {
    const uid_t user = geteuid();
    if (status.st_uid != 0 && status.st_uid != user) {
        return path + " belongs to user " + std::to_string(status.st_uid);
    }
    if (S_ISLNK(status.st_mode)) return {};  // a link's own mode means nothing
    if (last && !S_ISREG(status.st_mode)) return path + " is no regular file";
    const bool sticky = S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX);
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) && !sticky) {
        return path + " may be written by others";
    }
    return {};
}

}  // namespace

TrustCheck checkTrust(const std::string& path) {
    TrustCheck check;
    struct stat status;
    // A file that is not there is no danger; its reader says that it is missing.
    if (stat(path.c_str(), &status) != 0) return check;
    check.found = true;
    if (path.empty() || path[0] != '/') {
        check.reason = path + " is no absolute path";
        return check;
    }
    std::deque<std::string> parts;
    appendParts(parts, path, false);
    std::string current = "/";
    int links = 0;
    if (lstat("/", &status) != 0) {
        check.reason = std::string("/: ") + strerror(errno);
        return check;
    }
    // The whole way is walked: the reason given is the one nearest the file.
    check.reason = entryReason("/", status, parts.empty());
    while (!parts.empty()) {
        const std::string part = parts.front();
        parts.pop_front();
        if (part == "..") {
            current = parentOf(current);  // checked on the way down
            continue;
        }
        const std::string next = joined(current, part);
        if (lstat(next.c_str(), &status) != 0) {
            check.reason = next + ": " + strerror(errno);
            break;
        }
        if (std::string reason = entryReason(next, status, parts.empty()); !reason.empty()) {
            check.reason = std::move(reason);
        }
        if (S_ISLNK(status.st_mode)) {
            if (++links > linksFollowed) {
                check.reason = next + ": " + strerror(ELOOP);
                break;
            }
            std::string target(PATH_MAX, '\0');
            const ssize_t length = readlink(next.c_str(), target.data(), target.size());
            if (length <= 0) {
                check.reason = next + ": " + strerror(errno);
                break;
            }
            target.resize(static_cast<size_t>(length));
            if (target[0] == '/') current = "/";
            appendParts(parts, target, true);
            // The file itself must still be a regular file at the link's end.
            if (parts.empty()) check.reason = next + " is no regular file";
            continue;
        }
        current = next;
    }
    check.path = current;
    return check;
}

}  // namespace platform
