// The HTTP client: one GET at a time per request, on libcurl's multi interface, polled once a
// frame so that no frame ever waits on the network.
//
// Contract:
// - `get(url)` starts a request and returns at once. Only http:// and https:// addresses are
//   taken; anything else fails at once as a connection failure, without touching the network.
// - `poll()` (the engine calls it once a frame, in the scheduled step) moves every transfer on
//   without blocking and settles the ones that ended.
// - A request ends in one of three outcomes:
//   * `Completed`: a final response's status line and header block arrived, whatever the status
//     (a 500 counts). The body is read and thrown away; past `maxBodyBytes` the transfer is ended
//     early, and a transfer that stalls or times out after the header block still counts.
//   * `ConnectionFailed`: no complete response: refused, name not found, TLS failure, a timeout
//     before the header block was complete, a connection closed early.
//   * `Rejected`: the response broke a limit before its header block ended (more than
//     `maxHeaderBytes` of headers). Neither a connection failure nor a response to read.
// - Safe defaults: TLS peer and host verified; only http and https, also for redirects, which are
//   not followed; connect and total timeouts; no signals (the resolver runs on its own thread).
// - Headers are read by name, without regard to case, from the final response.
// - A request handle that goes away cancels its transfer. At most `kMaxRequests` requests are in
//   flight; a further `get` fails at once with an error logged.
// - Loopback only: while `loopbackOnly()` holds (the environment variable LILYHOP_LOOPBACK_ONLY
//   set to anything but "" or "0", or `setLoopbackOnly(true)`), an address whose host is not
//   127.x.x.x, [::1] or localhost fails at once as a connection failure, and no proxy is used.
//   The test suite runs under it, so no test reaches another machine even by mistake.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct HttpLimits {
    long connectTimeoutMs = 3000;  // a time source that answers at all answers within this
    long totalTimeoutMs = 6000;    // the whole exchange, header block included
    // Far more than any real "date" response carries (a few hundred bytes), far less than a
    // server could push at us.
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxBodyBytes = 64 * 1024;  // read and discarded; the transfer ends past this
};

enum class HttpOutcome { Pending, Completed, ConnectionFailed, Rejected };
const char* toString(HttpOutcome outcome);

class HttpClient;

// A request in flight or ended; move-only. Destroying it cancels the transfer.
class HttpRequest {
  public:
    HttpRequest() = default;
    HttpRequest(HttpRequest&& o) noexcept;
    HttpRequest& operator=(HttpRequest&& o) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    // Pending until poll() settles it; a default-made handle, or one whose `get` was refused,
    // reads ConnectionFailed.
    HttpOutcome outcome() const;
    bool pending() const { return outcome() == HttpOutcome::Pending; }
    // The final response's status code, 0 without a response.
    long status() const;
    // The value of a header of the final response (leading and trailing blanks removed), by name
    // without regard to case; nothing when absent or before the request completed.
    std::optional<std::string> header(std::string_view name) const;
    // Why the request failed or was rejected ("" otherwise).
    std::string error() const;

  private:
    friend class HttpClient;
    HttpRequest(HttpClient* client, std::size_t slot, std::uint32_t generation)
        : client_(client), slot_(slot), generation_(generation) {}
    void release();
    HttpClient* client_ = nullptr;
    std::size_t slot_ = 0;
    std::uint32_t generation_ = 0;
    std::string refusal_;  // set when `get` refused the request outright
};

class HttpClient {
  public:
    // Two checks of the gem packs may overlap; a few more leave room without growing.
    static constexpr std::size_t kMaxRequests = 4;

    explicit HttpClient(HttpLimits limits = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpRequest get(std::string_view url);
    void poll();

    // Whether only the loopback interface may be reached (see the contract above); read from
    // the environment the first time it is asked, unless set before.
    static bool loopbackOnly();
    static void setLoopbackOnly(bool on);
    // True when the address's host is the loopback interface: 127.0.0.0/8, ::1 or localhost.
    static bool isLoopbackUrl(std::string_view url);
    std::size_t inFlight() const;
    const HttpLimits& limits() const { return limits_; }

    // One request's state; the transfer callbacks reach it, nothing else should.
    struct Slot;

  private:
    friend class HttpRequest;
    Slot* slotFor(std::size_t slot, std::uint32_t generation) const;
    void cancel(std::size_t slot, std::uint32_t generation);
    void settle(Slot& s, int curlCode);

    HttpLimits limits_;
    void* multi_ = nullptr;  // CURLM*
    std::array<Slot*, kMaxRequests> slots_{};
};

}  // namespace eng
