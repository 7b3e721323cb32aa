#include "host/core/Routine.h"

#include <cassert>
#include <exception>

#include "host/core/Log.h"
#include "host/core/World.h"

namespace snowroll {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    if (auto continuation = h.promise().continuation) return continuation;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine stopped by an error: {}", e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown error");
    }
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) {
    handle_.promise().state = awaiting.promise().state;
    handle_.promise().continuation = awaiting;
    return handle_;
}

void wait::WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineState* state = h.promise().state;
    assert(state && "a routine must be started with StartRoutine before it waits");
    state->current = h;
    World::Current()->SuspendRoutine(*state, kind, seconds, std::move(until));
}

}  // namespace snowroll
