/*
 * Pins down the pure rules behind the tournament screens: who is promoted, which prize row a place
 * falls in, how a place is written and how a group is sorted. The functions take plain values and
 * return results, so no engine, user or backend is set up here. Places count from 1, prize rows
 * from 0.
 */
#include "online/tournament_leaderboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::TournamentUserDTO;

TEST(TournamentRules, PromotionStopsAtEachLeaguesRankAndNeverLeavesTheTopLeague) {
    struct Case {
        int league;
        int place;
        bool promoted;
    };
    // The last promoted places are 8, 7, 6 and 6 for leagues 0 to 3, each tested with the place
    // after it. League 4 promotes nobody, and place 0, which is no real place, does not promote
    // either.
    const Case cases[] = {
        {0, 1, true},  {0, 8, true}, {0, 9, false}, {1, 7, true},  {1, 8, false}, {2, 6, true},
        {2, 7, false}, {3, 6, true}, {3, 7, false}, {4, 1, false}, {0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::IsPromoted(c.place, c.league), c.promoted)
            << "league " << c.league << ", place " << c.place;
    }
}

TEST(TournamentRules, PlacesShareThePrizeRowsOfTheirRange) {
    // The ranges widen further down: places 1 and 2 have a row each, then come pairs up to 12,
    // then 13-15, 16-22 and 23 onwards. Place 14 falls in 13-15 and so gets row 7; 250 still gets
    // the last row.
    const std::vector<std::pair<int, int>> placeRows = {
        {1, 0},  {2, 1},  {3, 2},  {4, 2},  {5, 3},  {6, 3},  {7, 4},  {8, 4},  {9, 5},  {10, 5},  {11, 6},
        {12, 6}, {13, 7}, {14, 7}, {15, 7}, {16, 8}, {22, 8}, {23, 9}, {24, 9}, {30, 9}, {250, 9},
    };
    for (const auto& [place, row] : placeRows) EXPECT_EQ(game::GetPrizeRow(place), row) << "place " << place;
    EXPECT_EQ(game::GetPrizeRowPlaces(0), "1");
    EXPECT_EQ(game::GetPrizeRowPlaces(7), "13-15");
    EXPECT_EQ(game::GetPrizeRowPlaces(9), "23+");
}

TEST(TournamentRules, PlaceTextsUseOnlyTheFirstThreeSuffixes) {
    // The suffix depends on the whole number, not on its last digit, so 21 becomes 21TH.
    const std::vector<std::pair<int, std::string>> texts = {
        {1, "1ST PLACE"},   {2, "2ND PLACE"},   {3, "3RD PLACE"},   {4, "4TH PLACE"},
        {11, "11TH PLACE"}, {21, "21TH PLACE"}, {22, "22TH PLACE"}, {23, "23TH PLACE"},
    };
    for (const auto& [place, text] : texts) EXPECT_EQ(game::GetPlaceText(place), text);
}

TEST(TournamentRules, TheOwnEntryStandsAboveEqualScoresAndTakesTheLiveScore) {
    const std::vector<TournamentUserDTO> users = {{"a", "Ann", 30, -1},
                                                  {"b", "Bo", 50, -1},
                                                  {"me", "Me", 30, -1},
                                                  {"c", "Cy", 30, -1},
                                                  {"d", "Di", 10, -1}};
    // At 30 points the player ties with a and c and goes above both, although a comes first in the
    // input; a and c keep their order.
    const auto entries = game::SortLeaderboard(users, "me");
    std::vector<std::string> order;
    for (const auto& entry : entries) order.push_back(entry.User.userId);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "me", "a", "c", "d"}));
    EXPECT_EQ(game::FindOwnPlace(entries), 2);
    EXPECT_EQ(entries[4].Place, 5);

    // The live score replaces the stored 30, and the same tie rule then lifts the player above b,
    // who also has 50.
    const auto live = game::SortLeaderboard(users, "me", 50);
    EXPECT_EQ(live[0].User.userId, "me") << "a live score equal to the leader's goes first";
    EXPECT_EQ(live[0].User.point, 50);
    // An id outside the group has no place at all here; the claim popup is the one that turns this
    // into a last place.
    EXPECT_EQ(game::FindOwnPlace(game::SortLeaderboard(users, "someone else")), std::nullopt);
}

TEST(TournamentRules, ThePromotionLineFollowsTheRankOrEndsAShorterList) {
    // The line sits after the last promoted place or after the last player, whichever comes first:
    // league 0 gives 8 for 30 players but 5 for 5. The top league has no line.
    EXPECT_EQ(game::GetPromotionLineRow(0, 30), 8);
    EXPECT_EQ(game::GetPromotionLineRow(1, 30), 7);
    EXPECT_EQ(game::GetPromotionLineRow(3, 30), 6);
    EXPECT_EQ(game::GetPromotionLineRow(0, 5), 5);
    EXPECT_EQ(game::GetPromotionLineRow(4, 30), std::nullopt);
}

}  // namespace
