// SPDX-License-Identifier: MIT
// A fixture that runs the whole program on the fake platform, with its
// parameter file in a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>

#include "app/app_main.h"
#include "app/app_state.h"
#include "fake/platform_fake.h"
#include "support/temp_folder.h"

class FakeRun : public ::testing::Test {
protected:
    void SetUp() override {
        platform::fake::reset();
        freshAppState();
        platform::fake::setModulePath(programPath());
    }

    void TearDown() override {
        platform::fake::endBlockedCalls();
        if (run.valid()) run.wait();
        platform::fake::reset();
        freshAppState();
    }

    // The fake splits paths at backslashes: its program folder is the real
    // folder's "apps\" prefix, so files beside the program are real files.
    std::u16string programFolder() const { return folder.u16string() + u"/apps"; }
    std::u16string pathBesideProgram(const std::u16string& name) const {
        return programFolder() + u"\\" + name;
    }
    std::u16string programPath() const { return pathBesideProgram(u"Asklet.exe"); }
    std::u16string parameterFilePath() const { return pathBesideProgram(u"AskletParam.txt"); }

    void writeFile(const std::u16string& name, const std::string& bytes) const {
        std::ofstream(std::filesystem::path(pathBesideProgram(name)), std::ios::binary) << bytes;
    }
    void writeParameterFile(const std::string& bytes) const {
        writeFile(u"AskletParam.txt", bytes);
    }

    // Starts appMain on a thread of its own, so that the test can answer boxes.
    void start(const std::u16string& commandLine) {
        line = commandLine;
        run = std::async(std::launch::async,
                         [this] { return appMain(nullptr, nullptr, line.c_str(), 0); });
    }

    // The exit code once the run has ended; fails the test after five seconds.
    int finish() {
        if (run.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "the run did not end";
            return -1;
        }
        return run.get();
    }

    // The whole run with scripted answers.
    int runToEnd(const std::u16string& commandLine, std::vector<int> answers) {
        platform::fake::scriptBoxAnswers(answers);
        start(commandLine);
        return finish();
    }

    static void freshAppState() {
        std::destroy_at(&appState());
        std::construct_at(&appState());
    }

    TempFolder temp;
    const std::filesystem::path& folder = temp.path();
    std::u16string line;
    std::future<int> run;
};
