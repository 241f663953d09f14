// userSetNickname and userSetBadge: what a player may show in leaderboards, checked again by the server
// and kept per account; and the badge catalogue the backend reads at start.
#include <fstream>

#include "backend/backend_server.h"
#include "backend/sqlite_storage.h"
#include "backend_fixture.h"

namespace {

class ProfileFunctionsTest : public test::StorageTest {
protected:
    void SetUp() override {
        test::StorageTest::SetUp();
        if (IsSkipped()) return;
        account_ = NewAccount();
    }

    test::Reply Set(const char* function, const char* member, const nlohmann::json& value) {
        return Call(function, {{"userId", account_.Id}, {member, value}}, account_.Token);
    }

    Account account_;
};

TEST_P(ProfileFunctionsTest, ANicknameOf3To20LettersAndDigitsIsKept) {
    const struct {
        nlohmann::json nickname;
        bool taken;
    } cases[] = {
        {"abc", true},         {"Guest4711", true},           {std::string(20, 'Z'), true},
        {"ab", false},         {std::string(21, 'Z'), false}, {"ab_c", false},
        {"with space", false}, {"caf\xc3\xa9", false},        {"", false},
        {1234, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nickname.dump());
        const test::Reply reply = Set("userSetNickname", "nickname", c.nickname);
        if (c.taken) {
            ASSERT_EQ(reply.Status, 200) << reply.Text;
            const nlohmann::json record = Record(reply);
            EXPECT_EQ(record["success"], true);
            EXPECT_TRUE(record["message"].is_string());
            EXPECT_EQ(record["serverTime"], Now());
            EXPECT_EQ(Storage().FindProfile(account_.Id)->Nickname, c.nickname.get<std::string>());
        } else {
            EXPECT_EQ(reply.Status, 400) << reply.Text;
            EXPECT_EQ(reply.Body["error"]["status"], "INVALID_ARGUMENT");
        }
    }
    EXPECT_EQ(Storage().FindProfile(account_.Id)->Nickname, std::string(20, 'Z'))
        << "refusals changed nothing";
    EXPECT_EQ(Storage().FindProfile(account_.Id)->Badge, -1);

    const Account other = NewAccount();
    const test::Reply same =
        Call("userSetNickname", {{"userId", other.Id}, {"nickname", "abc"}}, other.Token);
    EXPECT_EQ(same.Status, 200) << "nicknames need not be unique";
}

TEST_P(ProfileFunctionsTest, ABadgeIsNoneOrAnIndexOfTheCatalogue) {
    // The shipped catalogue has 12 badges.
    const struct {
        nlohmann::json badge;
        bool taken;
    } cases[] = {
        {0, true},   {11, true},   {-1, true},   {12, false},
        {-2, false}, {"3", false}, {2.5, false}, {nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.badge.dump());
        const test::Reply reply = Set("userSetBadge", "badge", c.badge);
        if (c.taken) {
            ASSERT_EQ(reply.Status, 200) << reply.Text;
            EXPECT_EQ(Record(reply)["success"], true);
            EXPECT_EQ(Storage().FindProfile(account_.Id)->Badge, c.badge.get<int>());
        } else {
            EXPECT_EQ(reply.Status, 400) << reply.Text;
            EXPECT_EQ(reply.Body["error"]["status"], "INVALID_ARGUMENT");
        }
    }
    EXPECT_EQ(Storage().FindProfile(account_.Id)->Badge, -1);
    ASSERT_EQ(Set("userSetNickname", "nickname", "Keeper").Status, 200);
    ASSERT_EQ(Set("userSetBadge", "badge", 4).Status, 200);
    EXPECT_EQ(Storage().FindProfile(account_.Id)->Nickname, "Keeper") << "setting one keeps the other";
    EXPECT_EQ(Storage().FindProfile(account_.Id)->Badge, 4);
}

BACKEND_ON_EVERY_STORAGE(ProfileFunctionsTest);

using BadgeCatalogueTest = test::BackendTest;

TEST_F(BadgeCatalogueTest, AMissingOrWrongCatalogueStopsTheStartAndSaysWhichFile) {
    Stop();
    const std::filesystem::path wrong = dataDir_.Path() / "assets.json";
    std::ofstream(wrong) << R"({"BadgeSprites": "badge_01"})";
    for (const std::filesystem::path& file : {dataDir_.Path() / "missing.json", wrong}) {
        SCOPED_TRACE(file.string());
        backend::ServerOptions options = DefaultOptions();
        options.BadgeCatalogueFile = file;
        backend::BackendServer server(options,
                                      backend::SqliteStorage::OpenInDirectory(dataDir_.Path() / "data"));
        std::string why;
        EXPECT_FALSE(server.Start(why));
        EXPECT_NE(why.find(file.string()), std::string::npos) << why;
    }
}

}  // namespace
