// SPDX-License-Identifier: MIT
#include "platform/posix/trust_rule.h"

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <linux/magic.h>
#include <pwd.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <utility>
#include <vector>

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

// Whether the group is the owner's own in the user-private-group scheme: the
// owner's primary group, named as the owner, listing no member but the owner.
// Only the owner's and the group's entries are looked up, never every account.
bool groupIsOwnersOwn(uid_t owner, gid_t group) {
    std::vector<char> buffer(16384);
    struct passwd account;
    struct passwd* foundAccount = nullptr;
    if (getpwuid_r(owner, &account, buffer.data(), buffer.size(), &foundAccount) != 0 ||
        !foundAccount || account.pw_gid != group) {
        return false;
    }
    const std::string name = account.pw_name;
    struct group entry;
    struct group* foundGroup = nullptr;
    if (getgrgid_r(group, &entry, buffer.data(), buffer.size(), &foundGroup) != 0 || !foundGroup ||
        name != entry.gr_name) {
        return false;
    }
    for (char** member = entry.gr_mem; *member; ++member) {
        if (name != *member) return false;
    }
    return true;
}

// Why the entry may not be used; `last` for the entry at the path's end.
std::string entryReason(const std::string& path, const struct stat& status, bool last,
                        TrustedKind kind, StickyFolders sticky) {
    const uid_t user = geteuid();
    if (status.st_uid != 0 && status.st_uid != user) {
        return path + " belongs to user " + std::to_string(status.st_uid);
    }
    if (S_ISLNK(status.st_mode)) return {};  // a link's own mode means nothing
    if (last && kind == TrustedKind::regularFile && !S_ISREG(status.st_mode)) {
        return path + " is no regular file";
    }
    if (last && kind == TrustedKind::folder && !S_ISDIR(status.st_mode)) {
        return path + " is no folder";
    }
    const bool shared =
        sticky == StickyFolders::shared && S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX);
    const bool othersWrite =
        (status.st_mode & S_IWOTH) ||
        ((status.st_mode & S_IWGRP) && !groupIsOwnersOwn(status.st_uid, status.st_gid));
    if (othersWrite && !shared) return path + " may be written by others";
    return {};
}

// What a link of /proc that names no path (a descriptor's "pipe:[N]") leads
// to, as the system follows it.
std::string unnamedTargetReason(int folder, const std::string& name, const std::string& path) {
    const OwnedDescriptor target(openat(folder, name.c_str(), O_PATH | O_CLOEXEC));
    struct stat status;
    if (target && fstat(target.get(), &status) == 0) {
        if (S_ISFIFO(status.st_mode)) return path + " is a pipe, no regular file";
        if (S_ISSOCK(status.st_mode)) return path + " is a socket, no regular file";
    }
    return path + " is no regular file";
}

bool onProc(int descriptor) {
    struct statfs system;
    return fstatfs(descriptor, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

// The folders walked so far, each open and checked, the root first.
struct Folder {
    OwnedDescriptor descriptor;
    std::string path;
};

std::string pathBelow(const Folder& folder, const std::string& name) {
    return (folder.path == "/" ? "" : folder.path) + "/" + name;
}

}  // namespace

TrustCheck openTrusted(const std::string& path, TrustedKind kind, StickyFolders sticky) {
    TrustCheck check;
    auto fail = [&](int error) {
        check.found = false;
        check.error = error;
        check.reason.clear();
        check.descriptor = OwnedDescriptor();
        return std::move(check);
    };
    if (path.empty() || path[0] != '/') {
        check.found = true;
        check.reason = path + " is no absolute path";
        return check;
    }
    std::vector<Folder> folders;
    folders.push_back({OwnedDescriptor(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)), "/"});
    struct stat status;
    if (!folders.back().descriptor || fstat(folders.back().descriptor.get(), &status) != 0) {
        return fail(errno);
    }
    std::string rest = path;
    // The whole way is walked: the reason given is the one nearest the entry.
    check.reason = entryReason("/", status, onlyEmptyPartsIn(rest), kind, sticky);
    int links = 0;
    while (!onlyEmptyPartsIn(rest)) {
        const std::string part = takeFirstPart(rest);
        if (part == "..") {
            if (folders.size() > 1) folders.pop_back();  // checked on the way down
            continue;
        }
        const Folder& folder = folders.back();
        const std::string next = pathBelow(folder, part);
        OwnedDescriptor entry(
            openat(folder.descriptor.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!entry || fstat(entry.get(), &status) != 0) return fail(errno);
        const bool last = onlyEmptyPartsIn(rest);
        if (std::string reason =
                entryReason(next, status, last && !S_ISLNK(status.st_mode), kind, sticky);
            !reason.empty()) {
            check.reason = std::move(reason);
        }
        if (S_ISLNK(status.st_mode)) {
            std::string target(PATH_MAX, '\0');
            const ssize_t length = readlinkat(entry.get(), "", target.data(), target.size());
            if (++links > linksFollowed) return fail(ELOOP);
            if (length <= 0) return fail(length < 0 ? errno : ENOENT);
            target.resize(static_cast<size_t>(length));
            if (target[0] != '/' && target.find(':') != std::string::npos &&
                onProc(folder.descriptor.get())) {
                // A descriptor's link to what has no path: "pipe:[N]", "socket:[N]".
                check.found = true;
                check.path = next;
                check.reason = unnamedTargetReason(folder.descriptor.get(), part, next);
                return check;
            }
            if (target[0] == '/') folders.resize(1);
            rest = target + "/" + rest;
            continue;
        }
        if (!last) {
            if (!S_ISDIR(status.st_mode)) return fail(ENOTDIR);
            folders.push_back({std::move(entry), next});
            continue;
        }
        check.found = true;
        check.path = next;
        if (!check.reason.empty()) return check;
        if (kind == TrustedKind::folder) {
            check.descriptor = std::move(entry);
            return check;
        }
        // Opened for reading without waiting, and checked again as opened: the
        // same file as walked, with the rule still holding for it.
        OwnedDescriptor file(openat(folder.descriptor.get(), part.c_str(),
                                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened;
        if (!file || fstat(file.get(), &opened) != 0) return fail(errno);
        if (opened.st_dev != status.st_dev || opened.st_ino != status.st_ino) {
            check.reason = next + " was replaced while it was opened";
            return check;
        }
        check.reason = entryReason(next, opened, true, kind, sticky);
        if (check.reason.empty()) check.descriptor = std::move(file);
        return check;
    }
    // The path ends at the root, or above it.
    check.found = true;
    check.path = "/";
    if (check.reason.empty() && kind == TrustedKind::folder) {
        check.descriptor = std::move(folders.front().descriptor);
    }
    return check;
}

}  // namespace platform
