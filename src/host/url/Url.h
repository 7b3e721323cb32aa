#pragma once
// Web addresses: building them with their query values encoded, and opening
// them with the platform's opener. Opening never goes through a shell: the
// window hands the address to the system's browser launcher, the headless
// runner only logs it. Listeners are told of every address opened.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace snowroll {

class Url {
public:
    using Listener = std::function<void(const std::string& address)>;

    // Every byte but the unreserved letters, digits and "-._~" as %XX (upper-case hex).
    static std::string PercentEncode(std::string_view text);
    // base + "?" (or "&" when base already has a query) + key=value, both encoded.
    static std::string WithQuery(std::string_view base, std::string_view key, std::string_view value);

    // Only http:// and https:// addresses open; anything else is an error in the log.
    static bool Open(std::string_view address);

    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

// Collects the addresses opened while it lives; tests assert on them.
class UrlCapture {
public:
    UrlCapture();
    ~UrlCapture();
    UrlCapture(const UrlCapture&) = delete;
    UrlCapture& operator=(const UrlCapture&) = delete;

    const std::vector<std::string>& Opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
    int id_;
};

}  // namespace snowroll
