// SPDX-License-Identifier: MIT
#include "platform/win32/shell_link.h"

#include "platform/win32/com_scope.h"
#include "platform/win32/system_library.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

namespace platform {

namespace {

// How many links may stand in a row before the last one's target.
constexpr int linkChainLimit = 4;

}  // namespace

bool hasLinkEnding(std::wstring_view path) {
    constexpr std::wstring_view ending = L".lnk";
    if (path.size() < ending.size()) return false;
    const wchar_t* end = path.data() + path.size() - ending.size();
    return ::_wcsnicmp(end, ending.data(), ending.size()) == 0;
}

std::optional<std::wstring> shellLinkTarget(const wchar_t* path) {
    ComScope com;
    static const auto createInstance =
        systemFunction<decltype(::CoCreateInstance)>(L"ole32.dll", "CoCreateInstance");
    IShellLinkW* link = nullptr;
    if (!createInstance ||
        FAILED(createInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
        return std::nullopt;
    }
    std::optional<std::wstring> target;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        if (SUCCEEDED(file->Load(path, STGM_READ))) {
            // A link's path is a counted string of at most 32767 characters.
            std::wstring linked(32768, L'\0');
            if (link->GetPath(linked.data(), static_cast<int>(linked.size()), nullptr, 0) != S_OK) {
                linked.clear();
            }
            linked.resize(linked.find(L'\0'));
            target = std::move(linked);
        }
        file->Release();
    }
    link->Release();
    return target;
}

bool linkChainEnds(const wchar_t* path) {
    std::wstring current = path;
    for (int links = 0; links < linkChainLimit; ++links) {
        const std::optional<std::wstring> target = shellLinkTarget(current.c_str());
        if (!target || !hasLinkEnding(*target)) return true;
        current = *target;
    }
    return !shellLinkTarget(current.c_str());
}

}  // namespace platform
