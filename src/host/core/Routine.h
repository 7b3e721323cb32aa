#pragma once
// Timed routines: C++20 coroutines started on a behaviour, which owns them.
//
//   Routine Trolley::LiftTrolley() {
//       co_await wait::Seconds(0.5f);
//       co_await wait::Until([this] { return arrived; });
//   }
//
// A routine runs at once until its first wait, then resumes at the moment its
// wait names. It ends when it returns, when it is stopped, or when its owner's
// object is deactivated or destroyed. A routine may await another routine,
// which then runs as part of it. A behaviour's member routine belongs to that
// behaviour wherever it runs: when that behaviour's routines end, it ends too,
// and the routine that awaited it goes on at the next frame.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace snowroll {

class Behaviour;
struct RoutineState;

enum class WaitKind { None, Frame, Seconds, EndOfFrame, PhysicsStep, Until };

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;                          // the running routine this frame belongs to
        std::coroutine_handle<promise_type> continuation;       // the routine that awaits this one
        std::coroutine_handle<promise_type>* heldBy = nullptr;  // the awaiting routine's handle to this one
        const Behaviour* owner = nullptr;  // whose member routine this is (none for lambdas and free functions)

        promise_type() = default;
        // A member routine's first parameter is the object it runs on.
        template <typename Self, typename... Args>
        explicit promise_type(Self& self, Args&... /*args*/) noexcept {
            if constexpr (std::is_base_of_v<Behaviour, std::remove_cvref_t<Self>>) owner = &self;
        }
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it inside the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// A handle to a started routine, to stop it or ask whether it still runs.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace wait {

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> until;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Scaled seconds; resumes on the first frame at or after the time has passed
// (0 resumes on the next frame). Stands still while the time scale is 0.
inline WaitAwaiter Seconds(double seconds) { return {WaitKind::Seconds, seconds, {}}; }
inline WaitAwaiter NextFrame() { return {WaitKind::Frame, 0, {}}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline WaitAwaiter NextPhysicsStep() { return {WaitKind::PhysicsStep, 0, {}}; }
// Checked once a frame from the next frame on. The condition captures by
// reference (the routine's locals live while it waits) or `this`: g++ 12 can
// destroy a co_await expression's temporaries twice, so a closure holding an
// owning copy (a shared_ptr) gives it up early.
inline WaitAwaiter Until(std::function<bool()> condition) { return {WaitKind::Until, 0, std::move(condition)}; }

}  // namespace wait
}  // namespace snowroll
