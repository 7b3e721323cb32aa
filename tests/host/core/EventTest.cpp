/*
 * Checks that an event's handler list may change during a raise: one handler unsubscribes itself
 * and subscribes another, and the recorded calls show which handlers ran.
 */
#include "host/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace snowroll {
namespace {

TEST(EventTest, AHandlerCanRemoveItselfAndAddAnotherWhileRaised) {
    Event<int> event;
    std::vector<std::string> calls;
    // Declared ahead of the lambda, which captures it by reference and so reads the id that
    // Subscribe has assigned by the time of the raise.
    int selfId = 0;
    selfId = event.Subscribe([&](int v) {
        calls.push_back("once " + std::to_string(v));
        event.Unsubscribe(selfId);
        event.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    event.Subscribe([&](int v) { calls.push_back("always " + std::to_string(v)); });

    event.Raise(1);  // the handler added while raising waits for the next raise
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"once 1", "always 1", "always 2", "late 2"}));
    EXPECT_EQ(event.HandlerCount(), 2u);
}

}  // namespace
}  // namespace snowroll
