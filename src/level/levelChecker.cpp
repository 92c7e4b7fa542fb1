/*
 * Runs level files through the level reader, writes their problems and warnings to a stream and
 * sums the outcome up in a return code. The folder check lists and sorts the files, reports on
 * each in turn, then judges the folder as a whole: the two levels that must exist and gaps in the
 * numbering. Problems are counted and decide the code; warnings are only printed.
 */
#include "level/levelChecker.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "game/levelCatalogue.h"
#include "level/levelFileReader.h"
#include "level/levelWarnings.h"
#include "platform/services/data_folder.h"

namespace {

// The schema editors check level files against lives beside them; it is no level.
bool isSchemaFile(const std::filesystem::path& p) {
    // The whole name is needed here: extension() of "a.schema.json" is just ".json". The size test
    // must stay first, since the subtraction would wrap around for a name shorter than the suffix.
    const std::string name = p.filename().string();
    const std::string suffix = ".schema.json";
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The file's problems and warnings, a line each, as "<shown>: ..."; how many problems.
std::size_t report(const levelReadResult& result, const std::string& shown, const characterReach& reach,
                   std::ostream& out) {
    for (const levelProblem& problem : result.problems) {
        out << shown << ": ";
        // A problem placed at the file itself, such as a failed read, would otherwise print the
        // same path twice.
        if (problem.where != shown) out << problem.where << ": ";
        out << problem.message << "\n";
    }
    // Warnings pass the file: the game lays it out as written.
    if (result.data)
        for (const levelProblem& warning : levelWarnings(*result.data, reach))
            out << shown << ": " << warning.where << ": warning: " << warning.message << "\n";
    return result.problems.size();
}

}  // namespace

int checkLevelFolder(const bd::DataFolder& data, const std::string& levelsFolder, const characterReach& reach,
                     std::ostream& out) {
    namespace fs = std::filesystem;
    const fs::path dir = levelsFolder.empty() ? data.root() : data.pathOf(levelsFolder);
    // The same folder twice: dir is the path to list, relativeDir the one the data folder
    // resolves. When levelsFolder is empty, relativeDir is too, and a file is asked for by its
    // bare name.
    const fs::path relativeDir = levelsFolder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        out << dir.string() << ": not a folder of level files (" << (fs::exists(dir, ec) ? "not a folder" : "not found")
            << ")\n";
        return 2;
    }

    std::vector<fs::path> files;
    fs::directory_iterator it(dir, ec), end;
    // The error_code forms do not throw. A listing that fails halfway ends the loop with ec set,
    // and the test below then refuses the folder instead of checking part of it.
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() == ".json" && !isSchemaFile(p)) files.push_back(p);
    }
    if (ec) {
        out << dir.string() << ": cannot list the folder: " << ec.message() << "\n";
        return 2;
    }
    // Directory order is unspecified, so sorting keeps the output the same from run to run. It is
    // text order: a name with 10 comes before the same name with 2.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });

    const levelCatalogue levels = levelCatalogue::ofFolder(dir);
    const std::vector<std::string>& pastTheGap = levels.filesPastTheGap();
    std::size_t problemCount = 0;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        const levelReadResult result =
            levelFileReader::readLevelFile(data, (relativeDir / file.filename()).lexically_normal().string());
        problemCount += report(result, file.string(), reach, out);
        // One the game never asks for; a file past a gap is told with the gap.
        const std::optional<int> level = levelCatalogue::levelOf(name);
        if (result.data && !(level && levels.has(*level)) &&
            std::find(pastTheGap.begin(), pastTheGap.end(), name) == pastTheGap.end())
            out << file.string() << ": warning: not one of the game's levels (" << levelCatalogue::fileName(0) << " to "
                << levelCatalogue::fileName(levels.lastLevel()) << "), so the game never plays it\n";
    }
    // The tutorial and the level a new game starts at are always asked for.
    for (int level : {0, 1}) {
        const std::string name = levelCatalogue::fileName(level);
        if (std::none_of(files.begin(), files.end(), [&](const fs::path& f) { return f.filename() == name; })) {
            out << (dir / name).string() << ": missing; the game always has level 0 (the tutorial) and level 1\n";
            ++problemCount;
        }
    }
    // One gap counts as one problem, however many files lie behind it.
    if (const std::string gap = levels.gapReport(); !gap.empty()) {
        out << gap << "\n";
        ++problemCount;
    }

    // An empty folder ends here as well, as the missing levels 0 and 1 already make two problems.
    if (problemCount > 0) return 1;
    out << files.size() << (files.size() == 1 ? " level file OK\n" : " level files OK\n");
    return 0;
}

int checkLevelFolder(const std::filesystem::path& dir, const characterReach& reach, std::ostream& out) {
    // The folder itself becomes the data root, and the empty name selects that root.
    return checkLevelFolder(bd::DataFolder(dir), "", reach, out);
}

int checkLevelFile(const std::filesystem::path& file, const characterReach& reach, std::ostream& out) {
    // No catalogue is consulted for a single file, so its name and its place among the levels are
    // not judged.
    if (report(levelFileReader::readLevelFile(file), file.string(), reach, out) > 0) return 1;
    out << "1 level file OK\n";
    return 0;
}
