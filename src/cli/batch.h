#pragma once

// One run of a command over its files on every core: worker threads take the files in turn,
// and what each file leaves to say is written in the order of the files, while a progress bar
// shows on standard error when it is a terminal.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminalprogress.h"

namespace brevlin {

// Exit statuses, the same for every command; a run ends with the highest one of its files.
enum ExitStatus : int
{
    Success = 0,
    FileFailed = 1,       // a file could not be processed (for check: it is not well-formed)
    UsageOrReadError = 2, // a usage error, a file that cannot be read, standard output failed
};

// What one file leaves to say.
struct FileOutcome
{
    int status = Success;
    std::string output; // for standard output
    std::string errors; // whole lines for standard error
};

class Batch
{
public:
    // Handles file `index` on a worker thread; may keep how many of its bytes are done in
    // `bytesDone`, for the progress bar.
    using Work =
        std::function<FileOutcome(std::size_t index, std::atomic<std::uint64_t> &bytesDone)>;

    struct Summary
    {
        int status = Success;
        std::size_t failed = 0;           // files whose status was not Success
        std::uint64_t bytesSucceeded = 0; // the sizes of the other files
        double seconds = 0;
    };

    explicit Batch(std::vector<std::string> files);

    const std::vector<std::string> &files() const { return m_files; }
    // The size of file `index` as found before the run; 0 when unknown.
    std::uint64_t size(std::size_t index) const { return m_sizes[index]; }
    // Whether the progress bar shows, so that progress within a file is worth reporting.
    bool showsProgress() const { return m_progress.isShown(); }

    // Runs `work` for every file, one thread per core the process may use. A file whose work
    // runs out of memory is reported and the batch goes on. When standard output fails, the
    // failure is reported, the files not yet begun are skipped and the status is
    // UsageOrReadError.
    Summary run(const Work &work);

private:
    void workOn(std::size_t worker, const Work &work);
    // Writes out what the finished files at the head of the order say; called with the lock.
    void writeFinished(std::unique_lock<std::mutex> &lock, Summary &summary);
    void drawProgress(std::size_t workers);

    const std::vector<std::string> m_files;
    std::vector<std::uint64_t> m_sizes;
    std::uint64_t m_totalBytes = 0;

    std::atomic<std::size_t> m_next = 0;
    std::atomic<bool> m_skipRest = false;
    std::vector<std::atomic<std::uint64_t>> m_inProgress; // per worker, of its file

    std::mutex m_mutex; // guards what follows
    std::condition_variable m_finished;
    std::vector<std::optional<FileOutcome>> m_outcomes;
    std::size_t m_written = 0; // files whose outcome has been written
    std::uint64_t m_bytesFinished = 0;
    TerminalProgress m_progress; // drawn by the thread that runs the batch only
};

} // namespace brevlin
