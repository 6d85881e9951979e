// Fails the test during which the game logged an error it did not expect. A fixture holds one
// from SetUp to TearDown; a test that means to provoke an error says which, by a piece of its
// text (expectError), and the error must then come.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"

namespace lily::testing {

class ErrorWatch {
  public:
    // Watches from now on (the log's one sink is ours until stop).
    void start() {
        errors_.clear();
        expected_.clear();
        eng::setLogSink(&ErrorWatch::sink, this);
    }
    // The error lines seen that no expectError names fail the test, and so does an expected
    // error that never came.
    void stop() {
        eng::setLogSink(nullptr, nullptr);
        std::vector<bool> seen(expected_.size(), false);
        for (const std::string& line : errors_) {
            bool wanted = false;
            for (std::size_t i = 0; i < expected_.size(); ++i) {
                if (line.find(expected_[i]) != std::string::npos) {
                    seen[i] = true;
                    wanted = true;
                }
            }
            if (!wanted)
                ADD_FAILURE() << "the game logged an error: " << line;
        }
        for (std::size_t i = 0; i < expected_.size(); ++i) {
            if (!seen[i])
                ADD_FAILURE() << "the test expected an error containing \"" << expected_[i]
                              << "\", and none came";
        }
    }
    void expectError(std::string part) { expected_.push_back(std::move(part)); }
    const std::vector<std::string>& errors() const { return errors_; }

  private:
    static void sink(eng::LogLevel level, const char* line, void* user) {
        if (level == eng::LogLevel::Error)
            static_cast<ErrorWatch*>(user)->errors_.emplace_back(line);
    }
    std::vector<std::string> errors_;
    std::vector<std::string> expected_;
};

}  // namespace lily::testing
