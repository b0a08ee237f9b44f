#include "platform/posix/trust_rule.h"

#include <errno.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace platform {

namespace {

// As many links as the system follows in one path.
constexpr int linksFollowed = 40;

// Takes the first part of `rest` off it; empty parts and "." are skipped.
std::string takeFirstPart(std::string& rest) {
    for (;;) {
        const size_t slash = rest.find('/');
        std::string part = rest.substr(0, slash);
        rest.erase(0, slash == std::string::npos ? rest.size() : slash + 1);
        if ((!part.empty() && part != ".") || rest.empty()) return part;
    }
}

bool onlyEmptyPartsIn(const std::string& rest) {
    return rest.find_first_not_of("/.") == std::string::npos &&
           rest.find("..") == std::string::npos;
}

std::string parentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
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
    if (path[0] != '/') {
        check.reason = path + " is no absolute path";
        return check;
    }
    // The whole way is walked: the reason given is the one nearest the file.
    std::string current = "/";
    std::string rest = path;
    if (lstat("/", &status) == 0) check.reason = entryReason("/", status, onlyEmptyPartsIn(rest));
    int links = 0;
    while (!onlyEmptyPartsIn(rest)) {
        const std::string part = takeFirstPart(rest);
        if (part == "..") {
            current = parentOf(current);  // checked on the way down
            continue;
        }
        const std::string next = (current == "/" ? "" : current) + "/" + part;
        if (lstat(next.c_str(), &status) != 0) {
            check.reason = next + ": " + strerror(errno);
            break;
        }
        const bool last = onlyEmptyPartsIn(rest);
        if (std::string reason = entryReason(next, status, last); !reason.empty()) {
            check.reason = std::move(reason);
        }
        if (!S_ISLNK(status.st_mode)) {
            current = next;
            continue;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(next.c_str(), target.data(), target.size());
        if (++links > linksFollowed || length <= 0) {
            check.reason = next + ": " + strerror(length <= 0 ? errno : ELOOP);
            break;
        }
        target.resize(static_cast<size_t>(length));
        if (target[0] == '/') current = "/";
        rest = target + "/" + rest;
        // The file itself must still be a regular file at the link's end.
        if (last && onlyEmptyPartsIn(target)) check.reason = next + " is no regular file";
    }
    check.path = current;
    return check;
}

}  // namespace platform
