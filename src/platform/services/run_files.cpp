#include "platform/services/run_files.h"

#include <sys/stat.h>

#include <optional>
#include <system_error>

namespace bd {
namespace fs = std::filesystem;
namespace {

// What a path is: the file it reaches, or, when there is none yet, the place it would be made.
struct Identity {
    std::optional<struct stat> file;
    fs::path place;

    bool operator==(const Identity& other) const {
        if (file && other.file) return file->st_dev == other.file->st_dev && file->st_ino == other.file->st_ino;
        return !file && !other.file && place == other.place;
    }
};

Identity identityOf(const fs::path& path) {
    Identity id;
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) id.file = status;
    std::error_code ec;
    id.place = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) id.place = path.lexically_normal();
    return id;
}

// Why a path cannot take a written file, or "" when it can.
std::string notAPlainFile(const Identity& id) {
    if (!id.file) return {};
    const mode_t mode = id.file->st_mode;
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a pipe, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is a device, not a file";
}

std::string named(const RunFile& file) { return file.option + " " + file.path.string(); }

}  // namespace

std::string checkRunFiles(const std::vector<RunFile>& files, const fs::path& dataFolder) {
    struct Known {
        std::string name;
        Identity id;
        bool written;
    };
    std::vector<Known> known;
    for (const RunFile& file : files) {
        if (file.path.empty()) continue;
        const Identity id = identityOf(file.path);
        if (file.written) {
            if (std::string why = notAPlainFile(id); !why.empty()) return named(file) + ": " + why;
        }
        known.push_back({named(file), id, file.written});
        // The save's log and journal are written beside it and belong to it.
        if (file.option == "--save") {
            for (const char* suffix : {"-wal", "-shm", "-journal"}) {
                fs::path side = file.path;
                side += suffix;
                known.push_back(
                    {named(file) + "'s " + (suffix + 1) + " file " + side.string(), identityOf(side), true});
            }
        }
    }
    for (std::size_t a = 0; a < known.size(); ++a)
        for (std::size_t b = a + 1; b < known.size(); ++b)
            if ((known[a].written || known[b].written) && known[a].id == known[b].id)
                return known[a].name + " and " + known[b].name + " are the same file";

    // The shipped data is read by every run: nothing of a run is written into it.
    std::error_code ec;
    if (dataFolder.empty() || !fs::is_directory(dataFolder, ec)) return {};
    for (auto it = fs::recursive_directory_iterator(dataFolder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const Identity data = identityOf(it->path());
        for (const Known& k : known)
            if (k.written && k.id == data)
                return k.name + ": is one of the game's data files, which a run never writes";
    }
    return {};
}

}  // namespace bd
