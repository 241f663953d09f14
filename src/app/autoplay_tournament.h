#pragma once

#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace game {

class TournamentPopup;

// How the bot's tournament runs went.
struct AutoplayTournamentRun {
    int Number = 0;
    int Wave = 0;      // the wave the run ended on
    int BestWave = 0;  // the player's best wave in the tournament after it
};

// The bot's way into a tournament once its ordinary runs are played, through the screens a player
// uses: it signs up in the account popup when no account is signed in, names itself in the nickname
// popup, enters through the join or tournament popup, and ends each tournament run at a wave cap from
// the battle's settings (tournament runs never end by themselves while the army holds).
class AutoplayTournament {
public:
    enum class Step {
        Working,     // pressed or typed something, or waits for an answer
        RunStarted,  // the entry was pressed: a tournament battle is on its way
        NoEntry,     // the tournament cannot be entered now (no free entry, ticket or advert)
        PlaceRead,   // only looking: the leaderboard's place is read and the popup closed
    };

    AutoplayTournament(std::string email, std::string password, std::string nickname, int waveCap)
        : email_(std::move(email)), password_(std::move(password)), nickname_(std::move(nickname)),
          waveCap_(waveCap) {}

    // One look at the menu; with `enter` false it only opens the tournament to read the player's place.
    Step InMenu(engine::Engine& engine, bool enter);
    // One look at a tournament battle; true when it pressed something (the run is being ended).
    bool InBattle(engine::Engine& engine);
    // The player's row of the tournament popup's leaderboard, as the backend answered it, once read.
    struct Board {
        int Place = 0;
        int Players = 0;
        int Wave = 0;  // the best wave the backend holds for the player
    };
    std::optional<Board> LastBoard() const { return board_; }
    // "tournament run 1: wave 10, best wave 10"
    static std::string RunLine(const AutoplayTournamentRun& run);

private:
    void ReadBoard(const TournamentPopup& popup);

    std::string email_;
    std::string password_;
    std::string nickname_;
    int waveCap_;
    bool signUpSent_ = false;
    std::optional<Board> board_;
};

}  // namespace game
