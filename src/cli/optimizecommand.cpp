/*
 * Runs the optimize command: it settles the arguments, the output folder, clashing file names and
 * the mode of new files, then gives the batch a callback that handles one file by its index. The
 * callback reads the file, detects its encoding, optimizes it, and either returns the result as
 * output or writes it into the folder. What was settled beforehand is only read during the run.
 * Each file's failure comes back as a status with an error line, and a summary goes to standard
 * error at the end.
 */
#include "optimizecommand.h"

#include "batch.h"
#include "interruption.h"
#include "usage.h"

#include "check/readableline.h"
#include "file/fileio.h"
#include "file/temporaryfiles.h"
#include "optimize/optimizeforreader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>

namespace brevlin {

namespace {

namespace fs = std::filesystem;

// Turns a file's pass progress into bytes done, for the batch's bar.
class FileProgress : public ProgressSink
{
public:
    FileProgress(std::atomic<std::uint64_t> &bytesDone, std::uint64_t fileSize)
        : m_bytesDone(bytesDone), m_fileSize(double(fileSize))
    {
    }
    // At least 1, so that step never divides by zero, even for an empty range.
    void begin(Pos largest) override { m_largest = double(std::max<Pos>(largest, 1)); }
    void step(Pos position) override
    {
        // Scales the position to the file's size, capped there: position 50 of 200 in a file of
        // 8000 bytes stores 2000. The value replaces the previous one, so a further pass that
        // begins again at a low position moves it back.
        const double done = std::min(double(position) / m_largest, 1.0) * m_fileSize;
        m_bytesDone.store(std::uint64_t(done), std::memory_order_relaxed);
    }
    void end() override {}

private:
    std::atomic<std::uint64_t> &m_bytesDone;
    double m_fileSize;
    double m_largest = 1;
};

// Creates the output folder; false (with a message) when it cannot be had.
bool prepareOutputFolder(const fs::path &folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    // create_directories reports no error for a folder that already exists, so what is there is
    // checked separately.
    if (!error && !fs::is_directory(folder, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
        std::fputs(errorLine(folder.string(), error.message()).c_str(), stderr);
        return false;
    }
    return true;
}

// For each file, the index of an earlier one with the same file name: with -o, their results
// would overwrite each other.
std::vector<std::optional<std::size_t>> sameNames(const std::vector<std::string> &files)
{
    std::map<fs::path, std::size_t> firstWithName;
    std::vector<std::optional<std::size_t>> sameNameAs(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        // emplace leaves an existing entry alone, so every repeat points to the first file: a/x,
        // b/x, c/x give nothing, 0, 0. Names are compared exactly, case included.
        const auto [it, added] = firstWithName.emplace(fs::path(files[i]).filename(), i);
        if (!added)
            sameNameAs[i] = it->second;
    }
    return sameNameAs;
}

} // namespace

int runOptimize(int argc, char **argv)
{
    Arguments arguments;
    if (const std::optional<int> status = parseArguments(argc, argv, true, arguments))
        return *status;
    if (arguments.files.size() > 1 && !arguments.outputFolder)
        return usageError("several files need -o DIR");
    const std::optional<fs::path> &folder = arguments.outputFolder;
    if (folder && !prepareOutputFolder(*folder))
        return FileFailed;
    // Must come before the batch is built, which moves the file list out of the arguments; later
    // code reads the names through batch.files().
    const std::vector<std::optional<std::size_t>> sameNameAs = sameNames(arguments.files);
    // The umask can only be read by setting it; do it before any thread starts.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 this gives 0644.
    const mode_t newFileMode = 0666 & ~mask;

    const bool reports = arguments.report;
    // Declared before the cleanup, so it is destroyed after it: the cleanup's thread holds a
    // reference to it until it is joined.
    TemporaryFiles temporaries;
    // Only needed with a folder, since results for standard output create no temporary files here.
    std::optional<InterruptCleanup> cleanup;
    if (folder)
        cleanup.emplace(temporaries);
    Batch batch(std::move(arguments.files));
    const Batch::Summary summary =
        batch.run([&](std::size_t index, std::atomic<std::uint64_t> &bytesDone) {
            const std::string &name = batch.files()[index];
            const fs::path input = name;
            // Refused by index before anything is read, so the first file with the name is the one
            // written, whatever order the files are processed in.
            if (folder && sameNameAs[index])
                return FileOutcome{
                    FileFailed,
                    {},
                    errorLine(name, "same file name as " +
                                        ReadableName(batch.files()[*sameNameAs[index]]) +
                                        ", whose result goes to " +
                                        ReadableName(folder->string()))};
            std::string bytes;
            // A read failure has a status of its own, distinct from the one for a file that was
            // read but could not be optimized or written.
            if (const std::string error = ReadRegularFile(input, bytes); !error.empty())
                return FileOutcome{UsageOrReadError, {}, errorLine(name, error)};
            const Encoding encoding = DetectEncoding(bytes);
            if (const std::string refusal = EncodingRefusal(bytes, encoding); !refusal.empty())
                return FileOutcome{FileFailed, {}, errorLine(name, refusal)};
            FileProgress sink(bytesDone, batch.size(index));
            OptimizeReport report;
            std::string result = OptimizeForReader(
                input.filename().string(), bytes, encoding,
                batch.showsProgress() ? &sink : nullptr, reports ? &report : nullptr);
            FileOutcome outcome;
            // The errors text also carries the report of a successful file; only the status tells
            // whether it failed.
            if (reports)
                outcome.errors = errorLine(name, DescribeOptimizeReport(report));
            if (!folder) {
                outcome.output = std::move(result);
            } else {
                const fs::path output = *folder / input.filename();
                // A write failure is appended, so a report already in the text stays ahead of it.
                if (const std::string error =
                        ReplaceFile(output, result, newFileMode, &temporaries);
                    !error.empty()) {
                    outcome.status = FileFailed;
                    outcome.errors += errorLine(output.string(), error);
                }
            }
            return outcome;
        });
    std::fprintf(stderr, "brevlin-cli: optimized %zu of %zu files, %llu bytes, %.2f s\n",
                 batch.files().size() - summary.failed, batch.files().size(),
                 static_cast<unsigned long long>(summary.bytesSucceeded), summary.seconds);
    return summary.status;
}

} // namespace brevlin
