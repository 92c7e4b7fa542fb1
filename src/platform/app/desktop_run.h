#pragma once
// Runs the frames of a run in the window: the window's events, the measured frame time, the
// drawing and the presenting, until the run ends or the player quits (Esc, closing the window).
#include <functional>
#include <string>
#include <vector>

namespace bd {

struct RunContext;
class DesktopWindow;

// feedPointer: whether the mouse and fingers play; a script or the built-in player has the
// input to itself. watch (may be empty): called before each frame; its lines are shown on screen.
void runDesktop(RunContext& run, DesktopWindow& window, bool feedPointer,
                const std::function<std::vector<std::string>()>& watch = {});

}  // namespace bd
