#include "record/new_name.h"

#include <sys/stat.h>
#include <time.h>

std::string new_file_name(const char* prefix, const char* extension) {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    strftime(stamp, sizeof stamp, "-%Y%m%d-%H%M%S", &local);
    const std::string stem = std::string(prefix) + stamp;
    std::string name = stem + "." + extension;
    struct stat st {};
    for (int n = 2; lstat(name.c_str(), &st) == 0; ++n)
        name = stem + "-" + std::to_string(n) + "." + extension;
    return name;
}
