#pragma once
// Writes a JSON value as compact, stable text: a value that fits on its line
// stays on it; a longer list puts one element on each line, and a longer
// object runs its members along the line and spreads the one that does not
// fit over the lines below. Numbers keep three decimals at most, so the same
// recipe always gives the same bytes.
#include <nlohmann/json.hpp>

#include <string>

namespace snowroll::levelkit {

using Json = nlohmann::ordered_json;

std::string JsonText(const Json& value);

}  // namespace snowroll::levelkit
