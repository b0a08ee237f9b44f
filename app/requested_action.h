// The words that ask for a text instead of a run. They can never be options,
// since every option name ends in "=".
#pragma once

#include "params/token_splitter.h"

enum class RequestedAction { run, help, version, check };

// help when any argument is exactly "--help" or "-h", else version for
// "--version", else check for "--check"; run otherwise.
RequestedAction requestedAction(const TokenList& tokens);

// The tokens without the words that ask for a check, which are no options.
TokenList withoutCheckWords(const TokenList& tokens);
