// SPDX-License-Identifier: MIT
// --ask: the prompt as a script's question. The answer goes to the script,
// as a word on standard output and as the exit status; no command starts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "params/token_splitter.h"

// The word a script reads for an answer code ("ok", "cancel", "yes", "no");
// empty for 0, a prompt that could not be shown.
std::u16string_view answerWord(int32_t answerCode);

// Reads `options` (those after --ask) as a run does, but only a parameter
// file that -paramFile= names, and with no timeout unless one is given; a
// mistake in them is told before anything is shown, and nothing is. Then
// shows the prompt and writes its answer's word. Returns 0 for OK and Yes,
// 1 for No and Cancel, 2 for a mistake or a prompt that could not be shown.
// `splitLine`: the tokens when the run split the command line itself.
int answerScript(const TokenList& options, const TokenList* splitLine,
                 const std::u16string& programName);
