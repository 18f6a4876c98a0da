#include "optimizecommand.h"

#include "fileio.h"
#include "terminalprogress.h"
#include "usage.h"

#include "optimize/optimizeforreader.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace brevlin {

namespace {

namespace fs = std::filesystem;

struct Options
{
    std::optional<fs::path> outputFolder;
    std::vector<std::string> files;
};

// Fills `options`; returns the exit status when the command ends here (--help, usage error).
std::optional<int> parseArguments(int argc, char **argv, Options &options)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            std::fputs(kUsage.data(), stdout);
            return 0;
        } else if (!optionsEnded && arg == "-o") {
            if (options.outputFolder)
                return usageError("-o given twice");
            if (i + 1 >= argc || *argv[i + 1] == '\0')
                return usageError("-o needs a folder");
            options.outputFolder = argv[++i];
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            return usageError("unknown option \"" + std::string(arg) + "\"");
        } else {
            options.files.emplace_back(arg);
        }
    }
    if (options.files.empty())
        return usageError("optimize needs a FILE");
    if (options.files.size() > 1 && !options.outputFolder)
        return usageError("several files need -o DIR");
    return std::nullopt;
}

// Turns a file's pass progress into bytes done, for the batch's bar.
class FileProgress : public ProgressSink
{
public:
    FileProgress(std::atomic<std::uint64_t> &bytesDone, std::uint64_t fileSize)
        : m_bytesDone(bytesDone), m_fileSize(double(fileSize))
    {
    }
    void begin(Pos largest) override { m_largest = double(std::max<Pos>(largest, 1)); }
    void step(Pos position) override
    {
        const double done = std::min(double(position) / m_largest, 1.0) * m_fileSize;
        m_bytesDone.store(std::uint64_t(done), std::memory_order_relaxed);
    }
    void end() override {}

private:
    std::atomic<std::uint64_t> &m_bytesDone;
    double m_fileSize;
    double m_largest = 1;
};

// One run of the command over its files, on all cores.
class Batch
{
public:
    Batch(Options options, mode_t newFileMode)
        : m_options(std::move(options)), m_newFileMode(newFileMode)
    {
        m_sizes.reserve(m_options.files.size());
        for (const std::string &file : m_options.files) {
            std::error_code error;
            const std::uintmax_t size = fs::file_size(file, error);
            m_sizes.push_back(error ? 0 : std::uint64_t(size));
            m_totalBytes += m_sizes.back();
        }
    }

    int run()
    {
        const auto started = std::chrono::steady_clock::now();
        if (m_options.outputFolder && !prepareOutputFolder())
            return 1;
        const std::size_t workers =
            std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, m_options.files.size());
        m_inProgress = std::make_unique<std::atomic<std::uint64_t>[]>(workers);
        std::vector<std::thread> threads;
        for (std::size_t w = 0; w < workers; ++w)
            threads.emplace_back([this, w] { work(w); });
        {
            std::unique_lock lock(m_mutex);
            while (!m_finished.wait_for(lock, std::chrono::milliseconds(100),
                                        [this] { return m_done == m_options.files.size(); }))
                drawProgress(workers);
            m_progress.clear();
        }
        for (std::thread &thread : threads)
            thread.join();

        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::fprintf(stderr, "brevlin-cli: optimized %zu of %zu files, %llu bytes, %.2f s\n",
                     m_done - m_failed, m_done, static_cast<unsigned long long>(m_bytesOptimized),
                     seconds);
        return m_failed == 0 ? 0 : 1;
    }

private:
    bool prepareOutputFolder()
    {
        const fs::path &folder = *m_options.outputFolder;
        std::error_code error;
        fs::create_directories(folder, error);
        if (!error && !fs::is_directory(folder, error))
            error = std::make_error_code(std::errc::not_a_directory);
        if (error) {
            std::fprintf(stderr, "brevlin-cli: %s: %s\n", folder.c_str(), error.message().c_str());
            return false;
        }
        // Two inputs with one file name would overwrite each other's result.
        std::map<fs::path, std::size_t> firstWithName;
        m_sameNameAs.assign(m_options.files.size(), std::nullopt);
        for (std::size_t i = 0; i < m_options.files.size(); ++i) {
            const auto [it, added] =
                firstWithName.emplace(fs::path(m_options.files[i]).filename(), i);
            if (!added)
                m_sameNameAs[i] = it->second;
        }
        return true;
    }

    void work(std::size_t worker)
    {
        while (true) {
            const std::size_t index = m_next++;
            if (index >= m_options.files.size())
                return;
            std::string error = process(index, m_inProgress[worker]);
            std::lock_guard lock(m_mutex);
            if (error.empty()) {
                m_bytesOptimized += m_sizes[index];
            } else {
                m_progress.clear();
                std::fprintf(stderr, "brevlin-cli: %s: %s\n", m_options.files[index].c_str(),
                             error.c_str());
                ++m_failed;
            }
            m_bytesFinished += m_sizes[index];
            m_inProgress[worker] = 0;
            if (++m_done == m_options.files.size())
                m_finished.notify_one();
        }
    }

    // Optimizes one file and writes its result; returns the reason it failed, or nothing.
    std::string process(std::size_t index, std::atomic<std::uint64_t> &bytesDone)
    {
        const fs::path input = m_options.files[index];
        if (m_options.outputFolder && m_sameNameAs[index])
            return "same file name as " + m_options.files[*m_sameNameAs[index]] +
                   ", whose result goes to " + (*m_options.outputFolder).string();
        std::string bytes;
        if (std::string error = readWholeFile(input, bytes); !error.empty())
            return error;
        FileProgress progress(bytesDone, m_sizes[index]);
        const std::string result =
            OptimizeForReader(input.filename().string(), bytes, DetectEncoding(bytes),
                              m_progress.isShown() ? &progress : nullptr);
        if (!m_options.outputFolder) {
            const std::string error = writeAll(STDOUT_FILENO, result);
            return error.empty() ? error : "standard output: " + error;
        }
        return replaceFile(*m_options.outputFolder / input.filename(), result, m_newFileMode);
    }

    // Called with the mutex held.
    void drawProgress(std::size_t workers)
    {
        if (!m_progress.isShown())
            return;
        std::uint64_t bytes = m_bytesFinished;
        for (std::size_t w = 0; w < workers; ++w)
            bytes += m_inProgress[w].load(std::memory_order_relaxed);
        const double fraction = m_totalBytes > 0 ? double(bytes) / double(m_totalBytes)
                                                 : double(m_done) / double(m_options.files.size());
        m_progress.draw(fraction, m_done, m_options.files.size());
    }

    const Options m_options;
    const mode_t m_newFileMode;
    std::vector<std::uint64_t> m_sizes; // as found before the run; 0 when unknown
    std::uint64_t m_totalBytes = 0;
    std::vector<std::optional<std::size_t>> m_sameNameAs; // an earlier file of the same name

    std::atomic<std::size_t> m_next = 0;
    std::unique_ptr<std::atomic<std::uint64_t>[]> m_inProgress; // per worker, of its file

    std::mutex m_mutex; // guards what follows and standard error
    std::condition_variable m_finished;
    std::size_t m_done = 0;
    std::size_t m_failed = 0;
    std::uint64_t m_bytesFinished = 0;
    std::uint64_t m_bytesOptimized = 0;
    TerminalProgress m_progress;
};

} // namespace

int runOptimize(int argc, char **argv)
{
    Options options;
    if (const std::optional<int> status = parseArguments(argc, argv, options))
        return *status;
    // The umask can only be read by setting it; do it before any thread starts.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return Batch(std::move(options), 0666 & ~mask).run();
}

} // namespace brevlin
