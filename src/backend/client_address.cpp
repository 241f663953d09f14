/*
 * Picks the address that stands for a request's client. It starts from the peer of the connection
 * and looks at the forwarding header only when that peer is in the given list. Anything missing or
 * malformed on the way leads back to the peer's own address.
 */
#include "backend/client_address.h"

#include <arpa/inet.h>

#include <algorithm>

namespace backend {
namespace {

bool IsIpAddress(const std::string& text) {
    // Sized for the larger IPv6 form so that either family fits; only the return values matter.
    unsigned char buffer[sizeof(struct in6_addr)];
    return inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

std::string Trimmed(std::string text) {
    const auto notSpace = [](char c) { return c != ' ' && c != '\t'; };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

}  // namespace

std::string ClientAddress(const httplib::Request& request, const std::vector<std::string>& trustedProxies) {
    if (std::find(trustedProxies.begin(), trustedProxies.end(), request.remote_addr) == trustedProxies.end())
        return request.remote_addr;
    if (!request.has_header("X-Forwarded-For")) return request.remote_addr;
    // A proxy appends to a header that may come in several lines; the last line holds its entry.
    const std::size_t lines = request.get_header_value_count("X-Forwarded-For");
    // The index counts from zero, and the header test above ensures at least one line; with none,
    // lines - 1 would wrap around.
    const std::string header = request.get_header_value("X-Forwarded-For", lines - 1);
    const std::size_t comma = header.rfind(',');
    // For "a, b" the text after the last comma is " b", trimmed to "b".
    const std::string forwarded = Trimmed(comma == std::string::npos ? header : header.substr(comma + 1));
    return IsIpAddress(forwarded) ? forwarded : request.remote_addr;
}

}  // namespace backend
