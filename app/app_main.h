// SPDX-License-Identifier: MIT
// The program's entry and the order of one run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/answers.h"
#include "app/command_line.h"
#include "params/parameters.h"
#include "params/token_splitter.h"
#include "platform/types.h"

// The process's results.
constexpr int exitSuccess = 0;
constexpr int exitFailure = 1;
// --ask: a mistake in the options, or no prompt could be shown.
constexpr int exitMistake = 2;

// The entry: the command line is one text of blank-separated options.
// Returns the exit status: exitSuccess when the run asked and the chosen
// command was handed over and taken, or the answer chose none; exitFailure
// when the parameter file failed, the prompt could not be shown, or the
// chosen command did not start. A request as the first argument
// (requested_action.h) shows its text instead of a run.
// kept by design: `previousInstance` and `showState`, which no run reads.
int appMain(platform::HINSTANCE instance, platform::HINSTANCE previousInstance,
            const char16_t* commandLine, int showState);

// The entry where the platform has already split the command line, as a
// POSIX shell does; the run goes on as after the splitting.
int appMainWithTokens(platform::HINSTANCE instance, const TokenList& tokens);

// Fetches the program's path and fills the parameters; false once the
// parameter file's messages have been shown.
// kept by design: the device's first step of a run, which the tests take;
// the run itself goes through the request words first.
bool prepareRun(platform::HINSTANCE instance, const char16_t* commandLine);

// The answer of the preselected button, which a timeout gives.
int defaultAnswer();
