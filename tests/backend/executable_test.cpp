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

}  // namespace
