/*
 * Checks an address with libcurl's URL parser, records it, and passes it to an installed handler.
 * The handler and the list of opened addresses live in one process-wide State, which Reset
 * empties. A refused address is only logged and reaches neither of them.
 */
#include "platform/url_opener.h"

#include <curl/curl.h>

#include <exception>
#include <memory>
#include <utility>

#include "engine/log.h"

namespace platform {
namespace {

struct State {
    UrlOpener::Handler handler;
    std::vector<std::string> opened;
};

State& GetState() {
    static State state;
    return state;
}

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::string Part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return "";
    std::string out(text);
    // The text was allocated by libcurl and has to go back through curl_free, hence the copy.
    curl_free(text);
    return out;
}

// A browser would happily run other schemes (javascript:, file:, app links), so only web pages pass.
bool IsWebAddress(const std::string& address) {
    // c_str() ends at the first NUL, so the parser would judge only the part before it while the
    // handler received the whole string.
    if (address.empty() || address.find('\0') != std::string::npos) return false;
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return false;
    const std::string scheme = Part(url.get(), CURLUPART_SCHEME);
    return (scheme == "http" || scheme == "https") && !Part(url.get(), CURLUPART_HOST).empty();
}

}  // namespace

void UrlOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        engine::Log::Warning("Refused to open \"{}\": not an http or https address", url);
        return;
    }
    engine::Log::Info("Opening {}", url);
    State& state = GetState();
    // Recorded before the handler runs, so an address counts as opened even when there is no
    // handler or it throws.
    state.opened.push_back(url);
    if (!state.handler) return;
    try {
        state.handler(url);
    } catch (const std::exception& e) {
        engine::Log::Warning("Could not open {}: {}", url, e.what());
    }
}

void UrlOpener::SetHandler(Handler handler) {
    GetState().handler = std::move(handler);
}

const std::vector<std::string>& UrlOpener::Opened() {
    return GetState().opened;
}

void UrlOpener::Reset() {
    GetState().handler = nullptr;
    GetState().opened.clear();
}

}  // namespace platform
