// The whole suite stays on this machine: before any test runs, the HTTP client refuses every host
// but the loopback interface, and the game's processes that tests start inherit the same setting
// through the environment (ctest sets it too, for the scripted runs).
#include <stdlib.h>  // Required for: setenv()

#include "platform/http_client.h"

namespace {

[[maybe_unused]] const bool kLoopbackOnly = [] {
    ::setenv("LILYHOP_LOOPBACK_ONLY", "1", 1);
    eng::HttpClient::setLoopbackOnly(true);
    return true;
}();

}  // namespace
