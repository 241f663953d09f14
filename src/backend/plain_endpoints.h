#pragma once

#include <httplib.h>

#include "backend/backend_services.h"

namespace backend {

// The endpoints outside the callable protocol, each answering its own record:
//   POST /updateEpisode              an episode report, stored; limited per client address
//   GET  /api/timezone/Etc/UTC       {"datetime": ISO-8601 with offset, ...}
//   GET  /convert?from=&to=&amount=  {"success", "result"} from the shipped rates table
//   GET  /remoteConfig               the operator's configuration object
//   GET  /health                     {"status": "ok"} while the storage answers
void AddPlainEndpoints(httplib::Server& server, BackendServices& services);

// The shape in which each plain endpoint refuses, for what the HTTP layer refuses before it is reached.
void RefusePlain(const std::string& path, httplib::Response& response, int httpStatus,
                 const std::string& message);

}  // namespace backend
