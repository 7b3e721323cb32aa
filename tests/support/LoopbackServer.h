#pragma once
// A real HTTP server on 127.0.0.1 for the services' tests: each request gets
// the reply the test's handler gives (a status, a body, a delay first).
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace snowroll::test {

struct Reply {
    int status = 200;
    std::string body = "{}";
    double delaySeconds = 0;
};

struct Received {
    std::string path;
    std::string body;
};

class LoopbackServer {
public:
    using Handler = std::function<Reply(const Received& request)>;

    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string Address() const;
    std::vector<Received> Requests() const;
    void SetHandler(Handler handler);

private:
    struct Inside;
    std::unique_ptr<Inside> inside_;
};

// A loopback address where nothing listens: connecting is refused.
std::string RefusedAddress();

}  // namespace snowroll::test
