#pragma once

#include <httplib.h>

#include <string>

#include "online/backend_fixture.h"

namespace online_test {

// Returns once the stand-in backend answers a plain request. Its server only notices a stop once its
// accept loop runs, so a test that sends nothing could otherwise hang in the fixture's teardown.
inline bool WaitUntilListening(const BackendFixture& backend) {
    std::string address = backend.BaseUrl();
    if (!address.empty() && address.back() == '/') address.pop_back();
    httplib::Client client(address);
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    const auto answer = client.Get("/api/timezone/Etc/UTC");
    return answer && answer->status == 200;
}

}  // namespace online_test
