// The disk write of the player record: at most one per second of game time, however often it is asked for.
#include <gtest/gtest.h>

#include <vector>

#include "engine/time.h"
#include "profile_fixture.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

class UserFlushTest : public profile_test::ProfileTest {
protected:
    // The hook is set only after InitUser, so the list holds just the writes a test causes, and
    // the frame at time 0 is used up here.
    void SetUp() override {
        ProfileTest::SetUp();
        user->InitUser();
        Prefs().OnSaved = [this] { writes.push_back(engine::Time::GameTime()); };
        engine->Step();  // the first frame, at time 0
    }

    std::vector<double> writes;
};

TEST_F(UserFlushTest, TenForcedSavesWithinHalfASecondGiveOneWriteASecondAfterThePrevious) {
    user->SetLevel(2);
    engine->Step();
    ASSERT_EQ(writes.size(), 1u) << "the first request is written at the next frame";
    const double first = writes[0];

    // Ten steps of 0.05 s cover 0.5 s, less than the one-second gap after the first write, so all
    // these requests end up in a single pending flush.
    for (int i = 0; i < 10; ++i) {
        user->SaveCurrentUser(true);
        engine->Advance(0.05);
    }
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_TRUE(user->IsFlushPending());

    engine->Advance(2.0);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_GE(writes[1] - first, 1.0 - 1e-9);
    // Writes happen on frames, so the due time can be overshot by up to one frame: the gap lies
    // between 1.0 and about 1.0167 s, give or take rounding.
    EXPECT_LE(writes[1] - first, 1.0 + FRAME + 1e-9) << "written at the first frame after the second";
    EXPECT_FALSE(user->IsFlushPending());
    EXPECT_EQ(Prefs().SaveCount(), 2);
}

TEST_F(UserFlushTest, ARequestAfterAQuietSpellIsWrittenAtTheNextFrame) {
    user->SetLevel(2);
    engine->Advance(5.0);
    ASSERT_EQ(writes.size(), 1u);

    // The last write is well over a second old by now, so only the wait for the next frame, 1/60
    // s, remains.
    const double askedAt = engine::Time::GameTime();
    user->SetLevel(3);
    engine->Step();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_NEAR(writes[1], askedAt + FRAME, 1e-9);
}

TEST_F(UserFlushTest, SavesWithoutAFlushRequestWaitForTheNextForcedOne) {
    user->SaveCurrentUser(false);
    user->SetGold(70);
    engine->Advance(3.0);
    EXPECT_TRUE(writes.empty());
    EXPECT_FALSE(user->IsFlushPending());
    EXPECT_NE(StoredText().find("\"Gold\":70"), std::string::npos) << "stored, only not on disk";

    user->ForceSaveCurrentUser();
    EXPECT_EQ(writes.size(), 1u) << "written at once, without waiting for a frame";
}

}  // namespace
