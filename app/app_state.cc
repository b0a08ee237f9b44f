// SPDX-License-Identifier: MIT
#include "app/app_state.h"

AppState& appState() {
    static AppState* const state = new AppState;
    return *state;
}
