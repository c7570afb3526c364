/*
 * Raises an event whose handlers add and remove handlers while it runs, and checks who is called
 * in which order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/event.h"

using engine::Event;

TEST(Event, HandlersRunInOrderAndChangesDuringARaiseAreSafe) {
    Event<int> event;
    std::vector<int> seen;
    Event<int>::Id second = 0;
    event.Add([&](int v) { seen.push_back(v * 1); });
    // The handler captures the id by reference, because Add returns it only after the handler is
    // built.
    second = event.Add([&](int v) {
        seen.push_back(v * 2);
        event.Remove(second);                                // removes itself
        event.Add([&](int w) { seen.push_back(w * 100); });  // joins from the next raise
    });
    event.Add([&](int v) { seen.push_back(v * 3); });
    event.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    seen.clear();
    event.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 100}));
    EXPECT_EQ(event.Count(), 3u);
    event.Clear();
    EXPECT_TRUE(event.Empty());
}
