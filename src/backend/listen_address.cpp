/*
 * Reads a listening address from text, tells whether it is a loopback one and writes it back as
 * text. Parse strips the brackets of an IPv6 host and ToString puts them back, so Host holds the
 * bare form that inet_pton can read.
 */
#include "backend/listen_address.h"

#include <arpa/inet.h>

#include <charconv>

namespace backend {

std::optional<ListenAddress> ListenAddress::Parse(std::string_view text, std::string& why) {
    // The last colon separates the port, since an IPv6 host has colons of its own.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        why = "expected HOST:PORT";
        return std::nullopt;
    }
    std::string_view host = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host.empty()) {
        why = "the host is empty";
        return std::nullopt;
    }
    int value = -1;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars stops at the first character that does not fit, so "80x" yields 80 with end short
    // of the text's end and is refused.
    if (port.empty() || error != std::errc{} || end != port.data() + port.size() || value < 0 ||
        value > 65535) {
        why = "the port must be a number from 0 to 65535";
        return std::nullopt;
    }
    return ListenAddress{std::string(host), value};
}

bool ListenAddress::IsLoopback() const {
    if (Host == "localhost") return true;
    in_addr v4{};
    // s_addr is in network order; after ntohl the top byte is the address's first number.
    if (inet_pton(AF_INET, Host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, Host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

std::string ListenAddress::ToString() const {
    const bool v6 = Host.find(':') != std::string::npos;
    return (v6 ? "[" + Host + "]" : Host) + ":" + std::to_string(Port);
}

}  // namespace backend
