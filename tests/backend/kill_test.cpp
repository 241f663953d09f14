// brassmoor-backend killed outright in the middle of a stream of syncs: every sync it answered with
// 200 is there after a restart, and each device's next sync is accepted as if nothing had happened.
#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <thread>

#include "backend/secure_token.h"
#include "backend/sqlite_storage.h"
#include "backend_fixture.h"
#include "backend_process.h"

namespace {

// One device of one account, as the client keeps it.
struct Device {
    std::string AccountId;
    std::string Token;
    int Held = 1;              // the version a fresh record holds
    std::string Acknowledged;  // the last copy answered with 200
    std::string InFlight;      // a copy sent whose answer never came
    int Syncs = 0;
};

class KillTest : public test::StorageTest {
protected:
    void SetUp() override {
        if (Kind() == test::StorageKind::Postgres && !test::PostgresEnvironment::Server().Running())
            GTEST_SKIP() << test::PostgresEnvironment::Server().Why();
    }

    std::vector<std::string> Arguments() {
        std::vector<std::string> args{"--listen", "127.0.0.1:0", "--threads", "32"};
        if (Kind() == test::StorageKind::Postgres) {
            args.insert(args.end(), {"--database", DatabaseUrl()});
        } else {
            args.insert(args.end(), {"--data-dir", (dataDir_.Path() / "data").string()});
        }
        return args;
    }

    // Sends the device's next copy (the one in flight again, if its answer was lost); the answer's
    // responseCode, or 0 when none came.
    static int Sync(httplib::Client& client, Device& device) {
        if (device.InFlight.empty())
            device.InFlight = nlohmann::json{{"Gem", ++device.Syncs}, {"Account", device.AccountId}}.dump();
        const nlohmann::json body{{"data",
                                   {{"syncVersion", device.Held + 1},
                                    {"userId", device.AccountId},
                                    {"isOverride", false},
                                    {"userData", device.InFlight}}}};
        const auto result = client.Post("/functions/syncData", {{"Authorization", "Bearer " + device.Token}},
                                        body.dump(), "application/json");
        if (!result) return 0;
        if (result->status == 429) {
            device.InFlight.clear();  // refused before the storage saw it
            return 429;
        }
        const nlohmann::json answer = nlohmann::json::parse(result->body, nullptr, false);
        if (result->status != 200 || !answer.contains("result")) return -result->status;
        const nlohmann::json record = nlohmann::json::parse(answer["result"].get<std::string>());
        const int code = record.value("responseCode", 0);
        if (code == 200) {
            device.Held = record["syncVersion"].get<int>() + 1;
            device.Acknowledged = device.InFlight;
            device.InFlight.clear();
        }
        return code;
    }
};

TEST_P(KillTest, EverySyncAnsweredBeforeASigkillIsFoundAfterARestart) {
    constexpr int CLIENTS = 4;
    constexpr int DEVICES_PER_CLIENT = 12;  // each account's burst of syncs is limited
    std::vector<Device> devices;
    {
        const std::unique_ptr<backend::Storage> storage = OpenStorage();
        for (int i = 0; i < CLIENTS * DEVICES_PER_CLIENT; ++i) {
            Device device;
            device.AccountId = storage->CreateAccount();
            device.Token = backend::IssueToken(*storage, device.AccountId);
            devices.push_back(device);
        }
    }

    test::BackendProcess backend(Arguments());
    ASSERT_TRUE(backend.Started());
    const int port = backend.ListeningPort(10.0);
    ASSERT_GT(port, 0) << backend.Errors();

    std::atomic<int> accepted = 0;
    std::atomic<int> unexpected = 0;
    std::vector<std::thread> clients;
    for (int c = 0; c < CLIENTS; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_connection_timeout(2);
            client.set_read_timeout(5);
            for (int round = 0;; ++round) {
                Device& device =
                    devices[static_cast<std::size_t>(c * DEVICES_PER_CLIENT + round % DEVICES_PER_CLIENT)];
                const int code = Sync(client, device);
                if (code == 0) return;  // the backend is gone
                if (code == 200)
                    ++accepted;
                else if (code != 429)
                    ++unexpected;
            }
        });
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (accepted < 150 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    backend.Signal(SIGKILL);
    for (std::thread& client : clients) client.join();
    EXPECT_EQ(backend.Wait(10.0), -1) << "killed, not exited";
    ASSERT_GE(accepted, 150);
    EXPECT_EQ(unexpected, 0);

    if (Kind() == test::StorageKind::Sqlite) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dataDir_.Path() / "data" / backend::SqliteStorage::FILE_NAME).c_str(), &db),
                  SQLITE_OK);
        sqlite3_stmt* check = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
        sqlite3_finalize(check);
        sqlite3_close(db);
    }
    {
        const std::unique_ptr<backend::Storage> storage = OpenStorage();  // opens cleanly, or throws
        for (const Device& device : devices) {
            if (device.Acknowledged.empty() && device.InFlight.empty()) continue;
            SCOPED_TRACE(device.AccountId);
            const std::optional<backend::SyncRecord> stored = storage->FindSyncRecord(device.AccountId);
            // The answered copy, or the one in flight at the kill if its write got in before it.
            const bool answered =
                stored && stored->Version == device.Held && stored->UserData == device.Acknowledged;
            const bool inFlightWritten = stored && !device.InFlight.empty() &&
                                         stored->Version == device.Held + 1 &&
                                         stored->UserData == device.InFlight;
            const bool neverAnswered = !stored && device.Acknowledged.empty();
            EXPECT_TRUE(answered || inFlightWritten || neverAnswered)
                << "held " << device.Held << ", stored " << (stored ? stored->Version : 0);
        }
    }

    test::BackendProcess restarted(Arguments());
    const int newPort = restarted.ListeningPort(10.0);
    ASSERT_GT(newPort, 0) << restarted.Errors();
    httplib::Client client("127.0.0.1", newPort);
    for (Device& device : devices) {
        if (device.Acknowledged.empty() && device.InFlight.empty()) continue;
        EXPECT_EQ(Sync(client, device), 200) << device.AccountId;
    }
    restarted.Signal(SIGTERM);
    EXPECT_EQ(restarted.Wait(10.0), 0);
}

BACKEND_ON_EVERY_STORAGE(KillTest);

}  // namespace
