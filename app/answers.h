// SPDX-License-Identifier: MIT
// What an answer means to the run: the answer a timeout gives, and the
// command an answer selects.
#pragma once

#include <cstdint>
#include <string>

#include "params/parameters.h"

// The answer of the preselected button, which a timeout gives.
int defaultAnswerOf(const Parameters& parameters);

// Whether the box that the parameters make has the button of `answerCode`:
// a timeout that gives Cancel closes a Yes/No box without pressing one.
bool answerHasButton(const Parameters& parameters, int32_t answerCode);

// The command that an answer selects: command1 for OK and Yes, command2 for
// No, nothing for any other answer.
std::u16string selectCommand(const Parameters& parameters, int32_t answerCode);
