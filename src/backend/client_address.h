#pragma once

#include <string>
#include <vector>

#include <httplib.h>

namespace backend {

// The address a request comes from, for limits per client. Behind a proxy every request comes from
// the proxy, so the address the proxy forwards (the last one of X-Forwarded-For, the one it added) is
// taken, but only from a proxy the operator named: anyone else could write any address there.
std::string ClientAddress(const httplib::Request& request, const std::vector<std::string>& trustedProxies);

}  // namespace backend
