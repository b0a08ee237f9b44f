// SPDX-License-Identifier: MIT
// A box's own controls of one window class, found by the system's search by
// class: under Wine each step of a walk over all of a box's children is a
// call to wineserver, and a message box has a dozen before it lays itself
// out, where the search costs one call for each control found.
#pragma once

#include <windows.h>

namespace platform {

// The first child of `box` of the class `className`, in the box's order,
// for which `wanted` is true; null when there is none.
template <class Wanted>
::HWND childOfClass(::HWND box, const wchar_t* className, Wanted wanted) {
    for (::HWND child = ::FindWindowExW(box, nullptr, className, nullptr); child;
         child = ::FindWindowExW(box, child, className, nullptr)) {
        if (wanted(child)) return child;
    }
    return nullptr;
}

// Calls `each` with every child of `box` of the class `className`, in order.
template <class Each>
void forEachChildOfClass(::HWND box, const wchar_t* className, Each each) {
    childOfClass(box, className, [&](::HWND child) {
        each(child);
        return false;
    });
}

}  // namespace platform
