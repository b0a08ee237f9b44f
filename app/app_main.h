// The program's entry and the order of one run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "params/parameters.h"
#include "params/token_splitter.h"
#include "platform/types.h"

// The command line as the run splits it: at blanks, with double quotes and
// apostrophes around a value that holds blanks.
constexpr std::u16string_view commandLineDelimiters = u" ";
constexpr std::u16string_view commandLineQuotes = u"\"'";

// The process's results.
constexpr int exitSuccess = 0;
constexpr int exitFailure = 1;

// The entry: the command line is one text of blank-separated options.
// Returns the exit status: exitSuccess when the run asked and the chosen
// command was handed over and taken, or the answer chose none; exitFailure
// when the parameter file failed, the prompt could not be shown, or the
// chosen command did not start. A request as the first argument
// (requested_action.h) shows its text instead of a run.
int appMain(platform::HINSTANCE instance, platform::HINSTANCE previousInstance,
            const char16_t* commandLine, int showState);

// The entry where the platform has already split the command line, as a
// POSIX shell does; the run goes on as after the splitting.
int appMainWithTokens(platform::HINSTANCE instance, const TokenList& tokens);

// Fetches the program's path and fills the parameters; false after the
// parameter step has shown its messages.
bool prepareRun(platform::HINSTANCE instance, const char16_t* commandLine);

// The answer of the preselected button, which a timeout gives.
int defaultAnswer();
int defaultAnswerOf(const Parameters& parameters);

// The command that an answer selects: command1 for OK and Yes, command2 for
// No, nothing for any other answer.
std::u16string selectCommand(const Parameters& parameters, int32_t answerCode);
