#pragma once
// The app's own identifier in the platform store and the address of its
// listing page, where players rate the game. The identifier is a setting of
// the build; tests and other builds may set their own.
#include <string>
#include <string_view>

namespace snowroll {

class StoreListing {
public:
    static constexpr std::string_view kDefaultAppIdentifier = "com.snowroll.game";
    static constexpr std::string_view kListingPage = "https://play.google.com/store/apps/details";

    static const std::string& AppIdentifier();
    // An empty identifier is refused with an error; the old one stays.
    static void SetAppIdentifier(std::string_view identifier);

    // The listing page with the identifier, encoded, under the query key "id".
    static std::string PageAddress();
};

}  // namespace snowroll
