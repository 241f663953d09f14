// The callable protocol around every function: who may call, what a request must look like, and that a
// refused request answers clearly and leaves the storage as it was.
#include "backend/sync_data_function.h"
#include "backend_fixture.h"

namespace {

class FunctionsEndpointTest : public test::StorageTest {
protected:
    void SetUp() override {
        test::StorageTest::SetUp();
        if (IsSkipped()) return;
        account_ = NewAccount();
        // Something stored, so that a faulty refusal has something to overwrite.
        const test::Reply first = Call("syncData", Payload(), account_.Token);
        ASSERT_EQ(first.Status, 200) << first.Text;
        stored_ = *Storage().FindSyncRecord(account_.Id);
    }

    nlohmann::json Payload() const {
        return {
            {"syncVersion", 2}, {"userId", account_.Id}, {"isOverride", false}, {"userData", R"({"Gem":3})"}};
    }

    void ExpectRefused(const test::Reply& reply, int httpStatus, const std::string& status) {
        EXPECT_EQ(reply.Status, httpStatus) << reply.Text;
        ASSERT_TRUE(reply.Body.is_object()) << reply.Text;
        EXPECT_FALSE(reply.Body.contains("result"));
        EXPECT_EQ(reply.Body["error"]["status"], status) << reply.Text;
        EXPECT_FALSE(reply.Body["error"]["message"].get<std::string>().empty());
        const std::optional<backend::SyncRecord> now = Storage().FindSyncRecord(account_.Id);
        ASSERT_TRUE(now);
        EXPECT_EQ(now->Version, stored_.Version);
        EXPECT_EQ(now->UserData, stored_.UserData);
    }

    Account account_;
    backend::SyncRecord stored_;
};

TEST_P(FunctionsEndpointTest, AnAnswerIsTheJsonTextOfTheRecordUnderResult) {
    nlohmann::json payload = Payload();
    payload["syncVersion"] = stored_.Version + 1;
    const test::Reply reply = Call("syncData", payload, account_.Token);
    ASSERT_EQ(reply.Status, 200);
    ASSERT_EQ(reply.Body.size(), 1u) << reply.Text;
    const nlohmann::json record = Record(reply);
    for (const char* member : {"success", "message", "serverTime", "responseCode", "syncVersion", "userData"})
        EXPECT_TRUE(record.contains(member)) << member;
    EXPECT_NEAR(record["serverTime"].get<double>(), static_cast<double>(std::time(nullptr)), 5.0);
}

TEST_P(FunctionsEndpointTest, OnlyTheTokensOwnAccountMayCall) {
    const std::string body = nlohmann::json{{"data", Payload()}}.dump();
    ExpectRefused(Post("/functions/syncData", body), 401, "UNAUTHENTICATED");
    ExpectRefused(Post("/functions/syncData", body, std::string(64, 'a')), 401, "UNAUTHENTICATED");
    ExpectRefused(Post("/functions/syncData", body, "not-even-hex"), 401, "UNAUTHENTICATED");

    httplib::Client client("127.0.0.1", server_->Port());
    const auto basic = client.Post("/functions/syncData", {{"Authorization", "Basic " + account_.Token}},
                                   body, "application/json");
    ASSERT_TRUE(basic);
    EXPECT_EQ(basic->status, 401);

    const Account other = NewAccount();
    ExpectRefused(Call("syncData", Payload(), other.Token), 403, "PERMISSION_DENIED");
}

TEST_P(FunctionsEndpointTest, EveryMalformedRequestIsRefusedAndChangesNothing) {
    auto with = [this](const char* member, nlohmann::json value) {
        nlohmann::json payload = Payload();
        payload[member] = std::move(value);
        return nlohmann::json{{"data", payload}}.dump();
    };
    auto without = [this](const char* member) {
        nlohmann::json payload = Payload();
        payload.erase(member);
        return nlohmann::json{{"data", payload}}.dump();
    };
    const std::string tooLarge = "{\"Gem\":\"" + std::string(backend::MAX_USER_DATA_BYTES, 'x') + "\"}";
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"not JSON", "{\"data\": {"},
        {"empty body", ""},
        {"no data", R"({"payload": {}})"},
        {"data not an object", R"({"data": [1, 2]})"},
        {"a JSON array", "[]"},
        {"missing syncVersion", without("syncVersion")},
        {"missing userId", without("userId")},
        {"missing isOverride", without("isOverride")},
        {"missing userData", without("userData")},
        {"syncVersion as text", with("syncVersion", "3")},
        {"syncVersion fractional", with("syncVersion", 2.5)},
        {"syncVersion beyond 32 bits", with("syncVersion", 4294967298LL)},
        {"syncVersion negative", with("syncVersion", -4)},
        {"isOverride as a number", with("isOverride", 1)},
        {"userId as a number", with("userId", 7)},
        {"userData as an object", with("userData", nlohmann::json{{"Gem", 3}})},
        {"userData not JSON", with("userData", "{Gem: 3")},
        {"userData a JSON array", with("userData", "[1]")},
        {"userData a JSON string", with("userData", "\"text\"")},
        {"userData over its cap", with("userData", tooLarge)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRefused(Post("/functions/syncData", c.body, account_.Token), 400, "INVALID_ARGUMENT");
    }
}

TEST_P(FunctionsEndpointTest, ACopyOfExactlyTheCapIsTakenWhole) {
    const std::string head = R"({"pad":")";
    const std::string userData =
        head + std::string(backend::MAX_USER_DATA_BYTES - head.size() - 2, 'x') + "\"}";
    ASSERT_EQ(userData.size(), backend::MAX_USER_DATA_BYTES);
    nlohmann::json payload = Payload();
    payload["syncVersion"] = stored_.Version + 1;
    payload["userData"] = userData;
    const test::Reply reply = Call("syncData", payload, account_.Token);
    ASSERT_EQ(reply.Status, 200) << reply.Text.substr(0, 200);
    EXPECT_EQ(Storage().FindSyncRecord(account_.Id)->UserData, userData);
}

TEST_P(FunctionsEndpointTest, UnknownFunctionsWrongMethodsAndOversizeBodiesAreRefused) {
    ExpectRefused(Call("deleteEverything", Payload(), account_.Token), 404, "NOT_FOUND");
    ExpectRefused(Post("/functions/", "{}", account_.Token), 404, "NOT_FOUND");

    httplib::Client client("127.0.0.1", server_->Port());
    const auto get = client.Get("/functions/syncData");
    ASSERT_TRUE(get);
    EXPECT_GE(get->status, 400);
    EXPECT_TRUE(nlohmann::json::parse(get->body, nullptr, false).contains("error")) << get->body;

    const std::string oversize =
        nlohmann::json{{"data", {{"pad", std::string(2 * 1024 * 1024, 'x')}}}}.dump();
    ExpectRefused(Post("/functions/syncData", oversize, account_.Token), 413, "INVALID_ARGUMENT");
}

TEST_P(FunctionsEndpointTest, SyncsAreLimitedPerAccount) {
    backend::ServerOptions options = DefaultOptions();
    options.SyncLimit = {3.0, 0.001};
    Start(options);
    stored_ = *Storage().FindSyncRecord(account_.Id);
    const Account other = NewAccount();

    // Stale syncs: each is counted, none stores anything.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Call("syncData", Payload(), account_.Token).Status, 200);
    ExpectRefused(Call("syncData", Payload(), account_.Token), 429, "RESOURCE_EXHAUSTED");

    nlohmann::json payload = Payload();
    payload["userId"] = other.Id;
    EXPECT_EQ(Call("syncData", payload, other.Token).Status, 200) << "another account has its own allowance";
}

TEST_P(FunctionsEndpointTest, TokensAndPlayersCopiesNeverReachTheLog) {
    const std::string secretData = R"({"Nickname":"secret-nickname-4711"})";
    nlohmann::json payload = Payload();
    payload["userData"] = secretData;
    payload["syncVersion"] = stored_.Version + 1;
    ASSERT_EQ(Call("syncData", payload, account_.Token).Status, 200);
    payload["syncVersion"] = 1;
    ASSERT_EQ(Call("syncData", payload, account_.Token).Status, 200);  // a 201 carrying the copy back
    ASSERT_EQ(Post("/functions/syncData", "{", account_.Token).Status, 400);

    const std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(account_.Token), std::string::npos) << line;
        EXPECT_EQ(line.find("secret-nickname"), std::string::npos) << line;
        EXPECT_EQ(line.find("Bearer"), std::string::npos) << line;
        EXPECT_TRUE(nlohmann::json::parse(line, nullptr, false).is_object()) << line;
    }
}

BACKEND_ON_EVERY_STORAGE(FunctionsEndpointTest);

}  // namespace
