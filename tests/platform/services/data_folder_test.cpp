/*
 * Checks that files are read by relative name only from inside one root folder. The fixture lays
 * out a root with a real file, links that stay inside, links that lead out and a dangling one,
 * next to folders that must stay out of reach. Successful reads return the text with an empty
 * error; refused or failed ones return no success and an error that names the path concerned.
 */
#include "platform/services/data_folder.h"

#include <gtest/gtest.h>

#include "platform/services/temp_dir.h"

namespace bd {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::writeFile;

// data/ is the shipped folder; its neighbours hold what must never be read through it.
class DataFolderTest : public testing::Test {
protected:
    void SetUp() override {
        writeFile(root / "levels" / "level001.json", "{\"sets\":[]}");
        writeFile(dir / "outside" / "secret.txt", "secret");
        writeFile(dir / "data2" / "secret.txt", "sibling secret");
        // The target lies inside the root, so this link has to stay readable.
        fs::create_symlink(root / "levels" / "level001.json", root / "alias.json");
        fs::create_symlink(dir / "outside" / "secret.txt", root / "link-out.txt");
        fs::create_directory_symlink(dir / "outside", root / "escape");
        // A relative target is resolved from the folder that holds the link. The path it reaches
        // begins with the same letters as the root, data2 against data, so comparing plain string
        // prefixes would let it through.
        fs::create_symlink("../data2/secret.txt", root / "sibling.txt");
        fs::create_symlink(root / "gone.json", root / "dangling.json");
    }

    TempDir dir;
    fs::path root = dir / "data";
};

TEST_F(DataFolderTest, ReadsFilesInsideTheFolder) {
    DataFolder data(root);
    for (const char* relative : {"levels/level001.json", "./levels/level001.json", "alias.json"}) {
        SCOPED_TRACE(relative);
        ReadResult read = data.readText(relative);
        EXPECT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.text, "{\"sets\":[]}");
        EXPECT_TRUE(read.error.empty());
    }
    EXPECT_EQ(data.pathOf("levels/level001.json"), root / "levels" / "level001.json");
    EXPECT_EQ(data.root(), root);
}

TEST_F(DataFolderTest, RootReachedThroughALinkStillWorks) {
    // Containment has to be judged against the resolved root; otherwise each file would seem to
    // lie outside the link's own path.
    fs::create_directory_symlink(root, dir / "data-link");
    DataFolder data(dir / "data-link");
    EXPECT_TRUE(data.readText("levels/level001.json").ok);
    EXPECT_FALSE(data.readText("link-out.txt").ok);
}

TEST_F(DataFolderTest, ReadsThatWouldLeaveTheFolderAreRefused) {
    // Kept in a named string because the table below stores only its c_str() pointer.
    const std::string absolute = (dir / "outside" / "secret.txt").string();
    // The third path would end inside the root and is refused all the same: a step up is enough,
    // wherever it leads.
    const char* cases[] = {
        "../outside/secret.txt",
        "levels/../../outside/secret.txt",
        "levels/../levels/level001.json",
        absolute.c_str(),
        "link-out.txt",
        "escape/secret.txt",
        "sibling.txt",
    };
    DataFolder data(root);
    for (const char* relative : cases) {
        SCOPED_TRACE(relative);
        ReadResult read = data.readText(relative);
        EXPECT_FALSE(read.ok);
        EXPECT_TRUE(read.text.empty());
        EXPECT_NE(read.error.find("refused"), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(root.string()), std::string::npos) << read.error;
    }
}

TEST_F(DataFolderTest, FailedReadsNameTheFileAndTheReason) {
    struct Case {
        const char* relative;
        const char* reason;
    };
    // A regular file used as a folder and a link without a target both count as missing, while the
    // empty name has a reason of its own.
    const Case cases[] = {
        {"levels/level099.json", "missing"},       {"nowhere/level001.json", "missing"},
        {"levels/level001.json/inner", "missing"}, {"dangling.json", "missing"},
        {"levels", "not a regular file"},          {"", "no file name"},
    };
    DataFolder data(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        ReadResult read = data.readText(c.relative);
        EXPECT_FALSE(read.ok);
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(data.pathOf(c.relative).string()), std::string::npos) << read.error;
    }
}

TEST(DataFolderMissingRoot, ReportsTheFileAsMissing) {
    // Building the object on an absent root is no error; the trouble shows at the first read.
    DataFolder data("/nonexistent/boxdive/data");
    ReadResult read = data.readText("levels/level001.json");
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find("/nonexistent/boxdive/data/levels/level001.json"), std::string::npos) << read.error;
    EXPECT_NE(read.error.find("missing"), std::string::npos) << read.error;
}

}  // namespace
}  // namespace bd
