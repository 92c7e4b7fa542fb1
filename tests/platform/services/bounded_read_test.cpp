/*
 * Checks a reader that returns a file's whole text up to a byte limit, or else no text and an
 * error that starts with the path. Devices and pipes are read as well as regular files, so the
 * limit has to hold during the reading and cannot rest on a size asked for beforehand.
 */
#include "platform/services/bounded_read.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/services/temp_dir.h"

namespace bd {
namespace {

using test::TempDir;
using test::writeFile;

TEST(BoundedRead, ReadsUpToTheLimitAndRefusesWhatCannotBeAFileByName) {
    TempDir dir;
    writeFile(dir / "exact.txt", std::string(100, 'a'));
    writeFile(dir / "over.txt", std::string(101, 'a'));
    std::filesystem::create_directory(dir / "folder");
    struct row {
        std::filesystem::path file;
        const char* reason;  // nullptr: read whole
    };
    const row rows[] = {
        {dir / "exact.txt", nullptr},     {dir / "over.txt", "larger than 100 bytes"}, {dir / "folder", "is a folder"},
        {dir / "nothing.txt", "missing"}, {"/dev/zero", "larger than 100 bytes"},  // never ends: stops at the limit
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.file.string());
        // The limit itself is still allowed: 100 bytes pass and 101 are refused.
        const ReadResult read = readBounded(r.file, 100);
        EXPECT_EQ(read.ok, r.reason == nullptr) << read.error;
        if (r.reason) {
            // Searching backwards from position 0 can only match at the very start of the message.
            EXPECT_EQ(read.error.rfind(r.file.string() + ": ", 0), 0u) << read.error;
            EXPECT_NE(read.error.find(r.reason), std::string::npos) << read.error;
            EXPECT_TRUE(read.text.empty());
        } else {
            EXPECT_EQ(read.text.size(), 100u);
        }
    }
}

TEST(BoundedRead, APipeIsReadToItsEnd) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string text = "@1 press 10 20\n@2 release\n";
    // The few bytes fit in the pipe's buffer, so this does not wait for a reader. The write end is
    // closed next, or the read would never see an end.
    ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(ends[1]);
    const ReadResult read = readBounded("/dev/fd/" + std::to_string(ends[0]), 1024);
    ::close(ends[0]);
    EXPECT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.text, text);
}

TEST(BoundedRead, LimitsAreWrittenAsAReaderWould) {
    EXPECT_EQ(byteCount(1u << 20), "1 MiB");
    EXPECT_EQ(byteCount(4u << 20), "4 MiB");
    EXPECT_EQ(byteCount(64u << 10), "64 KiB");
    EXPECT_EQ(byteCount(1), "1 byte");
    // Not a whole multiple of 1024, so it stays in bytes.
    EXPECT_EQ(byteCount(1000), "1000 bytes");
}

}  // namespace
}  // namespace bd
