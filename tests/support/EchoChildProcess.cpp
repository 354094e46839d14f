/*
 * Reruns one test of this same binary in a child process inside a throwaway network namespace.
 * runInNamespace checks for root and the ip tool, creates a uniquely named namespace, brings
 * loopback up, applies the sysctls and can strip CAP_NET_RAW through setpriv. run then starts the
 * child through popen with the marker variable that inChild looks for, and collects the child's
 * merged output and exit status. Once created, the namespace is deleted on every path.
 */
#include "support/EchoChildProcess.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace EchoChild {

namespace {

constexpr const char* kChildVar = "KELVAN_ECHO_CHILD";

std::string selfPath()
{
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// Wraps a string in single quotes for the shell; an embedded quote closes, escapes and reopens, so
// it's becomes 'it'\''s'.
std::string quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// Runs a shell command quietly; true when it exits with 0.
bool quiet(const std::string& cmd)
{
    return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0;
}

// Returns the first executable match, trying the sbin folders before the bin ones, or an empty
// string when none is found.
std::string find(const char* name)
{
    for (const char* dir : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/"}) {
        const std::string p = std::string(dir) + name;
        if (::access(p.c_str(), X_OK) == 0)
            return p;
    }
    return {};
}

Outcome run(const std::string& prefix, const std::string& filter)
{
    Outcome o;
    const std::string cmd =
        prefix + " env " + kChildVar + "=1 " + quote(selfPath()) + " --gtest_filter=" + quote(filter) + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) {
        o.skipReason = "cannot start a child process";
        return o;
    }
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        o.output.append(buf, n);
    const int st = ::pclose(p);
    // A child ended by a signal has no exit code and is reported as -1.
    o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return o;
}

}  // namespace

bool inChild()
{
    return std::getenv(kChildVar) != nullptr;
}

bool Outcome::passed(const std::string& testName) const
{
    // A skipped inner test prints a SKIPPED line instead of this OK line, so it does not count as
    // passed.
    return skipReason.empty() && status == 0 && output.find("[       OK ] " + testName) != std::string::npos;
}

Outcome runInNamespace(const std::vector<std::string>& sysctls, const std::string& filter, bool withoutRawSockets)
{
    Outcome o;
    if (::geteuid() != 0) {
        o.skipReason = "network namespaces need root";
        return o;
    }
    const std::string ip = find("ip");
    if (ip.empty()) {
        o.skipReason = "the ip command is missing";
        return o;
    }
    static std::atomic<int> counter {0};
    // The process id plus the counter keeps names apart across parallel test processes and across
    // repeated calls in one process.
    const std::string ns = "kelvan_echo_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    if (!quiet(ip + " netns add " + ns)) {
        o.skipReason = "cannot create a network namespace (ip netns add " + ns + ")";
        return o;
    }
    std::string inNs = ip + " netns exec " + ns + " ";
    std::string drop;
    if (withoutRawSockets) {
        const std::string setpriv = find("setpriv");
        // A trial run of true shows that dropping the capability is allowed before the namespace
        // is used.
        if (setpriv.empty() || !quiet(setpriv + " --bounding-set=-net_raw --inh-caps=-net_raw true")) {
            o.skipReason = "cannot drop CAP_NET_RAW here (setpriv)";
            quiet(ip + " netns del " + ns);
            return o;
        }
        drop = setpriv + " --bounding-set=-net_raw --inh-caps=-net_raw ";
    }
    bool ready = quiet(inNs + ip + " link set lo up");
    for (const std::string& s : sysctls)
        ready = ready && quiet(inNs + "sysctl -qw " + quote(s));
    if (ready)
        o = run(inNs + drop, filter);
    else
        o.skipReason = "cannot set up the network namespace " + ns;
    quiet(ip + " netns del " + ns);
    return o;
}

}  // namespace EchoChild
