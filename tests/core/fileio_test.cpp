/*
 * Exercises replacing a file, the mode for new files and reading to the end on real files, with an
 * empty error string meaning success.
 */
#include "file/fileio.h"

#include "filesizelimit.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace brevlin;

namespace {

namespace fs = std::filesystem;

// Reads in binary so the bytes compare exactly; an empty or unreadable file gives "".
std::string contents(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

using FileIo = TempFolderTest;

TEST_F(FileIo, AReplacementThatDoesNotFitLeavesTheOldFileWholeAndNoTemporaryFile)
{
    const std::string target = write("page.htm", std::string(1000, 'o'));
    std::string error;
    {
        // The limit lies between the old 1000 bytes and the new 10000, so writing the replacement
        // fails part way. The block ends the limit before the checks run.
        const FileSizeLimit limit(4096);
        error = ReplaceFile(target, std::string(10000, 'n'), 0644);
    }
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(contents(target), std::string(1000, 'o'));
    // One entry left in the folder means only the target is there.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);

    // The same limit lets a replacement that fits through.
    {
        const FileSizeLimit limit(4096);
        error = ReplaceFile(target, "new", 0644);
    }
    EXPECT_EQ(error, "");
    EXPECT_EQ(contents(target), "new");
}

TEST_F(FileIo, ANewFileGetsTheModeOfTheUmask)
{
    // The mask belongs to the whole process, so the old one is kept and put back; 0666 without the
    // bits of 027 is 0640.
    const mode_t mask = ::umask(027);
    EXPECT_EQ(NewFileMode(), mode_t(0640));
    ::umask(mask);
    EXPECT_EQ(NewFileMode(), 0666 & ~mask);
}

TEST_F(FileIo, AFileWhoseSizeTheSystemGivesAsZeroIsReadToTheEnd)
{
    std::string status;
    ASSERT_EQ(ReadRegularFile("/proc/self/status", status), "");
    // "Umask:" begins a later line of the file, so finding it shows that the reported size of zero
    // did not stop the read.
    EXPECT_NE(status.find("\nUmask:"), std::string::npos) << status;
}

} // namespace
