// SPDX-License-Identifier: MIT
// The words that ask for something other than a run of the launcher. They can
// never be options, since every option name ends in "=".
#pragma once

#include <string_view>

#include "params/token_splitter.h"

enum class RequestedAction { run, help, version, check, ask };

struct RequestWord {
    std::u16string_view word;
    RequestedAction action;
    // Only where the run splits the command line itself, as on Windows.
    bool windowsOnly;
};

// Every request word, in the order --help lists them.
inline constexpr RequestWord requestWords[] = {
    {u"--help", RequestedAction::help, false},
    {u"-h", RequestedAction::help, false},
    {u"-help", RequestedAction::help, false},  // as X programs take it
    {u"--version", RequestedAction::version, false},
    {u"--check", RequestedAction::check, false},
    {u"--ask", RequestedAction::ask, false},
    {u"/?", RequestedAction::help, true},  // as Windows programs take it
    {u"-?", RequestedAction::help, true},
};

// What the first argument asks for, letter case ignored, with the Windows
// words where `windowsWords`; run for anything else. The words ask nothing
// anywhere else.
RequestedAction requestedAction(const TokenList& tokens, bool windowsWords);

// True for a word that asks for something as the first argument.
bool isRequestWord(std::u16string_view token, bool windowsWords);

// The options that follow the request.
TokenList optionsAfterRequest(const TokenList& tokens);
