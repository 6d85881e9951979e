#include "platform/http_client.h"

#include <curl/curl.h>  // Required for: the multi interface, curl_easy_header

#include <arpa/inet.h>  // Required for: inet_pton, ntohl (the loopback test)

#include <algorithm>  // Required for: std::min
#include <cctype>     // Required for: std::tolower
#include <cstdlib>    // Required for: std::getenv
#include <mutex>      // Required for: std::call_once (curl's global set-up)

#include "platform/log.h"

namespace eng {

const char* toString(HttpOutcome outcome) {
    switch (outcome) {
        case HttpOutcome::Pending:
            return "pending";
        case HttpOutcome::Completed:
            return "completed";
        case HttpOutcome::ConnectionFailed:
            return "connection failed";
        case HttpOutcome::Rejected:
            return "rejected";
    }
    return "?";
}

// Its address is handed to curl for the callbacks, so a slot must stay where it is while a
// transfer runs.
struct HttpClient::Slot {
    // Held from get until cancel, past the end of the transfer, because header() still reads from
    // it.
    CURL* easy = nullptr;
    bool inUse = false;
    bool inMulti = false;
    // Goes up each time cancel frees the slot. It starts at 1, so the 0 of a default-made handle
    // does not match a fresh slot.
    std::uint32_t generation = 1;
    HttpOutcome outcome = HttpOutcome::Pending;
    long status = 0;
    std::size_t headerBytes = 0;
    std::size_t bodyBytes = 0;
    bool headersDone = false;  // the header block of a final (not 1xx) response has ended
    bool headersTooLarge = false;
    bool bodyCapped = false;
    std::string error;
    std::string url;
    // Copies of the client's limits, since the callbacks are given only the slot.
    std::size_t maxHeaderBytes = 0;
    std::size_t maxBodyBytes = 0;
};

namespace {

// Must run before any other curl call; the once_flag keeps it to a single run however many clients
// are made.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            LOG_ERROR("http: libcurl does not start; every request will fail");
    });
}

// Only `text` is lowered, so `prefix` must be given in lower case. The cast to unsigned char is
// needed because std::tolower is undefined for negative values other than EOF.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

// One header line at a time, status lines and the blank line that ends a block included.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& s = *static_cast<HttpClient::Slot*>(user);
    const std::size_t n = size * count;
    // Adds up over the whole transfer, so the headers of interim responses count towards the limit
    // too.
    s.headerBytes += n;
    if (s.headerBytes > s.maxHeaderBytes) {
        s.headersTooLarge = true;
        return 0;  // ends the transfer
    }
    const std::string_view line(data, n);
    if (startsWithNoCase(line, "http/")) {
        s.headersDone = false;  // a new response (after a 100 Continue, say) begins
    } else if (line == "\r\n" || line == "\n") {
        long code = 0;
        // After a 100 Continue the code is 100 and headersDone stays false; the blank line after a
        // following 200 sets it.
        curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &code);
        if (code >= 200)
            s.headersDone = true;
    }
    return n;
}

// The body is not wanted: counted and dropped, and the transfer ends once it passes the cap.
std::size_t onBody(char*, std::size_t size, std::size_t count, void* user) {
    auto& s = *static_cast<HttpClient::Slot*>(user);
    const std::size_t n = size * count;
    s.bodyBytes += n;
    // With a cap of 65536, exactly 65536 bytes still pass and one more ends the transfer.
    // Returning a count other than n is how a callback tells curl to stop.
    if (s.bodyBytes > s.maxBodyBytes) {
        s.bodyCapped = true;
        return 0;
    }
    return n;
}

std::string trimmed(const char* value) {
    std::string_view v(value);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r'))
        v.remove_suffix(1);
    return std::string(v);
}

}  // namespace

// ---------------------------------------------------------------- the handle

HttpRequest::HttpRequest(HttpRequest&& o) noexcept
    : client_(o.client_),
      slot_(o.slot_),
      generation_(o.generation_),
      refusal_(std::move(o.refusal_)) {
    // The source must forget the client, or its destructor would cancel the request that has just
    // moved here.
    o.client_ = nullptr;
}

HttpRequest& HttpRequest::operator=(HttpRequest&& o) noexcept {
    // Without this test, a self-move would cancel the handle's own request in release().
    if (this != &o) {
        release();
        client_ = o.client_;
        slot_ = o.slot_;
        generation_ = o.generation_;
        refusal_ = std::move(o.refusal_);
        o.client_ = nullptr;
    }
    return *this;
}

HttpRequest::~HttpRequest() {
    release();
}

// Can be called repeatedly: client_ is cleared, and cancel ignores a generation that no longer
// matches.
void HttpRequest::release() {
    if (client_ != nullptr)
        client_->cancel(slot_, generation_);
    client_ = nullptr;
}

HttpOutcome HttpRequest::outcome() const {
    const HttpClient::Slot* s = client_ != nullptr ? client_->slotFor(slot_, generation_) : nullptr;
    return s != nullptr ? s->outcome : HttpOutcome::ConnectionFailed;
}

// Reads 0 while the request is pending, since settle is what fills in the status.
long HttpRequest::status() const {
    const HttpClient::Slot* s = client_ != nullptr ? client_->slotFor(slot_, generation_) : nullptr;
    return s != nullptr ? s->status : 0;
}

std::optional<std::string> HttpRequest::header(std::string_view name) const {
    const HttpClient::Slot* s = client_ != nullptr ? client_->slotFor(slot_, generation_) : nullptr;
    if (s == nullptr || s->outcome != HttpOutcome::Completed)
        return std::nullopt;
    // curl needs a null-terminated name, which a string_view does not promise.
    const std::string key(name);
    curl_header* h = nullptr;
    // Request -1: the last response of the transfer, the final one.
    if (curl_easy_header(s->easy, key.c_str(), 0, CURLH_HEADER, -1, &h) != CURLHE_OK ||
        h == nullptr) {
        return std::nullopt;
    }
    // Returned as a copy, because curl owns the header's storage and may reuse it on a later call.
    return trimmed(h->value);
}

// A refused request has no client, so its reason travels in the handle itself; other reasons are
// kept in the slot.
std::string HttpRequest::error() const {
    if (client_ == nullptr)
        return refusal_.empty() ? std::string("no request") : refusal_;
    const HttpClient::Slot* s = client_->slotFor(slot_, generation_);
    return s != nullptr ? s->error : std::string("no request");
}

// ---------------------------------------------------------------- the client

HttpClient::HttpClient(HttpLimits limits) : limits_(limits) {
    globalInit();
    multi_ = curl_multi_init();
    if (multi_ == nullptr)
        LOG_ERROR("http: libcurl's multi interface does not start; every request will fail");
    // Allocated once and reused for the client's lifetime, which keeps the addresses given to curl
    // stable.
    for (Slot*& s : slots_) s = new Slot();
}

// Transfers are cancelled before their slots are deleted, and the multi handle goes last, because
// curl wants the easy handles taken out of it first.
HttpClient::~HttpClient() {
    for (Slot*& s : slots_) {
        // `s` refers to the array element itself, so its address minus the start of the array is
        // the slot number.
        if (s->inUse)
            cancel(static_cast<std::size_t>(&s - slots_.data()), s->generation);
        delete s;
        s = nullptr;
    }
    if (multi_ != nullptr)
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// The check behind every handle access. If slot 0 is freed at generation 1 it moves on to 2, and
// an old handle holding (0, 1) gets nullptr instead of the next request's state.
HttpClient::Slot* HttpClient::slotFor(std::size_t slot, std::uint32_t generation) const {
    if (slot >= slots_.size())
        return nullptr;
    Slot* s = slots_[slot];
    return s->inUse && s->generation == generation ? s : nullptr;
}

// Counts unsettled requests only. A settled one whose handle still lives is left out here, yet
// keeps its slot from being reused by get.
std::size_t HttpClient::inFlight() const {
    std::size_t n = 0;
    for (const Slot* s : slots_) n += s->inUse && s->outcome == HttpOutcome::Pending ? 1 : 0;
    return n;
}

namespace {
// -1: not decided yet (the environment decides when first asked).
int gLoopbackOnly = -1;
}  // namespace

bool HttpClient::loopbackOnly() {
    if (gLoopbackOnly < 0) {
        const char* v = std::getenv("LILYHOP_LOOPBACK_ONLY");
        gLoopbackOnly = (v != nullptr && *v != '\0' && std::string_view(v) != "0") ? 1 : 0;
    }
    return gLoopbackOnly == 1;
}

void HttpClient::setLoopbackOnly(bool on) {
    gLoopbackOnly = on ? 1 : 0;
}

bool HttpClient::isLoopbackUrl(std::string_view url) {
    // curl's own parser reads the host, so what is checked is what curl would connect to.
    CURLU* u = curl_url();
    if (u == nullptr)
        return false;
    bool loopback = false;
    char* host = nullptr;
    if (curl_url_set(u, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host != nullptr) {
        const std::string_view h(host);
        in_addr v4{};
        loopback = h == "localhost" || h == "[::1]" ||
                   (::inet_pton(AF_INET, host, &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127);
    }
    curl_free(host);
    curl_url_cleanup(u);
    return loopback;
}

HttpRequest HttpClient::get(std::string_view url) {
    HttpRequest refused;
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) {
        refused.refusal_ = "only http and https addresses are fetched";
        LOG_ERROR("http: %s: %s", std::string(url).c_str(), refused.refusal_.c_str());
        return refused;
    }
    if (loopbackOnly() && !isLoopbackUrl(url)) {
        refused.refusal_ = "only the loopback interface may be reached (LILYHOP_LOOPBACK_ONLY)";
        LOG_WARN("http: %s: %s", std::string(url).c_str(), refused.refusal_.c_str());
        return refused;
    }
    if (multi_ == nullptr) {
        refused.refusal_ = "libcurl did not start";
        return refused;
    }
    std::size_t index = slots_.size();
    for (std::size_t i = 0; i < slots_.size() && index == slots_.size(); ++i) {
        if (!slots_[i]->inUse)
            index = i;
    }
    if (index == slots_.size()) {
        refused.refusal_ = "too many requests in flight";
        LOG_ERROR("http: %s: %s", std::string(url).c_str(), refused.refusal_.c_str());
        return refused;
    }
    Slot& s = *slots_[index];
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        refused.refusal_ = "libcurl could not make a request";
        LOG_ERROR("http: %s", refused.refusal_.c_str());
        return refused;
    }
    const std::uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.easy = easy;
    s.inUse = true;
    s.url = std::string(url);
    s.maxHeaderBytes = limits_.maxHeaderBytes;
    s.maxBodyBytes = limits_.maxBodyBytes;
    curl_easy_setopt(easy, CURLOPT_URL, s.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Checks are minutes apart: no connection is kept open between them.
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Timeouts and a threaded resolver: curl must not use signals in a program with threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Lilyhop/" LILYHOP_VERSION);
    // A proxy named in the environment would carry a loopback address off the machine.
    if (loopbackOnly())
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &s);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &s);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &s);
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        s.inUse = false;
        s.easy = nullptr;
        refused.refusal_ = "libcurl refused the request";
        LOG_ERROR("http: %s: %s", s.url.c_str(), refused.refusal_.c_str());
        return refused;
    }
    s.inMulti = true;
    return HttpRequest(this, index, generation);
}

// The order of the tests decides the outcome. A 200 whose body passes the cap ends with a curl
// error, yet headersDone makes it Completed; headers past the limit give Rejected; what is left is
// a connection failure.
void HttpClient::settle(Slot& s, int curlCode) {
    curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &s.status);
    const auto code = static_cast<CURLcode>(curlCode);
    if (s.headersDone) {
        // A response arrived: a body cut at the cap, or one that stalled or timed out after the
        // header block, does not change what the headers say.
        s.outcome = HttpOutcome::Completed;
        return;
    }
    if (s.headersTooLarge) {
        s.outcome = HttpOutcome::Rejected;
        s.error = "the answer's headers pass " + std::to_string(s.maxHeaderBytes) + " bytes";
        return;
    }
    // curl takes a connection closed in the middle of the headers as the end of an answer; an
    // answer whose header block never ended is no answer here.
    s.outcome = HttpOutcome::ConnectionFailed;
    // A status line may have arrived before the break, so the code read above is dropped.
    s.status = 0;
    if (code == CURLE_OK) {
        s.error = "the connection closed before the answer's headers ended";
    } else {
        // curl's own words for the cause, without its timings, so a headless run's log reads
        // the same every time.
        s.error = curl_easy_strerror(code);
    }
}

void HttpClient::poll() {
    // Settled requests do not count as in flight, so holding on to finished handles costs no curl
    // work here.
    if (multi_ == nullptr || inFlight() == 0)
        return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK)
        LOG_ERROR("http: libcurl's multi interface failed to move the transfers on");
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        char* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        Slot* s = reinterpret_cast<Slot*>(priv);
        if (s == nullptr)
            continue;
        // The result is read before the handle is removed, because curl_multi_remove_handle
        // invalidates `msg`. The easy handle itself is not cleaned up yet, so its headers stay
        // readable.
        settle(*s, msg->data.result);
        curl_multi_remove_handle(multi, s->easy);
        s->inMulti = false;
    }
}

// Serves both a running transfer and a settled one, which poll has already taken out of the multi
// handle. A running one must be removed before curl_easy_cleanup frees it.
void HttpClient::cancel(std::size_t slot, std::uint32_t generation) {
    Slot* s = slotFor(slot, generation);
    if (s == nullptr)
        return;
    if (s->inMulti && multi_ != nullptr)
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), s->easy);
    curl_easy_cleanup(s->easy);
    s->easy = nullptr;
    s->inMulti = false;
    s->inUse = false;
    s->generation += 1;  // handles to the old request no longer find it
}

}  // namespace eng
