// SPDX-License-Identifier: MIT
// asklet.exe for the tests, holding its boxes at one stage of their life for
// a while: ASKLET_HOLD_BOX=STAGE:MS, STAGE one of registered, initialising,
// initialised, recreated, shown (platform/win32/box_stages.h).
#include <cstdlib>
#include <cwchar>
#include <string>

#include "platform/win32/box_stages.h"

#include <windows.h>

namespace platform {

void reachedBoxStage(BoxStage stage) {
    wchar_t hold[64] = {};
    if (!::GetEnvironmentVariableW(L"ASKLET_HOLD_BOX", hold, 64)) return;
    const std::wstring setting = hold;
    const size_t colon = setting.find(L':');
    if (colon == std::wstring::npos) return;
    static constexpr const wchar_t* names[] = {L"registered", L"initialising", L"initialised",
                                               L"recreated", L"shown"};
    if (setting.substr(0, colon) != names[static_cast<int>(stage)]) return;
    ::Sleep(static_cast<::DWORD>(std::wcstoul(setting.c_str() + colon + 1, nullptr, 10)));
}

}  // namespace platform
