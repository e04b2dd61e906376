/*
 * Copies a file with POSIX calls. The source is opened and checked first: a directory, or a target
 * that is the same file by device and inode, is refused before the target is truncated. The data
 * then goes across in kCopyBlockSize reads, each written out in full. Fd owns each descriptor, so
 * every early return closes it. The output is closed explicitly so that a failed close counts as a
 * failed copy.
 */
#include "libs/wordfill/BlockCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace wordfill {
namespace {

// Closes the descriptor when the copy leaves, whatever way it leaves.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a failed close can lose data).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// write may take fewer bytes than offered, so the loop goes on until all are written. An
// interrupted call is retried, and a result of 0 is treated as failure so the loop cannot spin
// forever.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool CopyInBlocks(const std::string& from, const std::string& to) {
    Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return false;
    struct stat source {};
    // A directory opens read-only but cannot be copied as data.
    if (::fstat(in.get(), &source) != 0 || S_ISDIR(source.st_mode)) return false;
    struct stat target {};
    // Same device and inode means the same file even under another path. A stat that fails (no
    // target yet) means there is nothing to clash with.
    if (::stat(to.c_str(), &target) == 0 && target.st_dev == source.st_dev &&
        target.st_ino == source.st_ino) {
        return false;
    }
    Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (out.get() < 0) return false;
    char block[kCopyBlockSize];
    for (;;) {
        const ssize_t n = ::read(in.get(), block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        if (!WriteAll(out.get(), block, static_cast<std::size_t>(n))) return false;
    }
    // Data may still be lost at close, so its result is the copy's result.
    return out.Close();
}

}  // namespace wordfill
