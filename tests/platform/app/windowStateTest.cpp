// The window's own events: quitting, pausing while away, resizing, the overlay key.
#include <gtest/gtest.h>

#include "platform/app/window_state.h"

namespace {

// Feeds hand-made SDL events to a WindowState, with no window opened, and reads back what it
// concluded. paused() and quitRequested() tell a standing condition, while the take methods report
// a change once and clear it, so the order of the calls matters in the checks. Both helpers start
// from a zeroed event and fill in only the fields a case needs.
SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

SDL_Event key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(WindowState, HiddenMinimisedOrUnfocusedPausesUntilEachComesBack) {
    struct row {
        SDL_WindowEventID away, back;
    };
    for (const row r :
         {row{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}, row{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
          row{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED},
          row{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}}) {
        bd::WindowState state;
        EXPECT_FALSE(state.paused()) << "a window that never had the focus plays";
        state.handle(windowEvent(r.away));
        EXPECT_TRUE(state.paused()) << int(r.away);
        state.handle(windowEvent(r.back));
        EXPECT_FALSE(state.paused()) << int(r.back);
    }
    // Two reasons to pause overlap here. Restoring takes away only the minimising, so one shared
    // flag would let the game run on too early.
    bd::WindowState state;
    state.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    state.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    state.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(state.paused()) << "restored but still without the focus";
    state.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(state.paused());
}

TEST(WindowState, EscapeClosingOrQuittingEndsTheRun) {
    // SDL_QUIT is an event type of its own and not a window event, so neither helper can build it.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    for (const SDL_Event& e : {key(SDLK_ESCAPE), windowEvent(SDL_WINDOWEVENT_CLOSE), quit}) {
        bd::WindowState state;
        state.handle(e);
        EXPECT_TRUE(state.quitRequested()) << e.type;
    }
    // Other keys and a lost focus must not end the run; losing the focus only pauses it.
    bd::WindowState state;
    state.handle(key(SDLK_SPACE));
    state.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(state.quitRequested());
}

TEST(WindowState, ResizeAndOverlayKeyAreReportedOncePerChange) {
    bd::WindowState state;
    // A new state has no resize to report, so the later true comes from the event.
    EXPECT_FALSE(state.takeResized());
    state.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_TRUE(state.takeResized());
    EXPECT_FALSE(state.takeResized());

    state.handle(key(SDLK_F3));
    state.handle(key(SDLK_F3, true));  // held down: the key repeats, the overlay does not flicker
    EXPECT_TRUE(state.takeOverlayToggled());
    EXPECT_FALSE(state.takeOverlayToggled());
}

TEST(WindowState, EachToggleKeyTogglesItsOwnThingOncePerPress) {
    struct row {
        SDL_Keycode sym;
        // Pointers to the take methods let one body test both keys; `other` is the one this key
        // must leave alone.
        bool (bd::WindowState::*take)();
        bool (bd::WindowState::*other)();
    };
    for (const row r : {row{SDLK_F3, &bd::WindowState::takeOverlayToggled, &bd::WindowState::takeFullscreenToggled},
                        row{SDLK_F11, &bd::WindowState::takeFullscreenToggled, &bd::WindowState::takeOverlayToggled}}) {
        bd::WindowState state;
        state.handle(key(r.sym));
        state.handle(key(r.sym, true));
        EXPECT_FALSE((state.*r.other)()) << r.sym;
        EXPECT_TRUE((state.*r.take)()) << r.sym;
        EXPECT_FALSE((state.*r.take)()) << r.sym;
        // Pressed twice before the run looks: on and off again, nothing to do.
        state.handle(key(r.sym));
        // Each press flips the pending toggle, from off to on and back to off, so two presses
        // between looks cancel out.
        state.handle(key(r.sym));
        EXPECT_FALSE((state.*r.take)()) << r.sym;
        EXPECT_FALSE(state.quitRequested());
    }
}

}  // namespace
