#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/backend_server.h"

namespace test {

// A directory of its own under the system's temporary directory, removed with everything in it.
class TemporaryDir {
public:
    TemporaryDir();
    ~TemporaryDir();
    TemporaryDir(const TemporaryDir&) = delete;
    TemporaryDir& operator=(const TemporaryDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct Reply {
    int Status = 0;  // 0: no answer at all
    nlohmann::json Body;
    std::string Text;
};

// A backend on a free loopback port over a fresh data directory, driven through httplib::Client. The
// log lines it writes are kept for the tests to read.
class BackendTest : public ::testing::Test {
protected:
    void SetUp() override { Start(DefaultOptions()); }
    void TearDown() override { Stop(); }

    // The shipped rates and configuration, generous limits, logs captured.
    backend::ServerOptions DefaultOptions();
    void Start(backend::ServerOptions options);
    // The same over a storage of the test's own.
    void StartWith(backend::ServerOptions options, std::unique_ptr<backend::Storage> storage);
    void Stop();
    backend::Storage& Storage() { return server_->GetStorage(); }

    // A new account and a token that signs in as it.
    struct Account {
        std::string Id;
        std::string Token;
    };
    Account NewAccount();

    Reply Post(const std::string& path, const std::string& body, const std::string& token = "");
    Reply Get(const std::string& path);
    // POST /functions/NAME {"data": data} with the token.
    Reply Call(const std::string& name, const nlohmann::json& data, const std::string& token);
    // The response record inside a callable's {"result": "..."}; fails the test when there is none.
    static nlohmann::json Record(const Reply& reply);

    std::vector<std::string> LogLines();

    TemporaryDir dataDir_;
    std::unique_ptr<backend::BackendServer> server_;

private:
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

}  // namespace test
