/*
 * Spreads files over worker threads and writes their results in the order given. Each worker in
 * workOn draws the next index, does the work without the lock and stores the outcome under it. The
 * thread that called run waits for the outcome next in order, writes it and redraws the progress
 * bar, so output comes from one thread only. With no files, no thread starts and the summary stays
 * at Success.
 */
#include "batch.h"

#include "file/fileio.h"
#include "usage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>
#include <thread>

#include <sched.h>
#include <unistd.h>

namespace brevlin {

namespace {

// The cores this process may run on (taskset narrows them), at least one.
std::size_t usableCores()
{
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return std::size_t(std::max(CPU_COUNT(&set), 1));
    // hardware_concurrency may return 0 when the number is unknown.
    return std::max(std::thread::hardware_concurrency(), 1u);
}

} // namespace

Batch::Batch(std::vector<std::string> files) : m_files(std::move(files))
{
    m_sizes.reserve(m_files.size());
    for (const std::string &file : m_files) {
        // With an error code file_size does not throw; a file whose size cannot be found counts as
        // 0 bytes, and reporting it is left to the work.
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        m_sizes.push_back(error ? 0 : std::uint64_t(size));
        m_totalBytes += m_sizes.back();
    }
}

Batch::Summary Batch::run(const Work &work)
{
    const auto started = std::chrono::steady_clock::now();
    const std::size_t workers = std::min(usableCores(), m_files.size());
    // Atomics cannot be moved, so the vector gets its full size before the first thread starts and
    // keeps it while workers hold references into it.
    m_inProgress = std::vector<std::atomic<std::uint64_t>>(workers);
    m_outcomes.assign(m_files.size(), std::nullopt);
    std::vector<std::thread> threads;
    for (std::size_t w = 0; w < workers; ++w)
        threads.emplace_back([this, w, &work] { workOn(w, work); });

    Summary summary;
    {
        std::unique_lock lock(m_mutex);
        while (m_written < m_files.size()) {
            // The timeout redraws the bar ten times a second even while no file finishes.
            m_finished.wait_for(lock, std::chrono::milliseconds(100),
                                [this] { return m_outcomes[m_written].has_value(); });
            writeFinished(lock, summary);
            drawProgress(workers);
        }
        m_progress.clear();
    }
    for (std::thread &thread : threads)
        thread.join();
    summary.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return summary;
}

void Batch::workOn(std::size_t worker, const Work &work)
{
    while (true) {
        // The atomic increment gives each index to exactly one worker.
        const std::size_t index = m_next++;
        if (index >= m_files.size())
            return;
        FileOutcome outcome;
        // A skipped file still stores an empty outcome, as run waits until every file has one.
        if (!m_skipRest) {
            try {
                outcome = work(index, m_inProgress[worker]);
            } catch (const std::bad_alloc &) {
                outcome = {FileFailed, {}, errorLine(m_files[index], "not enough memory")};
            }
        }
        std::lock_guard lock(m_mutex);
        m_outcomes[index] = std::move(outcome);
        // Both counts change under the lock that drawProgress is called with, so the bar does not
        // count a file twice.
        m_bytesFinished += m_sizes[index];
        m_inProgress[worker] = 0;
        m_finished.notify_one();
    }
}

void Batch::writeFinished(std::unique_lock<std::mutex> &lock, Summary &summary)
{
    // Stops at the first gap: with files 0 and 2 finished, only 0 is written, and 2 waits for 1.
    while (m_written < m_files.size() && m_outcomes[m_written]) {
        const std::size_t index = m_written++;
        const FileOutcome outcome = std::move(*m_outcomes[index]);
        m_outcomes[index].reset();
        m_progress.clear();
        // Writing may block on a slow reader, so workers can store outcomes meanwhile. The outcome
        // was moved out before, and only this thread changes m_written.
        lock.unlock();
        // A file succeeds only when what it has to say reaches standard output.
        const bool skipped = m_skipRest;
        // After a failure of standard output, finished files are no longer written either and
        // count as failed, but their error lines still appear.
        const std::string error = skipped ? std::string() : WriteAll(STDOUT_FILENO, outcome.output);
        std::fputs(outcome.errors.c_str(), stderr);
        int status = skipped ? UsageOrReadError : outcome.status;
        if (!error.empty()) {
            std::fputs(errorLine("standard output", error).c_str(), stderr);
            m_skipRest = true;
            status = UsageOrReadError;
        }
        summary.status = std::max(summary.status, status);
        if (status == Success)
            summary.bytesSucceeded += m_sizes[index];
        else
            ++summary.failed;
        lock.lock();
    }
}

void Batch::drawProgress(std::size_t workers)
{
    if (!m_progress.isShown())
        return;
    std::uint64_t bytes = m_bytesFinished;
    for (std::size_t w = 0; w < workers; ++w)
        bytes += m_inProgress[w].load(std::memory_order_relaxed);
    // Without any known sizes the share of files written is used. The file count is not 0 here,
    // since run draws only while files remain.
    const double fraction = m_totalBytes > 0 ? double(bytes) / double(m_totalBytes)
                                             : double(m_written) / double(m_files.size());
    m_progress.draw(fraction, m_written, m_files.size());
}

} // namespace brevlin
