/*
 * Tests the popup that ends a tournament: it shows the player's place, the prizes and any
 * promotion, and pays them on a press. The group reaches the popup through the static
 * TournamentMenuButtonUI::Tournament, which a test fills directly or lets the menu button fill
 * from a fetch, and it has to be there before the popup opens. The claim then writes gems,
 * potions, league and the cleared tournament to the user data and raises TournamentClaimed, on
 * which the menu button builds itself again.
 */
#include "online/tournament_claim_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_canvas.h"
#include "online/tournament_fixture.h"
#include "online/tournament_leaderboard_ui.h"
#include "online/tournament_menu_button_ui.h"
#include "shell/big_number.h"

namespace {

using game::BigNumber;
using game::TournamentClaimPopup;
using game::TournamentMenuButtonUI;
using online_test::DAY;
using online_test::Group;
using online_test::GroupAnswer;
using online_test::Rival;
using online_test::WEDNESDAY_NOON;

class TournamentClaimPopupTest : public online_test::TournamentTest {
protected:
    void SetUp() override {
        TournamentTest::SetUp();
        // Moves the finish a minute into the past, since the base class leaves it a day ahead and
        // these tests need an ended tournament.
        User().SetTournamentFinishTime(static_cast<int>(WEDNESDAY_NOON - 60));
        claimed = TournamentClaimPopup::TournamentClaimed.Subscribe([this] { ++claims; });
    }
    // An ended group in which the player finishes at `place` of `size`.
    static std::vector<Rival> Finish(int place, int size) {
        std::vector<Rival> players;
        // Points fall by one per step, from 199 for the first, so the list is already in place
        // order and no scores tie. Finish(3, 12) gives r1 199, r2 198, then the player 197. A
        // place above size would leave the player out.
        for (int i = 1; i <= size; ++i) {
            if (i == place)
                players.push_back({ME, "Rook", 200 - i});
            else
                players.push_back({"r" + std::to_string(i), "R" + std::to_string(i), 200 - i});
        }
        return players;
    }
    TournamentClaimPopup* OpenClaim() {
        Open(Popups().TournamentClaimPopup);
        return Active<TournamentClaimPopup>();
    }

    int claims = 0;
    engine::Subscription claimed;
};

TEST_F(TournamentClaimPopupTest, ThePlaceDecidesThePrizeAndThePromotion) {
    struct Case {
        int league;
        int place;
        const char* placeText;
        int gems;
        int potions;
        const char* promotion;  // "" for none
    };
    // Place and league together pick the prize: place 1 pays 200 gems in league 1 and 600 in
    // league 4. Promotion needs place 8 or better in league 0, while league 4 is the top, so even
    // its winner sees no promotion.
    const Case cases[] = {
        {0, 8, "8TH PLACE", 40, 7200, "You are promoted to Silver League"},
        {0, 9, "9TH PLACE", 30, 5600, ""},
        {1, 1, "1ST PLACE", 200, 18000, "You are promoted to Gold League"},
        {2, 14, "14TH PLACE", 40, 6400, ""},
        {3, 21, "21TH PLACE", 40, 6800, ""},
        {3, 23, "23TH PLACE", 30, 6000, ""},
        {4, 1, "1ST PLACE", 600, 24000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placeText + std::string(" of league ") + std::to_string(c.league));
        User().SetTournamentLeague(c.league);
        // The league goes into both the user data and the group, so the two agree whichever is
        // read.
        TournamentMenuButtonUI::Tournament = Group(WEDNESDAY_NOON - 60, Finish(c.place, 30), c.league);
        TournamentClaimPopup* popup = OpenClaim();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Place(), c.place);
        EXPECT_EQ(engine::TextOf(*engine, "PlaceText"), c.placeText);
        EXPECT_EQ(engine::TextOf(*engine, "GemPrizeText"), std::to_string(c.gems));
        EXPECT_EQ(engine::TextOf(*engine, "PotionPrizeText"), std::to_string(c.potions));
        EXPECT_EQ(Shown("PromotionText"), c.promotion[0] != '\0');
        if (c.promotion[0] != '\0') {
            EXPECT_EQ(engine::TextOf(*engine, "PromotionText"), c.promotion);
        }
        Popups().CloseActivePopup();
        // Gives the close its time before the next case opens a popup.
        Advance(0.3);
    }
}

TEST_F(TournamentClaimPopupTest, AClaimPaysRaisesTheLeagueResetsTheTournamentAndAsksNoBackend) {
    User().SetTournamentLeague(0);
    User().SetGem(10);
    User().SetPotion(BigNumber(500.0));
    User().SetTournamentFreeJoin(false);
    User().SetHighestTournamentWave(44);
    User().SetTournamentWave(20);
    // Third of twelve in league 0 is worth 60 gems and 12000 potions and lies inside the promotion
    // rank of 8, which yields the sums and the league checked below.
    TournamentMenuButtonUI::Tournament = Group(WEDNESDAY_NOON - 60, Finish(3, 12));
    ASSERT_NE(OpenClaim(), nullptr);
    ASSERT_TRUE(Press("ClaimButton"));
    Advance(0.3);
    EXPECT_EQ(User().GetGem(), 10 + 60);
    EXPECT_EQ(User().GetPotion(), BigNumber(500.0 + 12000.0));
    EXPECT_EQ(User().GetTournamentLeague(), 1);
    EXPECT_EQ(User().GetTournamentId(), "");
    // -1 with an empty id is the state of a player without a tournament, the same pair the join
    // tests start from.
    EXPECT_EQ(User().GetTournamentFinishTime(), -1);
    EXPECT_TRUE(User().HasTournamentFreeJoin());
    EXPECT_EQ(User().GetHighestTournamentWave(), 0);
    EXPECT_EQ(User().GetTournamentWave(), 1);
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(Popups().ActivePopup(), nullptr);
    EXPECT_TRUE(backend.Calls("claimTournament").empty());
}

TEST_F(TournamentClaimPopupTest, ThePlaceComesFromTheGroupTheMenuButtonFetched) {
    // A join is offered only past episode 4, which the last check of this test needs once the
    // claim has cleared the tournament.
    User().SetHighestEpisode(5);
    std::vector<Rival> players = Finish(5, 10);
    players[5].point = players[4].point;  // the 6th ties the player, who stays 5th
    backend.AnswerWith("getTournament", {GroupAnswer(WEDNESDAY_NOON - 60, players)});
    engine::GameObject* canvas = engine->CreateObject("MenuCanvas");
    canvas->AddComponent<engine::UiCanvas>();
    canvas->AddComponent<engine::UiRect>()->StretchToParent();
    TournamentMenuButtonUI* button = TournamentMenuButtonUI::Create(*canvas, {});
    button->Init();
    Settle();
    ASSERT_EQ(button->State(), game::TournamentButtonState::Claim);
    ASSERT_TRUE(Press("TournamentButton"));
    Advance(0.3);
    TournamentClaimPopup* popup = Active<TournamentClaimPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Place(), 5);
    EXPECT_EQ(engine::TextOf(*engine, "PlaceText"), "5TH PLACE");

    // The leaderboard panel shows the same group, with a pulse.
    ASSERT_TRUE(Press("LeaderboardButton"));
    EXPECT_EQ(popup->Leaderboard->OwnPlace(), 5);
    EXPECT_EQ(engine::TextOf(*engine, "Row5Nickname"), "Rook");
    // Two samples of one pulse: above normal size after 0.1 seconds, back at 1 by 0.4.
    Advance(0.1);
    EXPECT_GT(popup->LeaderboardPanel->LocalScale().x, 1.0f);
    Advance(0.3);
    EXPECT_FLOAT_EQ(popup->LeaderboardPanel->LocalScale().x, 1.0f);

    ASSERT_TRUE(Press("LeaderboardCloseButton"));
    ASSERT_TRUE(Press("ClaimButton"));
    Advance(0.3);
    EXPECT_EQ(button->State(), game::TournamentButtonState::Join) << "rebuilt on the claim, on a joining day";
}

TEST_F(TournamentClaimPopupTest, APlayerMissingFromTheGroupIsPlacedAfterEveryone) {
    User().SetTournamentLeague(0);
    // Neither entry is ME, so the place is the group's size plus one: 2 + 1 = 3.
    TournamentMenuButtonUI::Tournament = Group(WEDNESDAY_NOON - 60, {{"a", "A", 9}, {"b", "B", 8}});
    TournamentClaimPopup* popup = OpenClaim();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Place(), 3);
    EXPECT_TRUE(popup->IsPromoted()) << "third of league 0";
}

}  // namespace
