// Timed tasks: C++20 coroutines owned by the behaviour that starts them.
//
//   eng::Task fade() { while (t < 1) { ...; co_await eng::nextFrame(); } }
//   startTask(fade());
//
// A task runs its first step at once, inside the call that creates it, up to
// its first co_await. After that the engine resumes it once per frame, in the
// order tasks were started, never in the frame in which it suspended. A task
// waiting N seconds resumes on the first frame at which at least N seconds of
// frame time have passed since it began waiting. A task dies with its owner
// (or when its owner's element is deactivated) and never resumes after that.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

class Task {
  public:
    enum class Wait { None, Frame, Seconds, Until };
    struct promise_type {
        Wait wait = Wait::None;
        double seconds = 0;   // of a Seconds wait, from the frame it began in
        bool stamped = true;  // false from a suspension until the engine dates it
        double resumeAt = 0;
        uint64_t suspendedFrame = 0;
        std::function<bool()> until;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    bool done() const { return !h_ || h_.done(); }
    // Dates the wait the task has just begun: the engine that owns the task
    // calls it after the task's first step and after every resume, with its
    // own clock, so tasks of two engines never share a clock.
    void stamp(double now, uint64_t frame);
    // Whether the engine should resume the task in this frame.
    bool ready(double now, uint64_t frame) const;
    void resume() { h_.resume(); }
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

  private:
    Handle h_;
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept {
        h.promise().wait = Task::Wait::Frame;
        h.promise().stamped = false;
    }
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept {
        h.promise().wait = Task::Wait::Seconds;
        h.promise().seconds = seconds;
        h.promise().stamped = false;
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const { return false; }
    void await_suspend(Task::Handle h) {
        h.promise().wait = Task::Wait::Until;
        h.promise().until = std::move(pred);
        h.promise().stamped = false;
    }
    void await_resume() const noexcept {}
};

inline WaitFrame nextFrame() {
    return {};
}
inline WaitSeconds wait(double seconds) {
    return {seconds};
}
// Checked once per frame from the next frame on.
inline WaitUntil waitUntil(std::function<bool()> pred) {
    return {std::move(pred)};
}

}  // namespace eng
