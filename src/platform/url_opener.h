#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Opens web addresses (the store page, the community pages) in the system browser. The desktop front
// end installs the handler that really opens them; headless runs and tests only record them. Only http
// and https addresses are opened: anything else is refused with a log line. Main thread only.
class UrlOpener {
public:
    using Handler = std::function<void(const std::string&)>;

    static void Open(const std::string& url);
    // None by default; an empty handler removes it.
    static void SetHandler(Handler handler);

    // Every address opened so far, oldest first.
    static const std::vector<std::string>& Opened();
    // Forgets the opened addresses and the handler.
    static void Reset();
};

}  // namespace platform
