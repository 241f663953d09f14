#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace backend {

// Where the server listens: "HOST:PORT", with an IPv6 host in brackets ("[::1]:8080"); port 0 lets the
// system pick a free one.
struct ListenAddress {
    std::string Host = "127.0.0.1";
    int Port = 0;

    // nullopt for anything else, with `why` saying what is wrong.
    static std::optional<ListenAddress> Parse(std::string_view text, std::string& why);
    // Only this machine can reach it: 127.0.0.0/8, ::1 or "localhost". Anything else must be served
    // over TLS, since tokens and players' copies travel in the requests.
    bool IsLoopback() const;
    // "127.0.0.1:8080", "[::1]:8080"
    std::string ToString() const;
};

}  // namespace backend
