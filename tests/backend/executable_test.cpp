// brassmoor-backend as an operator starts it: the address it prints, the end on SIGTERM, and the
// refusal to serve beyond this machine without TLS.
#include <signal.h>

#include <regex>

#include "backend_fixture.h"
#include "backend_process.h"

namespace {

using test::BackendProcess;

TEST(BackendExecutable, PrintsTheAddressItListensOnAndEndsCleanlyOnSigterm) {
    test::TemporaryDir dir;
    BackendProcess backend({"--listen", "127.0.0.1:0", "--data-dir", (dir.Path() / "data").string()});
    ASSERT_TRUE(backend.Started());
    const std::string line = backend.FirstLine(10.0);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(line, match, std::regex(R"(http://127\.0\.0\.1:(\d+))"))) << line;
    const int port = std::stoi(match[1]);
    ASSERT_GT(port, 0);

    httplib::Client client("127.0.0.1", port);
    const auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);

    backend.Signal(SIGTERM);
    EXPECT_EQ(backend.Wait(10.0), 0);
    const std::string log = backend.Errors();
    EXPECT_NE(log.find("\"event\":\"stopped\""), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "backend.sqlite3"));
}

TEST(BackendExecutable, RefusesWhatItCannotServeSafelyWithStatus2) {
    test::TemporaryDir dir;
    const std::string data = (dir.Path() / "data").string();
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--listen", "0.0.0.0:0", "--data-dir", data}, "without TLS"},
        {{"--listen", "192.0.2.1:8080", "--data-dir", data}, "without TLS"},
        {{"--listen", "0.0.0.0:0", "--tls-cert", "cert.pem", "--data-dir", data}, "go together"},
        {{"--listen", "localhost", "--data-dir", data}, "HOST:PORT"},
        {{"--listen", "127.0.0.1:99999", "--data-dir", data}, "port"},
        {{"--no-such-option"}, "no-such-option"},
        {{"--database", "postgresql://brassmoor:hunter2@127.0.0.1/brassmoor", "--data-dir", data},
         "PGPASSFILE"},
        {{"--database", "mysql://127.0.0.1/brassmoor", "--data-dir", data}, "postgresql://"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        BackendProcess backend(c.args);
        ASSERT_TRUE(backend.Started());
        EXPECT_EQ(backend.Wait(10.0), 2);
        const std::string errors = backend.Errors();
        EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
        EXPECT_EQ(errors.find("hunter2"), std::string::npos) << "a password is never repeated";
    }
    EXPECT_FALSE(std::filesystem::exists(data)) << "a refused start leaves no storage behind";
}

TEST(BackendExecutable, WritesResetMessagesToItsOutboxAndKnowsTheShippedBadges) {
    test::TemporaryDir dir;
    const std::filesystem::path outbox = dir.Path() / "mail";
    BackendProcess backend({"--listen", "127.0.0.1:0", "--data-dir", (dir.Path() / "data").string(),
                            "--outbox", outbox.string(), "--trusted-proxy", "127.0.0.1"});
    ASSERT_TRUE(backend.Started());
    const int port = backend.ListeningPort(10.0);
    ASSERT_GT(port, 0) << backend.Errors();
    httplib::Client client("127.0.0.1", port);

    const auto signUp = client.Post("/auth/signUp", R"({"email": "cli@example.com", "password": "secret1"})",
                                    "application/json");
    ASSERT_TRUE(signUp);
    ASSERT_EQ(signUp->status, 200) << signUp->body;
    const nlohmann::json session = nlohmann::json::parse(signUp->body);
    const auto badge = client.Post(
        "/functions/userSetBadge", {{"Authorization", "Bearer " + session["accessToken"].get<std::string>()}},
        nlohmann::json{{"data", {{"userId", session["userId"]}, {"badge", 11}}}}.dump(), "application/json");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->status, 200) << badge->body;

    const auto reset =
        client.Post("/auth/sendPasswordReset", R"({"email": "cli@example.com"})", "application/json");
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->status, 200);
    int messages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(outbox)) messages += entry.is_regular_file();
    EXPECT_EQ(messages, 1);
    backend.Signal(SIGTERM);
    EXPECT_EQ(backend.Wait(10.0), 0);
}

}  // namespace
