/*
 * Answers GET and POST requests on any path from a background thread, noting each request before
 * the test's handler is asked for its reply. The handler and the list of requests are shared with
 * the test's thread under one mutex. Construction returns once the server is running, and
 * destruction stops it and waits for its thread.
 */
#include "support/LoopbackServer.h"

#include <httplib.h>

#include <chrono>

namespace snowroll::test {

struct LoopbackServer::Inside {
    httplib::Server server;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    Handler handler;
    std::vector<Received> requests;
};

LoopbackServer::LoopbackServer(Handler handler) : inside_(std::make_unique<Inside>()) {
    inside_->handler = std::move(handler);
    const auto serve = [inside = inside_.get()](const httplib::Request& request, httplib::Response& response) {
        // The handler is copied under the lock but called after its release, so a slow one does
        // not hold up Requests, and one that calls SetHandler does not deadlock.
        Handler handler;
        {
            std::lock_guard lock(inside->mutex);
            inside->requests.push_back({request.path, request.body});
            handler = inside->handler;
        }
        const Reply reply = handler({request.path, request.body});
        if (reply.delaySeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(reply.delaySeconds));
        response.status = reply.status;
        response.set_content(reply.body, "application/json");
    };
    inside_->server.Get(".*", serve);
    inside_->server.Post(".*", serve);
    // Binding before the thread starts fixes the port, so Address needs no lock.
    inside_->port = inside_->server.bind_to_any_port("127.0.0.1");
    inside_->thread = std::thread([inside = inside_.get()] { inside->server.listen_after_bind(); });
    while (!inside_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    // Stopping ends the listening call; joining first would wait forever.
    inside_->server.stop();
    inside_->thread.join();
}

std::string LoopbackServer::Address() const { return "http://127.0.0.1:" + std::to_string(inside_->port); }

std::vector<Received> LoopbackServer::Requests() const {
    std::lock_guard lock(inside_->mutex);
    return inside_->requests;
}

// A request that has already copied the old handler still gets its reply from that one.
void LoopbackServer::SetHandler(Handler handler) {
    std::lock_guard lock(inside_->mutex);
    inside_->handler = std::move(handler);
}

std::string RefusedAddress() {
    // A port that was just free: bound, then closed, so nothing listens there.
    httplib::Server probe;
    const int port = probe.bind_to_any_port("127.0.0.1");
    return "http://127.0.0.1:" + std::to_string(port);
}

}  // namespace snowroll::test
