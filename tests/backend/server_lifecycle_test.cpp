// The server's life: TLS where it is asked for, refusal to serve beyond loopback in clear, and a stop
// that lets a request in flight finish.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>

#include "backend/sqlite_storage.h"
#include "backend_fixture.h"

namespace {

using ServerLifecycleTest = test::BackendTest;

// A self-signed certificate for 127.0.0.1 and its key, as PEM files.
void WriteSelfSignedCertificate(const std::filesystem::path& certFile, const std::filesystem::path& keyFile) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    ASSERT_NE(key, nullptr);
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    ASSERT_GT(X509_sign(cert, key, EVP_sha256()), 0);
    std::FILE* certOut = std::fopen(certFile.c_str(), "wb");
    std::FILE* keyOut = std::fopen(keyFile.c_str(), "wb");
    ASSERT_TRUE(certOut && keyOut);
    PEM_write_X509(certOut, cert);
    PEM_write_PrivateKey(keyOut, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(certOut);
    std::fclose(keyOut);
    X509_free(cert);
    EVP_PKEY_free(key);
}

TEST_F(ServerLifecycleTest, ServesOverTlsWithACertificateAndKey) {
    const std::filesystem::path cert = dataDir_.Path() / "cert.pem";
    const std::filesystem::path key = dataDir_.Path() / "key.pem";
    WriteSelfSignedCertificate(cert, key);
    backend::ServerOptions options = DefaultOptions();
    options.TlsCertFile = cert;
    options.TlsKeyFile = key;
    Start(options);
    EXPECT_EQ(server_->Url().rfind("https://", 0), 0u) << server_->Url();

    httplib::SSLClient secure("127.0.0.1", server_->Port());
    secure.enable_server_certificate_verification(false);
    const auto health = secure.Get("/health");
    ASSERT_TRUE(health) << httplib::to_string(health.error());
    EXPECT_EQ(health->status, 200);

    httplib::Client clear("127.0.0.1", server_->Port());
    const auto refused = clear.Get("/health");
    EXPECT_TRUE(!refused || refused->status != 200) << "no answer in clear on the TLS port";
}

TEST_F(ServerLifecycleTest, StartRefusesWhatItCannotServeSafely) {
    Stop();
    const struct {
        const char* what;
        std::function<void(backend::ServerOptions&)> change;
    } cases[] = {
        {"beyond loopback in clear",
         [](auto& o) {
             o.Listen = backend::ListenAddress{"0.0.0.0", 0};
         }},
        {"a certificate without a key", [this](auto& o) { o.TlsCertFile = dataDir_.Path() / "cert.pem"; }},
        {"TLS files that are no PEM",
         [this](auto& o) {
             std::ofstream(dataDir_.Path() / "junk.pem") << "junk";
             o.TlsCertFile = o.TlsKeyFile = dataDir_.Path() / "junk.pem";
         }},
        {"no rates table", [this](auto& o) { o.CurrencyRatesFile = dataDir_.Path() / "none.json"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend::ServerOptions options = DefaultOptions();
        c.change(options);
        backend::BackendServer server(std::move(options),
                                      backend::SqliteStorage::OpenInDirectory(dataDir_.Path() / "data"));
        std::string why;
        EXPECT_FALSE(server.Start(why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(server.Port(), 0);
    }
}

TEST_F(ServerLifecycleTest, AStopLetsARequestInFlightFinishAndStoresIt) {
    const std::string body = R"({"episodeId":"9","isCompleted":true,"isPurchased":false,)"
                             R"("isFirstAttempt":true,"remoteConfigVersion":"1"})";
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server_->Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string head =
        "POST /updateEpisode HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
        "Content-Type: application/json\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n";
    const std::string firstHalf = head + body.substr(0, 20);
    ASSERT_EQ(send(socket, firstHalf.data(), firstHalf.size(), 0), static_cast<ssize_t>(firstHalf.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the server is reading the body

    std::thread stopping([this] { server_->Stop(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string rest = body.substr(20);
    ASSERT_EQ(send(socket, rest.data(), rest.size(), 0), static_cast<ssize_t>(rest.size()));
    std::string answer;
    char buffer[1024];
    for (ssize_t n; (n = recv(socket, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    close(socket);
    stopping.join();
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;

    Start(DefaultOptions());
    const std::vector<backend::EpisodeReport> reports = Storage().RecentEpisodeReports(5);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].EpisodeId, "9");
    // New connections were refused as soon as the stop began; a new server serves again.
    EXPECT_EQ(Get("/health").Status, 200);
}

}  // namespace
