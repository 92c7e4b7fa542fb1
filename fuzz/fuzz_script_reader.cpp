// Feeds arbitrary bytes to the script reader. Besides "never crashes": a script is either
// refused with one printable line naming the file and the line, or every input it gives is one
// the script player can deliver as it is (a real time or frame, a position near the screen).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_checks.h"
#include "platform/app/script.h"

namespace {

using fuzzcheck::printableLine;
using fuzzcheck::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bd::ScriptParseResult result = bd::parseScript(text, "fuzz.txt");
    if (!result.error.empty()) {
        require(result.lines.empty());
        require(result.error.rfind("fuzz.txt:", 0) == 0);
        require(printableLine(result.error));
        return 0;
    }
    int lastLine = 0;
    for (const bd::ScriptLine& line : result.lines) {
        require(line.lineNumber > lastLine);
        lastLine = line.lineNumber;
        if (line.atFrame)
            require(line.frame >= 0);
        else
            require(std::isfinite(line.time) && line.time >= 0.0);
        require(std::isfinite(line.x) && std::isfinite(line.y));
        require(std::fabs(line.x) <= bd::maxScriptCoordinate && std::fabs(line.y) <= bd::maxScriptCoordinate);
        require(line.action != bd::ScriptLine::Action::tap || !line.name.empty());
    }
    return 0;
}
