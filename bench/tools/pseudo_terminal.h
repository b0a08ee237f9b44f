// SPDX-License-Identifier: MIT
// A pseudo-terminal whose output the probe reads and times: the moment of the
// last byte tells when a prompt is complete.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

class PseudoTerminal {
public:
    PseudoTerminal();  // 80 columns, 24 rows
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    ~PseudoTerminal();

    int fd() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }
    // Reads what the program wrote.
    void handleOutput();
    int64_t lastOutputNs() const { return lastOutputNs_; }
    const std::string& output() const { return output_; }
    // Types text as the user would; returns the moment it was sent.
    int64_t type(const std::string& keys);

private:
    int master_;
    std::string slavePath_;
    int heldSlave_;  // keeps the master from reporting a hang-up
    std::string output_;
    int64_t lastOutputNs_ = 0;
};

}  // namespace bench
