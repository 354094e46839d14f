#pragma once

#include <string>
#include <vector>

// Some echo cases need a network the test controls: a target that never
// answers, a system where ICMP sockets are refused. The test binary runs one
// of its own tests again in a child process set up that way; the inner test
// skips itself unless it runs in such a child.
namespace EchoChild {

// True inside a child started by the functions below.
bool inChild();

struct Outcome {
    std::string skipReason;  // not empty: the child could not be set up
    int status = -1;         // exit status of the child
    std::string output;      // its standard output and error
    // The inner test ran and passed.
    bool passed(const std::string& testName) const;
};

// Runs the test `filter` of this binary inside a fresh network namespace
// with its loopback up and the given sysctl settings ("name=value"),
// optionally without the capability to open raw sockets.
Outcome runInNamespace(const std::vector<std::string>& sysctls, const std::string& filter,
                       bool withoutRawSockets = false);

}  // namespace EchoChild
