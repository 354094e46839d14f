// A stand-in for the external updater in tests. It records how it was
// started and the job file it finds beside itself, then ends, or keeps
// running as long as a file beside it asks (to play a long transfer).
//
// Beside itself it writes:
//   updater_record.txt  "args=<number of arguments>\n", with an argument
//                       "job=<the argument>\n", then the job file's bytes
//                       (the file the argument names, or the one beside
//                       itself without one), or "no job file" when there is
//                       none;
//   updater.pid         its process id;
//   updater_starts.txt  one line more at every start.
// It reads updater_sleep_ms (a number) when present.
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv)
{
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return 3;
    std::string dir(buf, static_cast<size_t>(n));
    dir = dir.substr(0, dir.rfind('/'));

    std::ostringstream record;
    record << "args=" << (argc - 1) << "\n";
    std::string jobPath = dir + "/Ethernet_Update.xml";
    if (argc > 1) {
        jobPath = argv[1];
        record << "job=" << jobPath << "\n";
    }
    std::ifstream job(jobPath, std::ios::binary);
    if (job)
        record << job.rdbuf();
    else
        record << "no job file";
    std::ofstream(dir + "/updater.pid") << ::getpid() << "\n";
    std::ofstream(dir + "/updater_starts.txt", std::ios::app) << ::getpid() << "\n";
    std::ofstream(dir + "/updater_record.txt", std::ios::binary) << record.str();

    long sleepMs = 0;
    std::ifstream(dir + "/updater_sleep_ms") >> sleepMs;
    if (sleepMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    return 0;
}
