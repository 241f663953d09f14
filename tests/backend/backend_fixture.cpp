/*
 * Runs a real backend server inside the test process and talks to it over HTTP on the loopback
 * address. SetUp builds options that point at the shipped data files and at a clock and log held
 * by the fixture, opens the storage that Kind() names and starts the server. Post, Get and Call
 * then send requests and turn the answers into a Reply. The Postgres server is shared by the whole
 * run, while each test that needs it gets a database of its own.
 */
#include "backend_fixture.h"

#include <atomic>
#include <cstdlib>

#include "backend/postgres_storage.h"
#include "backend/secure_token.h"
#include "backend/sqlite_storage.h"

namespace test {

std::string StorageName(const ::testing::TestParamInfo<StorageKind>& info) {
    // GoogleTest puts this into the test's name, where only letters, digits and underscores are
    // allowed.
    return info.param == StorageKind::Sqlite ? "Sqlite" : "Postgres";
}

namespace {

std::mutex postgresMutex;
std::unique_ptr<ThrowawayPostgres> postgres;
// Registered while the program's globals are set up, before any test runs. GoogleTest takes
// ownership of the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new PostgresEnvironment);

}  // namespace

ThrowawayPostgres& PostgresEnvironment::Server() {
    std::lock_guard lock(postgresMutex);
    // Created at the first request, so a run that does not ask for Postgres starts no server. The
    // lock keeps two callers from creating it twice.
    if (!postgres) postgres = std::make_unique<ThrowawayPostgres>();
    return *postgres;
}

void PostgresEnvironment::TearDown() {
    std::lock_guard lock(postgresMutex);
    postgres.reset();
}

TemporaryDir::TemporaryDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brassmoor-backend-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the writable buffer. If it fails it returns
    // null, the path stays empty and the destructor removes nothing.
    if (char* made = mkdtemp(pattern.data())) path_ = made;
}

TemporaryDir::~TemporaryDir() {
    // With an error code the removal reports a failure instead of throwing out of the destructor.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

backend::ServerOptions BackendTest::DefaultOptions() {
    backend::ServerOptions options;
    // Port 0 lets the system pick a free port, so test processes running side by side do not
    // clash. The requests read the real one back from the server.
    options.Listen = backend::ListenAddress{"127.0.0.1", 0};
    const std::filesystem::path shipped = std::filesystem::path(BRASSMOOR_SOURCE_DIR) / "data" / "backend";
    options.RemoteConfigFile = shipped / "remote_config.json";
    options.CurrencyRatesFile = shipped / "currency_rates.json";
    options.BadgeCatalogueFile =
        std::filesystem::path(BRASSMOOR_SOURCE_DIR) / "data" / "catalogue" / "assets.json";
    options.OutboxDir = OutboxDir();
    // The server takes its time from the fixture, so a test can pass 30 days without waiting. The
    // value is loaded atomically because the server reads it from its own threads.
    options.Clock = [this] { return now_.load(); };
    options.Threads = 8;
    options.EpisodeLimit = {1000.0, 1000.0};
    options.SyncLimit = {1000.0, 1000.0};
    options.LogSink = [this](const std::string& line) {
        // Lines arrive from the server's threads while the test may be reading them, so both sides
        // take this lock.
        std::lock_guard lock(logMutex_);
        log_.push_back(line);
    };
    return options;
}

void BackendTest::SetUp() {
    // The kind is checked first, so a Sqlite test does not bring up the Postgres server. The skip
    // returns before Start, and the test then has no server.
    if (Kind() == StorageKind::Postgres && !PostgresEnvironment::Server().Running())
        GTEST_SKIP() << PostgresEnvironment::Server().Why();
    Start(DefaultOptions());
}

const std::string& BackendTest::DatabaseUrl() {
    // The database is made once and its address kept, so a restarted server or a second storage of
    // the same test finds the same data. The counter gives later tests other names: test_1, test_2
    // and so on.
    if (databaseUrl_.empty()) {
        static std::atomic<int> made = 0;
        databaseUrl_ = PostgresEnvironment::Server().CreateDatabase("test_" + std::to_string(++made));
        EXPECT_FALSE(databaseUrl_.empty()) << "cannot create a database";
    }
    return databaseUrl_;
}

// Returns a new object on each call but over the same data, which is what lets a test play two
// processes or restart the server.
std::unique_ptr<backend::Storage> BackendTest::OpenStorage() {
    if (Kind() == StorageKind::Postgres) return std::make_unique<backend::PostgresStorage>(DatabaseUrl(), 8);
    return backend::SqliteStorage::OpenInDirectory(dataDir_.Path() / "data");
}

void BackendTest::Start(backend::ServerOptions options) {
    // Must come before OpenStorage, so that the old server and the storage it owns are gone before
    // the data is opened again. The second Stop in StartWith then finds nothing to do.
    Stop();
    StartWith(std::move(options), OpenStorage());
}

void BackendTest::StartWith(backend::ServerOptions options, std::unique_ptr<backend::Storage> storage) {
    Stop();
    server_ = std::make_unique<backend::BackendServer>(std::move(options), std::move(storage));
    std::string why;
    ASSERT_TRUE(server_->Start(why)) << why;
    ASSERT_GT(server_->Port(), 0);
}

void BackendTest::Stop() {
    if (server_) server_->Stop();
    server_.reset();
}

BackendTest::Account BackendTest::NewAccount() {
    Account account;
    account.Id = Storage().CreateAccount();
    account.Token = backend::IssueToken(Storage(), account.Id, Now());
    return account;
}

namespace {

Reply ToReply(const httplib::Result& result) {
    Reply reply;
    // No HTTP response at all, such as a refused connection, gives a default Reply.
    if (!result) return reply;
    reply.Status = result->status;
    reply.Text = result->body;
    reply.Headers = result->headers;
    // With exceptions turned off, a body that is not JSON becomes a discarded value; is_object()
    // is then false, and the raw text is still in Text.
    reply.Body = nlohmann::json::parse(result->body, nullptr, false);
    return reply;
}

}  // namespace

Reply BackendTest::Post(const std::string& path, const std::string& body, const std::string& token) {
    httplib::Client client("127.0.0.1", server_->Port());
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return ToReply(client.Post(path.c_str(), headers, body, "application/json"));
}

Reply BackendTest::PostWith(const std::string& path, const std::string& body,
                            const httplib::Headers& headers) {
    // Sends the caller's headers as they are, so a token has to be among them if the endpoint
    // needs one.
    httplib::Client client("127.0.0.1", server_->Port());
    return ToReply(client.Post(path.c_str(), headers, body, "application/json"));
}

Reply BackendTest::Get(const std::string& path, const std::string& token) {
    httplib::Client client("127.0.0.1", server_->Port());
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return ToReply(client.Get(path.c_str(), headers));
}

Reply BackendTest::Call(const std::string& name, const nlohmann::json& data, const std::string& token) {
    return Post("/functions/" + name, nlohmann::json{{"data", data}}.dump(), token);
}

nlohmann::json BackendTest::Record(const Reply& reply) {
    EXPECT_TRUE(reply.Body.is_object() && reply.Body.contains("result") && reply.Body["result"].is_string())
        << reply.Text;
    // Repeats the check because a failed expectation does not leave the function, and the line
    // below needs a string.
    if (!reply.Body.is_object() || !reply.Body.contains("result") || !reply.Body["result"].is_string())
        return {};
    // The result is JSON text inside JSON, so it is parsed a second time: {"result": "{\"a\": 1}"}
    // gives {"a": 1}.
    return nlohmann::json::parse(reply.Body["result"].get<std::string>(), nullptr, false);
}

std::vector<std::string> BackendTest::LogLines() {
    std::lock_guard lock(logMutex_);
    // The copy is made while the lock is held, so the caller can walk through it while the server
    // goes on logging.
    return log_;
}

}  // namespace test
