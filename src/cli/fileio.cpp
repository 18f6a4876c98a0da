/*
 * Reads, writes and replaces whole files with POSIX calls and returns each failure as the system's
 * message text. Reading appends blocks to the caller's buffer until end of file. Replacing fills a
 * temporary beside the target, sets its mode, syncs and closes it, and only then renames it into
 * place; after a failure the remaining steps but the close are skipped and the temporary is
 * unlinked.
 */
#include "fileio.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brevlin {

namespace {

// Reads errno, so call it directly after the failed call, before another one overwrites it.
std::string lastError()
{
    return std::generic_category().message(errno);
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }
    // Closes now, reporting the error a deferred write may only show here.
    std::string close()
    {
        // Forgotten before closing, so the destructor cannot close a number that may by then
        // belong to another file.
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 ? std::string() : lastError();
    }

private:
    int m_fd;
};

} // namespace

std::string readWholeFile(const std::filesystem::path &path, std::string &bytes)
{
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return lastError();
    struct stat info;
    if (::fstat(file.get(), &info) != 0)
        return lastError();
    if (S_ISDIR(info.st_mode))
        return std::generic_category().message(EISDIR);
    // The size only spares reallocations; the loop below reads to end of file whatever fstat said.
    bytes.clear();
    if (S_ISREG(info.st_mode))
        bytes.reserve(std::size_t(info.st_size));
    char buffer[1 << 16];
    while (true) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n == 0)
            return {};
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        bytes.append(buffer, std::size_t(n));
    }
}

std::string writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        // A write may be partial: after 4096 of 10000 bytes, the next round offers the remaining
        // 5904.
        bytes.remove_prefix(std::size_t(n));
    }
    return {};
}

std::string replaceFile(const std::filesystem::path &target, std::string_view bytes,
                        mode_t newFileMode)
{
    mode_t mode = newFileMode;
    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0)
        mode = existing.st_mode & 07777;

    std::string temporary =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    FileDescriptor file(::mkstemp(temporary.data()));
    if (file.get() < 0)
        return lastError();
    std::string error = writeAll(file.get(), bytes);
    // mkstemp creates the file with mode 0600, and fchmod is not subject to the umask.
    if (error.empty() && ::fchmod(file.get(), mode) != 0)
        error = lastError();
    if (error.empty() && ::fsync(file.get()) != 0)
        error = lastError();
    // Closes even after an earlier failure, but the first error is the one reported.
    if (const std::string closeError = file.close(); error.empty())
        error = closeError;
    if (error.empty() && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = lastError();
    if (!error.empty())
        ::unlink(temporary.c_str());
    return error;
}

} // namespace brevlin
