// Feeds arbitrary bytes to the settings store as its database file, the way a damaged or
// hand-edited progress.db reaches the game. Besides "never crashes": every value read back lies
// in the range asked for, a store that says it is persistent keeps what is written to it, and
// the analytics queue on the same file offers no more than its capacity.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_checks.h"
#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "platform/services/settings_store.h"

namespace fs = std::filesystem;

namespace {

using fuzzcheck::printableLine;
using fuzzcheck::require;

// Removed when the fuzzer exits.
struct Folder {
    fs::path path;
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& folder() {
    static const Folder made{[] {
        // In memory where there is a place for it: syncs to a disk would be most of the time.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "boxdive-fuzz-store-XXXXXX").string();
        require(::mkdtemp(pattern.data()) != nullptr);
        return fs::path(pattern);
    }()};
    return made.path;
}

constexpr const char* keys[] = {"unlockedLevelNumber", "timesPlayed", "coinsNumber", "isDay",
                                "highScore_0",         "highScore_12"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bd::Log::setQuiet(true);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder(), ec)) fs::remove_all(entry.path(), ec);
    const fs::path file = folder() / "progress.db";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        bd::SettingsStore store(file);
        bd::Analytics analytics(store, nullptr, 4);
        for (const char* key : keys) {
            const int value = store.getInt(key, 1, {0, 100});
            require(value >= 0 && value <= 100);
        }
        require(analytics.pending().size() <= 4);
        store.setInt("coinsNumber", 7);
        require(store.getInt("coinsNumber", 0) == 7);
        analytics.levelStarted("LV_1", 0.0);
        require(analytics.pending().size() <= 4 && !analytics.pending().empty());
    }
    bd::SettingsStore reopened(file);
    if (reopened.persistent()) require(reopened.getInt("coinsNumber", 0) == 7);
    bd::Log::clearHistory();
    return 0;
}
