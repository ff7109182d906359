// The recovery rack's writer when no thread can be had: the request is said in one line,
// kept in memory and done at the next try; nothing throws.
#include "storage/background_file.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>

#include "temp_dir.h"

// The sanitizers start threads through pthread_create interceptors of their own, which a
// second definition here would replace (or collide with): the case runs without them.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SANITIZED 1
#endif

namespace {

bool g_no_threads = false;  // pthread_create fails as it does with no threads left

std::string contents(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

#ifndef SANITIZED
// std::thread starts its threads through this symbol, so the test can take them away.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                              void* arg) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (g_no_threads) return EAGAIN;
    return real(thread, attr, start, arg);
}
#endif

class BackgroundFileTest : public InTempDir {};

TEST_F(BackgroundFileTest, NoThreadKeepsTheWorkForTheNextTry) {
#ifdef SANITIZED
    GTEST_SKIP() << "threads cannot be taken away under a sanitizer";
#endif
    const int dir = open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    {
        BackgroundFile file(dir, "kept.rack", "./kept.rack");
        g_no_threads = true;
        file.write({'o', 'n', 'e'});  // must not throw
        file.wait();                  // must not wait for ever
        EXPECT_NE(file.trouble().find("Cannot start a thread to write ./kept.rack"),
                  std::string::npos)
            << file.trouble();
        EXPECT_NE(file.trouble().find("kept in memory"), std::string::npos);
        EXPECT_EQ(access("kept.rack", F_OK), -1);
        g_no_threads = false;
        file.wait();  // tried again: the thread starts and writes what waited
        EXPECT_EQ(contents("kept.rack"), "one");
        EXPECT_EQ(file.trouble(), "");
    }
    {
        BackgroundFile file(dir, "quit.rack", "./quit.rack");
        g_no_threads = true;
        file.write({'t', 'w', 'o'});
        file.finish_here();  // at quit: written on the caller's thread
        g_no_threads = false;
        EXPECT_EQ(contents("quit.rack"), "two");
        EXPECT_EQ(file.trouble(), "");
    }
    close(dir);
}
