#pragma once
// Timed routines: C++20 coroutines owned by a component. A routine does nothing until it is
// started; then it runs at once up to its first wait and is resumed by the world after the
// frame's updates, once its wait is over.
//
//   bd::Routine srink() {
//       co_await bd::WaitSeconds{0.016f};
//       while (...) { ...; co_await bd::NextFrame{}; }
//   }
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace bd {

enum class WaitKind { none, nextFrame, gameSeconds, realSeconds };

struct WaitRequest {
    WaitKind kind = WaitKind::none;
    double seconds = 0.0;
};

class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    // Runs the body up to its next wait (or its end) and returns the wait it asked for.
    WaitRequest resume() {
        handle_.promise().wait = {};
        handle_.resume();
        return handle_.promise().wait;
    }
    std::exception_ptr error() const { return handle_ ? handle_.promise().error : nullptr; }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = request; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume in the next frame.
struct NextFrame {
    detail::WaitAwaiter operator co_await() const noexcept { return {{WaitKind::nextFrame, 0.0}}; }
};
// Resume once this many seconds of game clock (scaled by the time scale) have passed.
struct WaitSeconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const noexcept { return {{WaitKind::gameSeconds, seconds}}; }
};
// Resume once this many seconds of unscaled clock have passed.
struct WaitRealSeconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const noexcept { return {{WaitKind::realSeconds, seconds}}; }
};

// Names one started routine; empty when none. Stopping a finished routine does nothing.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace bd
