/*
 * Checks a level folder in three passes: it lists the level files, reads each one through the
 * game's own reader, then looks for gaps in the numbered range. Problems are counted and decide
 * the result, while warnings are only printed. An unusable folder ends the run before any file is
 * read.
 */
#include "level/levelChecker.h"

#include <algorithm>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "level/levelFileReader.h"
#include "level/levelWarnings.h"
#include "platform/services/data_folder.h"

namespace {

constexpr int firstShippedLevel = 0;
constexpr int lastShippedLevel = 12;

// The schema editors check level files against lives beside them; it is no level.
bool isSchemaFile(const std::filesystem::path& p) {
    const std::string name = p.filename().string();
    const std::string suffix = ".schema.json";
    // The length test comes first, as the subtraction would wrap for a name shorter than the
    // suffix.
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

int checkLevelFolder(const bd::DataFolder& data, const std::string& levelsFolder, std::ostream& out) {
    namespace fs = std::filesystem;
    const fs::path dir = levelsFolder.empty() ? data.root() : data.pathOf(levelsFolder);
    const fs::path relativeDir = levelsFolder;
    std::error_code ec;
    // The error_code overloads report a missing or unreadable folder as false instead of throwing.
    if (!fs::is_directory(dir, ec)) {
        out << dir.string() << ": not a folder of level files (" << (fs::exists(dir, ec) ? "not a folder" : "not found")
            << ")\n";
        return 2;
    }

    std::vector<fs::path> files;
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() == ".json" && !isSchemaFile(p)) files.push_back(p);
    }
    // A listing that broke off is given up here; going on would report files not yet listed as
    // missing.
    if (ec) {
        out << dir.string() << ": cannot list the folder: " << ec.message() << "\n";
        return 2;
    }
    // Directory order is unspecified, so sorting keeps the output the same from run to run.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });

    std::size_t problemCount = 0;
    std::set<std::string> present;
    for (const fs::path& file : files) {
        // Noted before reading, so a file with problems is not also reported as missing.
        present.insert(file.filename().string());
        levelReadResult result =
            levelFileReader::readLevelFile(data, (relativeDir / file.filename()).lexically_normal().string());
        for (const levelProblem& problem : result.problems) {
            out << file.string() << ": ";
            // An unreadable file has its own path as its place, which is then printed once, not
            // twice.
            if (problem.where != file.string()) out << problem.where << ": ";
            out << problem.message << "\n";
            ++problemCount;
        }
        // Warnings pass the file: the game lays it out as written.
        if (result.data)
            for (const levelProblem& warning : levelWarnings(*result.data))
                out << file.string() << ": " << warning.where << ": warning: " << warning.message << "\n";
    }
    for (int level = firstShippedLevel; level <= lastShippedLevel; ++level) {
        std::string name = levelFileReader::levelFileName(level);
        if (present.count(name) == 0) {
            out << (dir / name).string() << ": missing; the game needs a file for every level 0 to 12\n";
            ++problemCount;
        }
    }

    if (problemCount > 0) return 1;
    // The count covers every file listed, including levels beyond the required range.
    out << files.size() << " level files OK\n";
    return 0;
}

int checkLevelFolder(const std::filesystem::path& dir, std::ostream& out) {
    // The empty folder name selects the root of the new data folder, which is dir itself.
    return checkLevelFolder(bd::DataFolder(dir), "", out);
}
