// SPDX-License-Identifier: MIT
// The prompt's buttons as the parameters give them, for the texts that tell
// the user about them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "params/parameters.h"

// The value name of the button set: OK, OKCANCEL, YESNO or YESNOCANCEL.
std::u16string buttonSetName(const Parameters& parameters);

// The labels of the box's buttons, in their order, in the user's language.
std::vector<std::u16string> buttonLabels(const Parameters& parameters);

// "1", "2" or "3".
std::u16string preselectedButtonNumber(const Parameters& parameters);

// False when the preselected button is beyond the box's buttons.
bool preselectedButtonExists(const Parameters& parameters);

// The label of an answer's button: OK, Cancel, Yes or No, in the user's
// language.
std::u16string answerLabel(int32_t answerCode);
