#pragma once
// Runs a shell command for a test: its exit code and what it printed (both streams).
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testing_util {

struct Exit {
    int code = -1;
    std::string output;
};

inline Exit run(const std::string& command) {
    Exit r;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) r.output += buf;
    int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testing_util
