/*
 * Looks for the interface font in temporary folders and then on the real machine. The first test
 * steers the search through the environment, which the whole process shares, so a guard object
 * restores it on leaving the test.
 */
#include "platform/ui/ui_font.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/tempFolder.h"

namespace {

// Points $XDG_DATA_DIRS somewhere for one test and puts it back.
class xdgDataDirs {
public:
    explicit xdgDataDirs(const std::string& value) {
        // Copied into a string because the pointer from getenv may not survive the setenv below.
        // Staying empty records that the variable was unset, which differs from being set to
        // nothing.
        if (const char* old = std::getenv("XDG_DATA_DIRS")) old_ = old;
        ::setenv("XDG_DATA_DIRS", value.c_str(), 1);
    }
    ~xdgDataDirs() {
        if (old_)
            ::setenv("XDG_DATA_DIRS", old_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_DIRS");
    }

private:
    std::optional<std::string> old_;
};

TEST(UiFont, TheDataFoldersCopyComesFirstThenTheDataDirectoriesInOrder) {
    tempFolder temp;
    temp.write("data/fonts/DejaVuSans.ttf", "shipped");
    temp.write("second/fonts/DejaVuSans.ttf", "second");
    temp.write("third/fonts/truetype/dejavu/DejaVuSans.ttf", "third");
    xdgDataDirs dirs((temp / "first").string() + ":" + (temp / "second").string() + ":" + (temp / "third").string());
    // Filled beforehand to show that a successful search clears the old message.
    std::string error = "stale";
    EXPECT_EQ(bd::findUiFont(temp / "data", error), temp / "data/fonts/DejaVuSans.ttf");
    EXPECT_EQ(error, "");
    EXPECT_EQ(bd::findUiFont(temp / "nothing", error), temp / "second/fonts/DejaVuSans.ttf");
    // With the second copy gone the search goes on to the third directory, where the font lies in
    // a deeper folder.
    std::filesystem::remove(temp / "second/fonts/DejaVuSans.ttf");
    EXPECT_EQ(bd::findUiFont(error), temp / "third/fonts/truetype/dejavu/DejaVuSans.ttf");
}

TEST(UiFont, ThisMachineHasTheDebianFont) {
    std::string error;
    const auto font = bd::findUiFont(error);
    EXPECT_FALSE(font.empty()) << error;
    EXPECT_EQ(font.filename(), "DejaVuSans.ttf");
}

}  // namespace
