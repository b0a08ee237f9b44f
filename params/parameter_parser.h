// SPDX-License-Identifier: MIT
// Fills the parameter record from the command line and the parameter file.
#pragma once

#include <string>
#include <string_view>

#include "params/parameters.h"
#include "params/parse_record.h"
#include "params/token_splitter.h"
#include "platform/file_read.h"

// The default parameter file for an empty `value`: the program's path without
// the extension of its file name, then "Param.txt". Otherwise `value` itself
// when it is an absolute path (rooted at the separator, or at a drive letter
// and its backslash), or `value` in the program's folder; a value that names
// a file by a drive's working folder stays as written.
std::u16string resolveParameterFilePath(std::u16string_view programPath, std::u16string_view value);

// Whether `path` names a file by the working folder of a drive, as C:x.txt
// (and 1:x.txt) does where paths have drives: such a file is never read.
bool namesWorkingFolderFile(std::u16string_view path);

// The last part of a path.
std::u16string programFileName(std::u16string_view path);

class ParameterParser {
public:
    // Applies one token: a setting that is given already keeps its value
    // unless `overrideGiven`.
    // kept by design: the result, true for every token.
    bool applyToken(std::u16string_view token, bool overrideGiven);

    // Applies the command line's tokens over the defaults, then the parameter
    // file's lines under them. False when the file cannot be read; its two
    // messages are then in `record.errorMessages`, for the run to show.
    bool parseParameters(std::u16string_view path, const TokenList& tokens);

    bool loadParameterFile();
    // Keeps the message in the record, for the run to show.
    void reportParameterError(const std::u16string& message);

    std::u16string programPath;
    Parameters parameters;
    // Where the tokens being applied come from; each pass sets it.
    OptionOrigin origin{OptionOrigin::Kind::commandLine};
    // Off where only a file that -paramFile= names is read: the default file
    // beside the program is then neither needed nor read.
    bool readsDefaultFile = true;
    ParseRecord record;

private:
    // applyToken, for a token whose storage `token` may be taken over by the
    // value (null: none).
    void applyOption(std::u16string_view text, std::u16string* token, bool overrideGiven);
    // Applies the file's lines as they are read.
    platform::FileRead applyParameterFile();
    void recordIgnoredToken(std::u16string_view token);
    // A line of the file for a setting that an earlier line gave.
    void recordRepeatedLine(Setting setting);
};
