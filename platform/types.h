// SPDX-License-Identifier: MIT
// The system library's types and constants, with the values of Windows CE,
// the handheld system Asklet was first written for ("the device").
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

using BOOL = int32_t;
using UINT = uint32_t;
using DWORD = uint32_t;
using WCHAR = char16_t;
using HANDLE = void*;
using HWND = void*;
using HINSTANCE = void*;

// Message-box style: one button set, one icon, one default button, and flags.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_DEFBUTTON1 = 0x0;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_TOPMOST = 0x40000;

// Masks that pick one group out of a style word.
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONMASK = 0xF0;
constexpr UINT MB_DEFMASK = 0xF00;

// Message-box results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

constexpr DWORD INFINITE = 0xFFFFFFFF;
// WaitForMultipleObjects: the first handle signalled (add its index), or
// the time limit passed.
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 0x102;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;

constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;

using LPTHREAD_START_ROUTINE = DWORD (*)(void* parameter);

// A shell request. The field layout is Windows CE's, where it measures 60
// bytes; elsewhere cbSize carries whatever this record measures there.
struct SHELLEXECUTEINFO {
    DWORD cbSize;
    uint32_t fMask;
    HWND hwnd;
    const WCHAR* lpVerb;
    const WCHAR* lpFile;
    const WCHAR* lpParameters;
    const WCHAR* lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    const WCHAR* lpClass;
    void* hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;
};

}  // namespace platform
