#include "progression/progression_fixture.h"

namespace {

using progression_test::ProgressionTest;

// The fixture's world is what the pages take for granted: a fresh player and the shipped workshop.
TEST_F(ProgressionTest, AFreshPlayerMeetsTheShippedWorkshopAndCards) {
    EXPECT_FALSE(Resources().WorkshopUpgradeGroups.empty());
    EXPECT_EQ(User().GetUnlockedSlotCount(), 1);
    EXPECT_TRUE(User().GetUnlockedWorkshopUpgradeGroups().empty());
    EXPECT_EQ(ActivePopup(), nullptr);
}

}  // namespace
