// The icon tool (boxdive_icons), run as the browser build runs it: every size it promises, as
// PNG pictures of that size, and a command line it cannot use refused without writing anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/runGame.h"
#include "support/tempFolder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace {

gameRun runIcons(const std::string& args) { return runProgram(BOXDIVE_ICONS_BINARY, args); }

// Splits at newlines, and a newline that ends the text adds no empty last entry, so "a\nb\n" gives
// two entries. A blank line inside the text is kept as an empty entry and would fail the
// comparison with the expected list.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace

TEST(GameIcons, EverySizeIsAPngOfThatSizeWithSeeThroughCornersAndTheMaskableOneOpaque) {
    tempFolder tmp;
    const auto folder = tmp / "icons";  // made by the tool
    const gameRun run = runIcons(quoted(folder.string()));
    ASSERT_EQ(run.status, 0) << run.output;

    struct Expected {
        const char* name;
        int size;
        bool maskable;
    };
    const std::vector<Expected> expected{{"icon-48.png", 48, false},          {"icon-64.png", 64, false},
                                         {"icon-128.png", 128, false},        {"icon-192.png", 192, false},
                                         {"icon-256.png", 256, false},        {"icon-512.png", 512, false},
                                         {"icon-maskable-512.png", 512, true}};
    std::vector<std::string> written;
    // The paths are built in the order of the table, so the comparison below fixes the order of
    // the tool's lines as well as their text.
    for (const Expected& icon : expected) written.push_back((folder / icon.name).string());
    EXPECT_EQ(lines(run.output), written) << "the tool lists what it wrote, one file a line";

    for (const Expected& icon : expected) {
        SCOPED_TRACE(icon.name);
        int width = 0, height = 0, channels = 0;
        // The 4 makes stb_image hand back four bytes a pixel, whatever the file holds. The channel
        // count it stores is still the file's own, so the check for 4 below shows that the PNG
        // itself carries alpha.
        unsigned char* pixels = stbi_load((folder / icon.name).c_str(), &width, &height, &channels, 4);
        ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
        EXPECT_EQ(width, icon.size);
        EXPECT_EQ(height, icon.size);
        EXPECT_EQ(channels, 4);
        // Alpha is the fourth byte of a pixel. In the 48 pixel icon the last corner is (47 * 48 +
        // 47) * 4 + 3 = 9215, the last byte of the 9216.
        const auto alpha = [&](int x, int y) { return pixels[(y * width + x) * 4 + 3]; };
        EXPECT_EQ(alpha(width / 2, height / 2), 255);
        EXPECT_EQ(alpha(0, 0), icon.maskable ? 255 : 0);
        EXPECT_EQ(alpha(width - 1, height - 1), icon.maskable ? 255 : 0);
        // The pixels belong to the test and are freed once a picture; the alpha lambda reads them,
        // so it must not be called after this.
        stbi_image_free(pixels);
    }
}

TEST(GameIcons, ACommandLineItCannotUseIsRefusedAndNothingIsWritten) {
    tempFolder tmp;
    // A plain file stands where the last two cases want a folder, and its text is compared at the
    // end to show that no run replaced it.
    tmp.write("taken", "a file, not a folder");
    struct Case {
        const char* name;
        std::string args;
        int status;
        const char* says;
    };
    // Status 2 is for arguments of the wrong number or kind, 1 for a path that cannot become a
    // folder. Folders a and b are not made beforehand, so finding neither at the end shows that
    // the refused run did not create them.
    const std::vector<Case> cases{
        {"no folder", "", 2, "usage: boxdive_icons OUTDIR"},
        {"two folders", quoted((tmp / "a").string()) + " " + quoted((tmp / "b").string()), 2, "usage"},
        {"an option", "--sizes", 2, "usage"},
        {"a file for the folder", quoted((tmp / "taken").string()), 1, "is not a folder"},
        {"a folder under a file", quoted((tmp / "taken" / "icons").string()), 1, "is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const gameRun run = runIcons(c.args);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    std::ifstream taken(tmp / "taken");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(taken), {}), "a file, not a folder");
    EXPECT_FALSE(std::filesystem::exists(tmp / "a"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "b"));
}
