// Time sources on the loopback interface, for the tests of the HTTP client and the gem packs: a
// cpp-httplib server that answers with the status and "date" header a test chooses, and a raw
// socket server that misbehaves as a test scripts it (never answers, trickles, floods). Both
// listen on 127.0.0.1 only, on a port the system picks.
#pragma once

#include <arpa/inet.h>   // Required for: htons, htonl
#include <netinet/in.h>  // Required for: sockaddr_in
#include <poll.h>        // Required for: poll()
#include <sys/socket.h>  // Required for: socket(), bind(), accept()
#include <unistd.h>      // Required for: close()

#include <httplib.h>  // Required for: the well-behaved server

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace lily::testing {

// Answers every GET with the chosen status, "date" header (none when empty) and extra header.
class DateServer {
  public:
    DateServer() {
        server_.Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            ++requests_;
            res.status = status_;
            if (date_)
                res.set_header("Date", *date_);
            if (!location_.empty())
                res.set_header("Location", location_);
            res.set_content(body_, "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~DateServer() {
        server_.stop();
        thread_.join();
    }
    void answer(int status, std::optional<std::string> date, std::string body = "ok",
                std::string location = "") {
        std::lock_guard<std::mutex> lock(mutex_);
        status_ = status;
        date_ = std::move(date);
        body_ = std::move(body);
        location_ = std::move(location);
    }
    int requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/time"; }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    int status_ = 200;
    std::optional<std::string> date_;
    std::string body_ = "ok";
    std::string location_;
    int requests_ = 0;
};

// Accepts connections one after another and runs a script on each, on its own thread. The
// script gets the connection and a flag that is set when the server is going away; it should
// return soon after.
class RawServer {
  public:
    using Script = std::function<void(int fd, const std::atomic<bool>& stopping)>;

    explicit RawServer(Script script) : script_(std::move(script)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { acceptLoop(); });
    }
    ~RawServer() {
        stopping_ = true;
        thread_.join();
        ::close(listen_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/time"; }
    int connections() const { return connections_; }

    // Reads what the client sent, up to the end of its request head (or a short wait).
    static void readRequest(int fd) {
        std::string seen;
        char buf[1024];
        for (int i = 0; i < 200 && seen.find("\r\n\r\n") == std::string::npos; ++i) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0)
                continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                return;
            seen.append(buf, static_cast<std::size_t>(n));
        }
    }
    // Sleeps up to `ms`, in small steps, returning early when the server stops.
    static void pause(int ms, const std::atomic<bool>& stopping) {
        for (int i = 0; i < ms && !stopping; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    static bool send(int fd, const std::string& bytes) {
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }

  private:
    void acceptLoop() {
        while (!stopping_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0)
                continue;
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0)
                continue;
            ++connections_;
            script_(fd, stopping_);
            ::close(fd);
        }
    }
    Script script_;
    int listen_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
};

// A loopback port with nothing listening on it: connections to it are refused.
inline int closedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace lily::testing
