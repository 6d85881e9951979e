// The HTTP client against real servers on the loopback interface: completed answers whatever
// their status, the connection failures, the limits, and cancelling. No test reaches any other
// address.
#include "platform/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/log.h"
#include "support/loopback_servers.h"

namespace lily::testing {
namespace {

using eng::HttpClient;
using eng::HttpLimits;
using eng::HttpOutcome;
using eng::HttpRequest;

constexpr const char* kDate = "Wed, 23 Dec 2026 15:00:00 GMT";

// Short limits, so the timeouts of these tests take a second, not the game's several.
HttpLimits testLimits() {
    HttpLimits l;
    l.connectTimeoutMs = 500;
    l.totalTimeoutMs = 1200;
    l.maxHeaderBytes = 4096;
    l.maxBodyBytes = 8192;
    return l;
}

// Polls as the frame loop does (every few milliseconds) until the request has ended.
void waitFor(HttpClient& client, const HttpRequest& request) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (request.pending() && std::chrono::steady_clock::now() < giveUp) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::string headBlock(int status, const std::string& extra) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\n" + extra + "\r\n";
}

class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override { eng::setLogLevel(eng::LogLevel::Error); }
    void TearDown() override { eng::setLogLevel(eng::LogLevel::Info); }
};

TEST_F(HttpClientTest, EveryCompletedAnswerIsASuccessWhateverItsStatus) {
    struct Case {
        int status;
        std::optional<std::string> date;
        const char* location;
    };
    const Case cases[] = {
        {200, kDate, ""},
        {500, kDate, ""},
        {404, kDate, ""},
        {204, std::nullopt, ""},
        // A redirect is an answer too, and is not followed.
        {302, kDate, "http://127.0.0.1:1/elsewhere"},
    };
    DateServer server;
    HttpClient client(testLimits());
    for (const Case& c : cases) {
        server.answer(c.status, c.date, c.status == 204 ? "" : "body", c.location);
        const int before = server.requests();
        HttpRequest r = client.get(server.url());
        waitFor(client, r);
        EXPECT_EQ(r.outcome(), HttpOutcome::Completed) << c.status << " " << r.error();
        EXPECT_EQ(r.status(), c.status);
        EXPECT_EQ(r.header("date"), c.date) << c.status;
        EXPECT_EQ(server.requests(), before + 1) << "one GET per request";
    }
}

TEST_F(HttpClientTest, HeadersAreFoundByNameWhateverTheirCase) {
    DateServer server;
    server.answer(200, kDate);
    HttpClient client(testLimits());
    HttpRequest r = client.get(server.url());
    waitFor(client, r);
    ASSERT_EQ(r.outcome(), HttpOutcome::Completed);
    EXPECT_EQ(r.header("DATE"), kDate);
    EXPECT_EQ(r.header("Date"), kDate);
    EXPECT_EQ(r.header("x-not-there"), std::nullopt);
}

TEST_F(HttpClientTest, FaultsOfTheServerEndAsTheyShould) {
    using Script = RawServer::Script;
    struct Case {
        const char* name;
        Script script;
        HttpOutcome outcome;
        bool hasDate;
    };
    const std::string dateLine = std::string("Date: ") + kDate + "\r\n";
    const Case cases[] = {
        {"accepts and never answers",
         [](int fd, const std::atomic<bool>& stop) {
             RawServer::readRequest(fd);
             RawServer::pause(5000, stop);
         },
         HttpOutcome::ConnectionFailed, false},
        {"headers trickle in slower than the total timeout",
         [&](int fd, const std::atomic<bool>& stop) {
             RawServer::readRequest(fd);
             const std::string head = headBlock(200, dateLine + "Content-Length: 0\r\n");
             for (char ch : head) {
                 if (stop || !RawServer::send(fd, std::string(1, ch)))
                     return;
                 RawServer::pause(40, stop);
             }
         },
         HttpOutcome::ConnectionFailed, false},
        {"headers trickle in within the timeout",
         [&](int fd, const std::atomic<bool>& stop) {
             RawServer::readRequest(fd);
             const std::string head = headBlock(200, dateLine + "Content-Length: 0\r\n");
             for (std::size_t i = 0; i < head.size(); i += 8) {
                 if (stop || !RawServer::send(fd, head.substr(i, 8)))
                     return;
                 RawServer::pause(5, stop);
             }
         },
         HttpOutcome::Completed, true},
        {"a huge header block",
         [&](int fd, const std::atomic<bool>& stop) {
             RawServer::readRequest(fd);
             std::string head = "HTTP/1.1 200 OK\r\n" + dateLine;
             for (int i = 0; i < 2000 && !stop; ++i)
                 head += "X-Filler-" + std::to_string(i) + ": " + std::string(40, 'x') + "\r\n";
             RawServer::send(fd, head + "\r\n");
         },
         HttpOutcome::Rejected, false},
        {"a huge body is cut at the cap",
         [&](int fd, const std::atomic<bool>& stop) {
             RawServer::readRequest(fd);
             const std::size_t size = 1 << 20;
             RawServer::send(
                 fd, headBlock(200, dateLine + "Content-Length: " + std::to_string(size) + "\r\n"));
             const std::string chunk(4096, 'b');
             for (std::size_t sent = 0; sent < size && !stop; sent += chunk.size()) {
                 if (!RawServer::send(fd, chunk))
                     return;
             }
         },
         HttpOutcome::Completed, true},
        {"the body stalls after the headers",
         [&](int fd, const std::atomic<bool>& stop) {
             RawServer::readRequest(fd);
             RawServer::send(fd, headBlock(200, dateLine + "Content-Length: 100\r\n") + "abc");
             RawServer::pause(5000, stop);
         },
         HttpOutcome::Completed, true},
        {"the connection closes before the headers end",
         [&](int fd, const std::atomic<bool>&) {
             RawServer::readRequest(fd);
             RawServer::send(fd, "HTTP/1.1 200 OK\r\n" + dateLine);
         },
         HttpOutcome::ConnectionFailed, false},
        {"an answer that is not HTTP",
         [&](int fd, const std::atomic<bool>&) {
             RawServer::readRequest(fd);
             RawServer::send(fd, "SSH-2.0-OpenSSH_9.2\r\n");
         },
         HttpOutcome::ConnectionFailed, false},
    };
    for (const Case& c : cases) {
        RawServer server(c.script);
        HttpClient client(testLimits());
        HttpRequest r = client.get(server.url());
        waitFor(client, r);
        EXPECT_EQ(r.outcome(), c.outcome)
            << c.name << ": " << eng::toString(r.outcome()) << " " << r.error();
        EXPECT_EQ(r.header("date").has_value(), c.hasDate) << c.name;
        if (c.outcome != HttpOutcome::Completed) {
            EXPECT_FALSE(r.error().empty()) << c.name;
        }
    }
}

TEST_F(HttpClientTest, RefusedAndForbiddenAddressesAreConnectionFailures) {
    HttpClient client(testLimits());
    const std::string refused = "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/";
    const char* forbidden[] = {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/",
                               "127.0.0.1:80", ""};
    HttpRequest r = client.get(refused);
    waitFor(client, r);
    EXPECT_EQ(r.outcome(), HttpOutcome::ConnectionFailed);
    EXPECT_EQ(r.status(), 0);
    for (const char* url : forbidden) {
        HttpRequest f = client.get(url);
        // Refused before any network: ended at once, with no poll.
        EXPECT_EQ(f.outcome(), HttpOutcome::ConnectionFailed) << url;
        EXPECT_NE(f.error().find("http"), std::string::npos) << url << ": " << f.error();
    }
    // A default handle is a failure too, never a success.
    EXPECT_EQ(HttpRequest{}.outcome(), HttpOutcome::ConnectionFailed);
}

TEST_F(HttpClientTest, TwoRequestsRunSideBySideAndAGoneHandleCancelsItsTransfer) {
    DateServer server;
    server.answer(200, kDate);
    RawServer silent([](int fd, const std::atomic<bool>& stop) {
        RawServer::readRequest(fd);
        RawServer::pause(5000, stop);
    });
    HttpClient client(testLimits());
    HttpRequest a = client.get(silent.url());
    HttpRequest b = client.get(server.url());
    EXPECT_EQ(client.inFlight(), 2u);
    waitFor(client, b);
    EXPECT_EQ(b.outcome(), HttpOutcome::Completed);
    EXPECT_TRUE(a.pending()) << "the silent server's request is still waiting";
    a = HttpRequest{};  // cancelled, as a stopped check drops its request
    EXPECT_EQ(client.inFlight(), 0u);
    // The slots come back: more requests than there are slots, one after another.
    for (std::size_t i = 0; i < 2 * HttpClient::kMaxRequests; ++i) {
        HttpRequest r = client.get(server.url());
        waitFor(client, r);
        EXPECT_EQ(r.outcome(), HttpOutcome::Completed) << i;
    }
}

TEST_F(HttpClientTest, MoreRequestsThanSlotsFailAtOnce) {
    RawServer silent([](int fd, const std::atomic<bool>& stop) {
        RawServer::readRequest(fd);
        RawServer::pause(5000, stop);
    });
    HttpClient client(testLimits());
    std::vector<HttpRequest> held;
    for (std::size_t i = 0; i < HttpClient::kMaxRequests; ++i)
        held.push_back(client.get(silent.url()));
    HttpRequest extra = client.get(silent.url());
    EXPECT_EQ(extra.outcome(), HttpOutcome::ConnectionFailed);
    EXPECT_NE(extra.error().find("too many"), std::string::npos) << extra.error();
    for (const HttpRequest& r : held) EXPECT_TRUE(r.pending());
}

}  // namespace
}  // namespace lily::testing
