#include "platform/core/log.h"

#include <cstdio>

#include "platform/core/frame_events.h"

namespace bd {
namespace {
FrameEvents* sink = nullptr;
bool quiet = false;
std::vector<Log::Line> lines;

void write(bool isError, std::string_view text) {
    if (!quiet) {
        std::fprintf(stderr, "%s%.*s\n", isError ? "error: " : "", static_cast<int>(text.size()), text.data());
    }
    // Keep the history bounded: a long run that logs every frame must not grow without end.
    if (lines.size() >= 10000) lines.erase(lines.begin(), lines.begin() + 5000);
    lines.push_back({isError, std::string(text)});
    if (sink) sink->push({.kind = eventKind(EngineEvent::log), .flag = isError, .text = sink->keep(text)});
}
}  // namespace

void Log::info(std::string_view text) { write(false, text); }
void Log::error(std::string_view text) { write(true, text); }
void Log::setSink(FrameEvents* s) { sink = s; }
void Log::setQuiet(bool q) { quiet = q; }
const std::vector<Log::Line>& Log::history() { return lines; }
void Log::clearHistory() { lines.clear(); }

}  // namespace bd
