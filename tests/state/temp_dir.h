// A test fixture that runs each test in a fresh directory of its own, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

class InTempDir : public testing::Test {
  protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        char tmpl[] = "/tmp/state_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    // Entries of the test's directory.
    static long entries() { return std::distance(std::filesystem::directory_iterator("."), {}); }

  private:
    std::filesystem::path old_, dir_;
};
