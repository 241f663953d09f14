#pragma once

#include "engine/event.h"

namespace game {

// Raised once start-up knows whether remote configuration was fetched (true) or the defaults stay. The
// analytics controller raises it and inherits it, so it is also AnalyticsController::RemoteConfigReady;
// the configuration below analytics hears it here.
class RemoteConfigEvents {
public:
    static inline engine::Event<bool> RemoteConfigReady;
};

}  // namespace game
