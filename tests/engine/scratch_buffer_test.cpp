#include <gtest/gtest.h>

#include <vector>

#include "engine/scratch_buffer.h"

namespace {

TEST(ScratchBuffer, BorrowedListStartsEmptyAndItsStorageIsReused) {
    engine::ScratchBuffer<int> scratch;
    const int* storage = nullptr;
    {
        auto list = scratch.Borrow();
        EXPECT_TRUE(list->empty());
        for (int i = 0; i < 100; ++i) list->push_back(i);
        storage = list->data();
    }
    EXPECT_GE(scratch.Capacity(), 100u);
    auto again = scratch.Borrow();
    EXPECT_TRUE(again->empty());  // nothing left over from the last use
    again->push_back(7);
    EXPECT_EQ(again->data(), storage);
}

TEST(ScratchBuffer, NestedUseGetsItsOwnListAndTheLargerIsKept) {
    engine::ScratchBuffer<int> scratch;
    { scratch.Borrow()->assign(10, 1); }
    auto outer = scratch.Borrow();
    outer->assign(3, 1);
    {
        // A hook coming back into the same code must not clear or grow the list being walked.
        auto inner = scratch.Borrow();
        EXPECT_TRUE(inner->empty());
        inner->assign(50, 2);
        EXPECT_NE(inner->data(), outer->data());
    }
    EXPECT_EQ(*outer, std::vector<int>(3, 1));
    EXPECT_GE(scratch.Capacity(), 50u);
}

TEST(ScratchBuffer, AListFilledByAFunctionIsHandedBackOnceByItsCaller) {
    engine::ScratchBuffer<int> scratch;
    const auto fill = [&] {
        auto list = scratch.Borrow();
        list->assign(40, 3);
        return list;
    };
    const int* storage = nullptr;
    {
        auto list = fill();
        EXPECT_EQ(*list, std::vector<int>(40, 3));
        storage = list->data();
        // Still held by the caller: a use meanwhile gets a list of its own.
        EXPECT_EQ(scratch.Capacity(), 0u);
    }
    EXPECT_GE(scratch.Capacity(), 40u);
    auto again = scratch.Borrow();
    EXPECT_TRUE(again->empty());
    again->push_back(1);
    EXPECT_EQ(again->data(), storage);
}

}  // namespace
