// The words that ask for a text instead of a run. They can never be options,
// since every option name ends in "=".
#pragma once

#include <string_view>

#include "params/token_splitter.h"

enum class RequestedAction { run, help, version, check };

// What the first argument asks for, letter case ignored: help for "--help",
// "-help" or "-h", and for "/?" where `helpSwitch` (the Windows user's help switch),
// version for "--version", check for "--check"; run for anything else. The
// words ask nothing anywhere else.
RequestedAction requestedAction(const TokenList& tokens, bool helpSwitch);

// True for a word that asks for a text as the first argument.
bool isRequestWord(std::u16string_view token, bool helpSwitch);

// The options that follow the request.
TokenList optionsAfterRequest(const TokenList& tokens);
