/*
 * Keeps one identifier for the whole process and builds the page address from it afresh on each
 * call.
 */
#include "host/store/StoreListing.h"

#include "host/core/Log.h"
#include "host/url/Url.h"

namespace snowroll {
namespace {

// Created on first use, so it is ready even for calls made during static initialisation.
std::string& Identifier() {
    static std::string identifier(StoreListing::kDefaultAppIdentifier);
    return identifier;
}

}  // namespace

const std::string& StoreListing::AppIdentifier() { return Identifier(); }

void StoreListing::SetAppIdentifier(std::string_view identifier) {
    if (identifier.empty()) {
        Log::Error("store: an empty app identifier is refused; it stays \"{}\"", Identifier());
        return;
    }
    Identifier() = identifier;
}

std::string StoreListing::PageAddress() { return Url::WithQuery(kListingPage, "id", Identifier()); }

}  // namespace snowroll
