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
    // Only a hash of a token is ever stored; a token whose hash is known signs in as its account.
    virtual void AddTokenHash(const std::string& accountId, const std::string& tokenHash) = 0;
    virtual std::optional<std::string> FindAccountByTokenHash(const std::string& tokenHash) = 0;

    virtual std::optional<SyncRecord> FindSyncRecord(const std::string& accountId) = 0;
    // Reads the account's record and writes what `change` answers in one transaction, so no other
    // writer, in this process or another, comes between the read and the write. `change` may run again
    // if the transaction has to be retried, so it keeps no state of its own between runs.
    virtual void UpdateSyncRecord(const std::string& accountId, const SyncChange& change) = 0;

    // Stores a report; its id.
    virtual std::int64_t AddEpisodeReport(const EpisodeReport& report) = 0;
    // The newest `limit` reports, newest first.
    virtual std::vector<EpisodeReport> RecentEpisodeReports(std::size_t limit) = 0;
};

}  // namespace backend
