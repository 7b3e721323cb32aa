/*
 * Passes control between nested routines and hands their waits to the world. An awaited routine
 * takes over the awaiting one's RoutineState and becomes its current frame; at its end
 * FinalAwaiter makes the awaiting frame current and resumes it. A wait suspends whichever frame
 * reached it, so the state must be set before then.
 */
#include "host/core/Routine.h"

#include <cassert>
#include <exception>

#include "host/core/Log.h"
#include "host/core/WorldInternal.h"

namespace snowroll {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto continuation = h.promise().continuation;
    // An outermost routine has nobody to resume, so control returns to whoever resumed it.
    if (!continuation) return std::noop_coroutine();
    // Back in the awaiting routine: it is the innermost frame again.
    if (RoutineState* state = h.promise().state) {
        state->current = continuation;
        if (state->cutAt == h) state->cutAt = {};
    }
    return continuation;
}

// The error stops here: the routine then reaches its final suspend, and an awaiting routine goes
// on as after a normal return.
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
    auto& promise = handle_.promise();
    promise.state = awaiting.promise().state;
    promise.continuation = awaiting;
    // Points into this Routine object, which must not be moved while it is awaited.
    promise.heldBy = &handle_;
    if (promise.state) promise.state->current = handle_;
    return handle_;
}

void wait::WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineState* state = h.promise().state;
    assert(state && "a routine must be started with StartRoutine before it waits");
    state->current = h;
    WorldLifecycle::SuspendRoutine(*World::Current(), *state, kind, seconds, std::move(until));
}

}  // namespace snowroll
