// The sync rule as devices meet it: every step sends what a device following the client's arithmetic
// sends (its version + 1) and keeps what it keeps (the answer's version + 1 after a 200, the answer's
// version after taking the cloud copy of a 201).
#include <atomic>
#include <thread>

#include "backend/sync_data_function.h"
#include "backend_fixture.h"

namespace {

// A device's side of the protocol.
struct Device {
    std::string UserData;
    int SyncVersion = 1;  // a fresh player record's
};

class SyncDataTest : public test::StorageTest {
protected:
    void SetUp() override {
        test::StorageTest::SetUp();
        if (IsSkipped()) return;
        account_ = NewAccount();
    }

    nlohmann::json Sync(Device& device, bool isOverride = false) {
        const test::Reply reply = Call("syncData",
                                       {{"syncVersion", device.SyncVersion + 1},
                                        {"userId", account_.Id},
                                        {"isOverride", isOverride},
                                        {"userData", device.UserData}},
                                       account_.Token);
        EXPECT_EQ(reply.Status, 200) << reply.Text;
        nlohmann::json record = Record(reply);
        if (record.value("responseCode", 0) == 200) device.SyncVersion = record["syncVersion"].get<int>() + 1;
        return record;
    }

    // The use-cloud button of the conflict popup.
    static void TakeCloudCopy(Device& device, const nlohmann::json& record) {
        device.UserData = record["userData"].get<std::string>();
        device.SyncVersion = record["syncVersion"].get<int>();
    }

    std::optional<backend::SyncRecord> Stored() { return Storage().FindSyncRecord(account_.Id); }

    Account account_;
};

TEST_P(SyncDataTest, FirstSyncStoresTheCopyAndLaterSyncsOfTheSameDeviceAreAccepted) {
    Device a{R"({"Gem":1})"};
    nlohmann::json record = Sync(a);
    EXPECT_EQ(record["responseCode"], 200);
    EXPECT_EQ(record["success"], true);
    EXPECT_TRUE(record["serverTime"].is_number_integer());
    EXPECT_EQ(a.SyncVersion, 2);
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->UserData, a.UserData);
    EXPECT_EQ(Stored()->Version, 2);

    for (int gems = 2; gems <= 4; ++gems) {
        a.UserData = nlohmann::json{{"Gem", gems}}.dump();
        record = Sync(a);
        EXPECT_EQ(record["responseCode"], 200);
        EXPECT_EQ(Stored()->UserData, a.UserData);
        EXPECT_EQ(Stored()->Version, a.SyncVersion)
            << "the backend keeps the version an up-to-date device holds";
    }
}

TEST_P(SyncDataTest, AFreshInstallNeverOverwritesACopyItHasNotSeen) {
    // Whatever version the first device starts from, a fresh record's first sync meets a conflict.
    for (int firstHeld : {-1, 0, 1, 5}) {
        SCOPED_TRACE(firstHeld);
        account_ = NewAccount();
        Device first{R"({"Gem":1})", firstHeld};
        ASSERT_EQ(Sync(first)["responseCode"], 200);
        ASSERT_EQ(Sync(first)["responseCode"], 200) << "the first device stays up to date";
        Device fresh{R"({"Gem":0})"};
        EXPECT_EQ(Sync(fresh)["responseCode"], 201);
        EXPECT_EQ(Stored()->UserData, first.UserData);
    }
}

TEST_P(SyncDataTest, ADeviceThatMissedAnotherDevicesSyncGetsTheCloudCopy) {
    Device a{R"({"Gem":10})"};
    Device b{R"({"Gem":99})"};
    ASSERT_EQ(Sync(a)["responseCode"], 200);

    // B has never seen A's copy: it is shown the cloud's instead of overwriting it.
    nlohmann::json record = Sync(b);
    ASSERT_EQ(record["responseCode"], 201);
    EXPECT_EQ(record["userData"], a.UserData);
    EXPECT_EQ(Stored()->UserData, a.UserData);

    TakeCloudCopy(b, record);
    b.UserData = R"({"Gem":11})";
    ASSERT_EQ(Sync(b)["responseCode"], 200);
    EXPECT_EQ(Stored()->UserData, b.UserData);

    // A still holds the version from before B's sync.
    a.UserData = R"({"Gem":500})";
    record = Sync(a);
    EXPECT_EQ(record["responseCode"], 201);
    EXPECT_EQ(record["userData"], R"({"Gem":11})");
    EXPECT_EQ(Stored()->UserData, R"({"Gem":11})");

    // Taking the cloud copy brings A up to date again.
    TakeCloudCopy(a, record);
    EXPECT_EQ(Sync(a)["responseCode"], 200);
}

TEST_P(SyncDataTest, AnOverrideStoresTheDevicesCopyAndPutsEveryOtherDeviceBehind) {
    Device a{R"({"Gem":1})"};
    Device b{R"({"Gem":2})"};
    ASSERT_EQ(Sync(a)["responseCode"], 200);
    ASSERT_EQ(Sync(b)["responseCode"], 201);

    // B keeps its own copy: the popup's override.
    nlohmann::json record = Sync(b, true);
    ASSERT_EQ(record["responseCode"], 200);
    EXPECT_EQ(Stored()->UserData, b.UserData);
    EXPECT_EQ(b.SyncVersion, Stored()->Version);
    EXPECT_EQ(Sync(b)["responseCode"], 200) << "the overriding device is up to date";

    // A was up to date before the override.
    a.UserData = R"({"Gem":7})";
    EXPECT_EQ(Sync(a)["responseCode"], 201);
    EXPECT_EQ(Stored()->UserData, b.UserData);
}

TEST_P(SyncDataTest, StaleAndAheadVersionsGetTheCloudCopyAndChangeNothing) {
    Device a{R"({"Gem":1})"};
    ASSERT_EQ(Sync(a)["responseCode"], 200);
    ASSERT_EQ(Sync(a)["responseCode"], 200);
    const backend::SyncRecord before = *Stored();

    for (int held : {0, before.Version - 2, before.Version - 1, before.Version + 1, before.Version + 50}) {
        Device other{R"({"Gem":1000})", held};
        const nlohmann::json record = Sync(other);
        EXPECT_EQ(record["responseCode"], 201) << "holding " << held;
        EXPECT_EQ(record["syncVersion"], before.Version);
        EXPECT_EQ(Stored()->UserData, before.UserData);
        EXPECT_EQ(Stored()->Version, before.Version);
    }
}

TEST_P(SyncDataTest, ARepeatedSyncWhoseAnswerWasLostIsAcceptedWithoutAConflict) {
    Device a{R"({"Gem":5})"};
    ASSERT_EQ(Sync(a)["responseCode"], 200);
    Device lostAnswer = a;
    lostAnswer.UserData = R"({"Gem":6})";
    Device sent = lostAnswer;
    ASSERT_EQ(Sync(sent)["responseCode"], 200);  // the answer never reached the device

    nlohmann::json record = Sync(lostAnswer);
    EXPECT_EQ(record["responseCode"], 200);
    EXPECT_EQ(lostAnswer.SyncVersion, sent.SyncVersion);

    // The same version with another copy is a conflict as ever.
    Device changed = a;
    changed.UserData = R"({"Gem":7})";
    EXPECT_EQ(Sync(changed)["responseCode"], 201);
}

TEST_P(SyncDataTest, OfDevicesSyncingTheSameVersionAtOnceExactlyOneIsAccepted) {
    Device a{R"({"Gem":1})"};
    ASSERT_EQ(Sync(a)["responseCode"], 200);
    constexpr int DEVICES = 8;
    std::atomic<int> accepted = 0;
    std::atomic<int> conflicts = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < DEVICES; ++i) {
        threads.emplace_back([&, i] {
            Device copy{nlohmann::json{{"Gem", 100 + i}}.dump(), a.SyncVersion};
            const int code = Sync(copy).value("responseCode", 0);
            (code == 200 ? accepted : conflicts)++;
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(conflicts, DEVICES - 1);
    EXPECT_EQ(Stored()->Version, a.SyncVersion + 1);
}

BACKEND_ON_EVERY_STORAGE(SyncDataTest);

}  // namespace
