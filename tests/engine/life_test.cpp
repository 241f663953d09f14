/*
 * Checks that a handle resolves to its target only while the target's life token exists, even
 * after a new target may have taken over the freed slot.
 */
#include <gtest/gtest.h>

#include "engine/life.h"

namespace {

struct Target {
    engine::LifeToken token;
    engine::LifeId GetLifeId() const { return token.Id(); }
};

TEST(Handle, ReportsGoneAfterTargetDiesEvenWhenSlotIsReused) {
    auto* first = new Target;
    engine::Handle<Target> handle(first);
    EXPECT_EQ(handle.Get(), first);
    delete first;
    EXPECT_EQ(handle.Get(), nullptr);

    Target second;  // likely takes the same slot with a new generation
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_FALSE(engine::Handle<Target>().Get());
}

}  // namespace
