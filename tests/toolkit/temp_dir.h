// A fresh temporary directory made the working directory for one test, then removed.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class TempDir {
  public:
    TempDir() {
        char pattern[] = "/tmp/toolkit_test_XXXXXX";
        path_ = mkdtemp(pattern);
        char* old = getcwd(nullptr, 0);
        old_ = old;
        std::free(old);
        if (chdir(path_.c_str()) != 0) std::abort();
    }
    ~TempDir() {
        if (chdir(old_.c_str()) != 0) std::abort();
        // A folder left behind in /tmp fails no test.
        [[maybe_unused]] const int removed = std::system(("rm -rf '" + path_ + "'").c_str());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }

    // Writes text into a file of the directory.
    static void write(const std::string& name, const std::string& text) {
        FILE* f = std::fopen(name.c_str(), "w");
        if (!f) std::abort();
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }

  private:
    std::string path_;
    std::string old_;
};
