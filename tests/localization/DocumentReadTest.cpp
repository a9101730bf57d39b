// A translation document path that names something odd fails at once, naming the file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "localization/DocumentFiles.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

TEST(DocumentRead, OddFilesFailAtOnceNamingTheFile) {
    const testsupport::TempDir tmp("docs");
    const fs::path& dir = tmp.path();
    fs::create_directories(dir / "folder.txt");
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // plain open would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo.txt").c_str(), 0644), 0);
    // This device never reaches end of file, so reading until the end would not finish.
    fs::create_symlink("/dev/zero", dir / "zero.txt");
    std::ofstream(dir / "huge.txt") << "IDS_A=a";
    // One byte past the limit, the smallest size that must be refused.
    fs::resize_file(dir / "huge.txt", loc::kMaxDocumentBytes + 1);
    std::ofstream(dir / "fine.txt") << "\xEF\xBB\xBFIDS_A=a";
    for (const char* name : {"folder.txt", "fifo.txt", "zero.txt", "huge.txt", "absent.txt"}) {
        SCOPED_TRACE(name);
        try {
            loc::readDocument(dir / name);
            // Recorded without throwing, so the remaining names are still tried.
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find((dir / name).string()), std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(loc::readDocument(dir / "fine.txt"), "IDS_A=a");
    fs::remove_all(dir);
}

}  // namespace
