/*
 * Finds xdg-open on the PATH and starts it on the document through a double fork. The child starts
 * a new session, forks again and exits at once, so the caller reaps it without waiting for the
 * application. The grandchild points its standard streams at /dev/null and execs the opener. A
 * close-on-exec pipe brings an exec failure's errno back to the caller, and the child's exit
 * status shows whether the second fork failed.
 */
#include "libs/common/DesktopOpen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace desktop {
namespace {

// Tries each PATH entry in order and returns the first regular, executable file, or an empty
// string when none matches; for example, PATH "a::b" tries "a/xdg-open", "./xdg-open", then
// "b/xdg-open".
std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = dirs.find(':', begin);
        // On the last entry end is npos, and substr with npos takes the rest of the string.
        std::string dir = dirs.substr(begin, end == std::string::npos ? end : end - begin);
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + program;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (end == std::string::npos) return {};
        begin = end + 1;
    }
}

}  // namespace

bool OpeningDisabled() {
    const char* value = std::getenv("VESTREL_NO_OPEN");
    return value && *value;
}

bool OpenWithDesktop(const std::string& path, std::string* error) {
    const std::string opener = FindOnPath("xdg-open");
    if (opener.empty()) {
        *error = "Не найдена программа xdg-open, документ не открыт: " + path;
        return false;
    }
    // Everything the child needs is prepared here: after fork only async-signal-safe calls.
    int report[2];
    // With O_CLOEXEC the write end closes by itself when execv succeeds, so the parent reads
    // end-of-file instead of an errno.
    if (::pipe2(report, O_CLOEXEC) != 0) {
        *error = std::string("Не удалось открыть документ: ") + std::strerror(errno);
        return false;
    }
    // When /dev/null cannot be opened, devNull is -1 and the grandchild keeps the caller's
    // streams.
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    char* const argv[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(path.c_str()),
                          nullptr};

    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        // The child exits with 1 if the second fork failed and 0 otherwise; the grandchild is then
        // reparented, so no zombie is left.
        if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
        if (devNull >= 0) {
            ::dup2(devNull, 0);
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
        }
        ::execv(opener.c_str(), argv);
        // errno is saved before write can change it.
        const int failure = errno;
        [[maybe_unused]] ssize_t written = ::write(report[1], &failure, sizeof failure);
        ::_exit(127);
    }
    ::close(report[1]);
    // The parent must close its copy of the write end, or read below would never see end-of-file.
    if (devNull >= 0) ::close(devNull);
    if (child < 0) {
        ::close(report[0]);
        *error = std::string("Не удалось открыть документ: ") + std::strerror(errno);
        return false;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes on a successful exec; a failed one sends its errno first.
    int failure = 0;
    ssize_t got;
    // Blocks until the grandchild's exec closes the pipe (0 bytes) or its failure sends the errno.
    while ((got = ::read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof failure)) {
        *error = "Не удалось запустить xdg-open (" + std::string(std::strerror(failure)) +
                 "), документ не открыт: " + path;
        return false;
    }
    // A nonzero exit here means the child's second fork failed.
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        *error = "Не удалось открыть документ: " + path;
        return false;
    }
    return true;
}

}  // namespace desktop
