/*
 * Builds tournament data and a ready player for the tournament tests. One list of Rival entries
 * can become the backend's JSON answer, for tests that go through a fetch or a join, or a
 * TournamentDTO to put straight into a cache. TournamentTest prepares the popups, the user and the
 * clock, and its helpers press or open and then settle, so that a test can check the result at
 * once.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/clock.h"
#include "engine/ui/ui_query.h"
#include "online/cloud_save_warning_popup.h"
#include "online/nickname_popup.h"
#include "online/online_fixture.h"
#include "online/tournament_claim_popup.h"
#include "online/tournament_join_popup.h"
#include "online/tournament_popup.h"

namespace online_test {

// Wednesday 30 December 2026, 12:00 UTC: a joining day, and the stand-in backend's own serverTime.
inline constexpr std::int64_t WEDNESDAY_NOON = 1'798'632'000;
inline constexpr std::int64_t HOUR = 3'600;
inline constexpr std::int64_t DAY = 86'400;

struct Rival {
    std::string userId;
    std::string nickname;
    int point;
    int badge = -1;
};

// A group as the backend answers it.
inline nlohmann::json GroupJson(std::int64_t finishTime, const std::vector<Rival>& users, int league = 0,
                                const std::string& id = "t-9") {
    // Made an array explicitly, because a default json value is null and an empty user list would
    // then be sent as null instead of [].
    nlohmann::json list = nlohmann::json::array();
    for (const Rival& user : users)
        list.push_back({{"userId", user.userId},
                        {"nickname", user.nickname},
                        {"point", user.point},
                        {"badge", user.badge}});
    return {{"users", list}, {"league", league}, {"finishTime", finishTime}, {"tournamentId", id}};
}

// The answer of getTournament or joinTournament with that group.
inline BackendFixture::Answer GroupAnswer(std::int64_t finishTime, const std::vector<Rival>& users,
                                          std::int64_t serverTime = WEDNESDAY_NOON, int league = 0) {
    // serverTime comes before league in the parameters, unlike in Group, so a league passed third
    // would be taken as the time.
    return {200,
            {{"success", true},
             {"message", ""},
             {"serverTime", serverTime},
             {"Tournament", GroupJson(finishTime, users, league)},
             {"isRemoved", false}}};
}

// The same group in the game's own type, for tests that fill a static cache without a backend
// call. Its id is the one SetUp gives the player.
inline game::TournamentDTO Group(std::int64_t finishTime, const std::vector<Rival>& users, int league = 0) {
    game::TournamentDTO group;
    for (const Rival& user : users)
        group.users.push_back({user.userId, user.nickname, user.point, user.badge});
    group.league = league;
    // The DTO gets 32 bits; times around WEDNESDAY_NOON fit, as 1798632000 is below 2147483647.
    group.finishTime = static_cast<std::int32_t>(finishTime);
    group.tournamentId = "t-9";
    return group;
}

// The online registry with the tournament popups and the ones they lead to, a named player with a
// joined tournament that runs for another day, and the clock on a joining day.
class TournamentTest : public OnlineTest {
protected:
    static constexpr const char* ME = BackendFixture::ACCOUNT_ID;

    void SetUp() override {
        OnlineTest::SetUp();
        engine::Clock::Set(engine::Clock::TimePoint(std::chrono::seconds(WEDNESDAY_NOON)));
        Popups().TournamentJoinPopup = game::TournamentJoinPopup::Template();
        Popups().TournamentPopup = game::TournamentPopup::Template();
        Popups().TournamentClaimPopup = game::TournamentClaimPopup::Template();
        Popups().NicknamePopup = game::NicknamePopup::Template();
        Popups().CloudSaveWarningPopup = game::CloudSaveWarningPopup::Template();
        User().SetNickname("Rook");
        User().SetIsNicknameSet(true);
        User().SetTournamentId("t-9");
        User().SetTournamentFinishTime(static_cast<int>(WEDNESDAY_NOON + DAY));
    }

    // Sets the clock without running any engine time, so a test of a timer needs Advance as well.
    void SetNow(std::int64_t unixSeconds) {
        engine::Clock::Set(engine::Clock::TimePoint(std::chrono::seconds(unixSeconds)));
    }
    bool Press(const char* name) {
        // The result is kept before Settle, which also delivers backend answers; a test that wants
        // to look while a request is out calls engine::PressButton itself.
        const bool pressed = engine::PressButton(*engine, name);
        Settle();
        return pressed;
    }
    bool Shown(const char* name) { return engine::IsShown(*engine, name); }
    template <class T>
    T* Active() {
        // Null both when no popup is open and when the open one is of another type.
        return dynamic_cast<T*>(Popups().ActivePopup());
    }
    // Opens a popup and lets it settle in, answers included.
    void Open(const engine::Prefab& popupTemplate) {
        Popups().ShowPopup(popupTemplate);
        Settle();
        Advance(0.3);
    }
    void OpenTournament(bool isJoinEnabled) {
        game::OpenTournamentPopup(Popups(), isJoinEnabled);
        Settle();
        Advance(0.3);
    }
};

}  // namespace online_test
