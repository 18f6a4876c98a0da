/*
 * Reads whole files into memory and replaces files by way of a synced temporary one, directly on
 * POSIX calls. Each step that fails turns errno into text at once, and that text travels back as
 * the result. ReplaceFile writes through WriteAll and carries the first error past the remaining
 * steps, so closing and cleaning up still happen. NewFileMode uses ReadRegularFile to look up the
 * umask.
 */
#include "file/fileio.h"

#include "file/temporaryfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brevlin {

namespace {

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
        const int fd = m_fd;
        // Cleared first, so that the destructor cannot close the number again after another thread
        // has been given it.
        m_fd = -1;
        return ::close(fd) == 0 ? std::string() : lastError();
    }

private:
    int m_fd;
};

} // namespace

std::string ReadRegularFile(const std::filesystem::path &path, std::string &bytes,
                            std::size_t maxBytes)
{
    const std::string tooLarge = std::generic_category().message(EFBIG);
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0)
        return lastError();
    struct stat info;
    if (::fstat(file.get(), &info) != 0)
        return lastError();
    if (S_ISDIR(info.st_mode))
        return std::generic_category().message(EISDIR);
    if (!S_ISREG(info.st_mode))
        return "not a regular file";
    if (std::uintmax_t(info.st_size) > maxBytes)
        return tooLarge;
    // Read straight into the string; the byte to spare sees the end without a second buffer.
    bytes.resize(std::size_t(info.st_size) + 1);
    std::size_t filled = 0;
    while (true) {
        // The spare byte lets an oversized file show itself: with a limit of 10 and a stated size
        // of 10, a read of 11 bytes ends here.
        if (filled > maxBytes) {
            bytes.clear();
            return tooLarge;
        }
        // A /proc file states size 0, so the buffer starts at 1 byte and then grows to 65537.
        if (filled == bytes.size()) // the file grows, or the system reports no size
            bytes.resize(filled + std::max<std::size_t>(filled / 2, 1 << 16));
        const ssize_t n = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (n == 0) {
            bytes.resize(filled);
            return {};
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        filled += std::size_t(n);
    }
}

mode_t NewFileMode()
{
    std::string status;
    if (ReadRegularFile("/proc/self/status", status).empty()) {
        // Skips the seven characters of the match and parses octal: a umask of 0022 gives 0644.
        if (const std::size_t at = status.find("\nUmask:"); at != std::string::npos)
            return 0666 & ~mode_t(std::strtoul(status.c_str() + at + 7, nullptr, 8));
    }
    // Without /proc the umask can only be read by setting it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        // write() may take fewer bytes than asked; the rest goes round again.
        bytes.remove_prefix(std::size_t(n));
    }
    return {};
}

std::string ReplaceFile(const std::filesystem::path &target, std::string_view bytes,
                        mode_t newFileMode, TemporaryFiles *temporaries)
{
    mode_t mode = newFileMode;
    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0)
        mode = existing.st_mode & 07777;

    // Not const, as mkstemp() puts the final name in place of the X's. The same folder keeps
    // rename() within one file system.
    std::string temporary =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    FileDescriptor file(temporaries ? temporaries->create(temporary) : ::mkstemp(temporary.data()));
    if (file.get() < 0)
        return lastError();
    std::string error = WriteAll(file.get(), bytes);
    // mkstemp() creates the file with mode 0600, so the wanted bits are set explicitly.
    if (error.empty() && ::fchmod(file.get(), mode) != 0)
        error = lastError();
    // Synced before the rename, or a crash could leave the target's name on data that never
    // reached the disk.
    if (error.empty() && ::fsync(file.get()) != 0)
        error = lastError();
    if (const std::string closeError = file.close(); error.empty())
        error = closeError;
    if (error.empty() && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = lastError();
    if (!error.empty())
        ::unlink(temporary.c_str());
    // Forgotten only after the rename or unlink, so an interrupted run still finds the name until
    // then.
    if (temporaries)
        temporaries->forget(temporary);
    return error;
}

} // namespace brevlin
