#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace backend {

// A player's cloud copy and the sync version a device holds when it is up to date with it.
struct SyncRecord {
    std::int32_t Version = 0;
    std::string UserData;
    std::int64_t UpdatedAt = 0;  // Unix seconds
};

// One report of an episode's outcome, as a device sent it.
struct EpisodeReport {
    std::int64_t Id = 0;  // given by the storage
    std::string EpisodeId;
    bool IsCompleted = false;
    bool IsPurchased = false;
    bool IsFirstAttempt = false;
    std::string RemoteConfigVersion;
    std::int64_t ReceivedAt = 0;  // Unix seconds
};

// An account that signs in with an e-mail address and a password.
struct EmailAccount {
    std::string Id;
    std::string Email;         // as the player typed it at sign-up
    std::string PasswordHash;  // the encoded Argon2id form, never the password
};

// The hashes of a session's tokens and when each stops working (Unix seconds). A session without a
// refresh token (RefreshHash empty) ends with its access token.
struct NewSession {
    std::string AccessHash;
    std::int64_t AccessExpiresAt = 0;
    std::string RefreshHash;
    std::int64_t RefreshExpiresAt = 0;
};

// What presenting a refresh token did: Rotated hands the session on (the token is spent), Refused
// means the token is unknown, expired or of a revoked session, and Reused means a spent token came
// back, so its whole session was revoked.
enum class RefreshOutcome { Rotated, Refused, Reused };
struct Rotation {
    RefreshOutcome Outcome = RefreshOutcome::Refused;
    std::string AccountId;  // for Rotated and Reused
};

// Failed attempts counted under a key, and when the last one was.
struct ThrottleCount {
    std::int64_t Failures = 0;
    std::int64_t LastAt = 0;  // Unix seconds
};

// How a player appears to others.
struct Profile {
    std::string Nickname;
    std::int32_t Badge = -1;  // -1: none
};

// A player's entry in a tournament: its group (numbered from 1 in each league of the tournament) and
// the best wave it reported.
struct TournamentEntry {
    std::string TournamentId;
    std::string AccountId;
    std::int32_t League = 0;
    std::int32_t Group = 0;
    std::int64_t StartsAt = 0;  // Unix seconds, of the tournament
    std::int64_t FinishesAt = 0;
    std::int64_t JoinedAt = 0;
    std::int32_t BestWave = 0;
    std::int64_t ReachedAt = 0;  // when BestWave was reported; JoinedAt while it is 0
    bool Claimed = false;
};

// A group's member as the leaderboard shows it.
struct TournamentMember {
    std::string AccountId;
    Profile Shown;  // an empty nickname when the account never set one
    std::int32_t BestWave = 0;
    std::int64_t ReachedAt = 0;
};

// The storage could not do what was asked (disk, lock, corrupt file). Its message is for the log, never
// for an answer.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Everything the backend keeps. Each write is one transaction: it happens whole or not at all. Every
// method may be called from many threads at once; failures throw StorageError.
class Storage {
public:
    // Given the stored record (nullopt: none yet), the record to store instead, or nullopt to keep it.
    using SyncChange = std::function<std::optional<SyncRecord>(const std::optional<SyncRecord>& stored)>;

    virtual ~Storage() = default;

    // A cheap round trip, for the health check.
    virtual bool Ping() = 0;

    // A new account; its id.
    virtual std::string CreateAccount() = 0;
    virtual bool AccountExists(const std::string& accountId) = 0;

    // A new account signing in with `email`; nullopt when `emailKey` (the address in lower case) has
    // one already.
    virtual std::optional<std::string> CreateEmailAccount(const std::string& email,
                                                          const std::string& emailKey,
                                                          const std::string& passwordHash) = 0;
    virtual std::optional<EmailAccount> FindEmailAccount(const std::string& emailKey) = 0;
    virtual std::optional<EmailAccount> FindEmailAccountById(const std::string& accountId) = 0;

    // Sessions. Only hashes of tokens are ever stored. A session is a family of tokens: each refresh
    // spends its refresh token and adds a new pair to the same family, and revoking the family ends
    // every token in it. Expired tokens of the account are dropped on the way.
    virtual void AddSession(const std::string& accountId, const NewSession& session, std::int64_t now) = 0;
    // The account of an access token that has not expired and whose session was not revoked.
    virtual std::optional<std::string> FindAccountOfAccessHash(const std::string& accessHash,
                                                               std::int64_t now) = 0;
    // Spends the refresh token and adds `next` to its session, in one transaction: of two uses of one
    // token at once, one rotates and the other finds it spent and revokes the session.
    virtual Rotation RotateRefreshToken(const std::string& refreshHash, const NewSession& next,
                                        std::int64_t now) = 0;
    // Revokes the session of the refresh token, spent or not; nothing for an unknown one.
    virtual void RevokeSessionOfRefresh(const std::string& refreshHash) = 0;

    // Password resets: a single-use token (its hash) for the account.
    virtual void AddResetToken(const std::string& accountId, const std::string& tokenHash,
                               std::int64_t expiresAt, std::int64_t now) = 0;
    // Spends an unexpired reset token, sets the new password hash, spends every other reset token of
    // the account and revokes all its sessions, in one transaction; the account, or nullopt when the
    // token is unknown, spent or expired.
    virtual std::optional<std::string> UseResetToken(const std::string& tokenHash,
                                                     const std::string& newPasswordHash,
                                                     std::int64_t now) = 0;

    // Counters of attempts by key, shared by every process on the storage. Takes one attempt under the
    // key when `allowed` says so, given the count before it; a count whose last attempt was before
    // `forgetBefore` is none, and such counts of every key are dropped. The count before, read and
    // raised in one transaction, so that of attempts at once each sees those before it.
    using ThrottleCheck = std::function<bool(const ThrottleCount& before)>;
    virtual ThrottleCount TakeThrottleAttempt(const std::string& key, std::int64_t now,
                                              std::int64_t forgetBefore, const ThrottleCheck& allowed) = 0;
    // One attempt fewer, for an attempt that turned out to be no failure; the time of the last stays.
    virtual void ReturnThrottleAttempt(const std::string& key) = 0;
    virtual void ClearThrottle(const std::string& key) = 0;

    virtual std::optional<Profile> FindProfile(const std::string& accountId) = 0;
    virtual void SetNickname(const std::string& accountId, const std::string& nickname) = 0;
    virtual void SetBadge(const std::string& accountId, std::int32_t badge) = 0;

    virtual std::optional<SyncRecord> FindSyncRecord(const std::string& accountId) = 0;
    // Reads the account's record and writes what `change` answers in one transaction, so no other
    // writer, in this process or another, comes between the read and the write. `change` may run again
    // if the transaction has to be retried, so it keeps no state of its own between runs.
    virtual void UpdateSyncRecord(const std::string& accountId, const SyncChange& change) = 0;

    // Tournaments. Places the account in the lowest-numbered group of `league` with room for it, opening
    // the next group when all are full, and answers its entry; an account already in the tournament
    // keeps the entry it has. One transaction, and the joins of one tournament take turns, so a group
    // never holds more than `groupSize` and an account is never placed twice.
    virtual TournamentEntry JoinTournament(const std::string& tournamentId, std::int64_t startsAt,
                                           std::int64_t finishesAt, const std::string& accountId,
                                           std::int32_t league, int groupSize, std::int64_t now) = 0;
    virtual std::optional<TournamentEntry> FindTournamentEntry(const std::string& accountId,
                                                               const std::string& tournamentId) = 0;
    // The account's entries in tournaments finished by `now`, the earliest finish first.
    virtual std::vector<TournamentEntry> FinishedTournamentEntries(const std::string& accountId,
                                                                   std::int64_t now) = 0;
    // Every member of one group, in no particular order.
    virtual std::vector<TournamentMember> TournamentGroup(const std::string& tournamentId,
                                                          std::int32_t league, std::int32_t group) = 0;
    // Raises the entry's best wave to `wave`, reached `now`, when it is above the stored one; whether
    // it was raised.
    virtual bool RaiseTournamentWave(const std::string& accountId, const std::string& tournamentId,
                                     std::int32_t wave, std::int64_t now) = 0;
    // Marks the entry claimed; whether this was its first claim.
    virtual bool ClaimTournamentEntry(const std::string& accountId, const std::string& tournamentId) = 0;

    // Stores a report; its id.
    virtual std::int64_t AddEpisodeReport(const EpisodeReport& report) = 0;
    // The newest `limit` reports, newest first.
    virtual std::vector<EpisodeReport> RecentEpisodeReports(std::size_t limit) = 0;
};

}  // namespace backend
