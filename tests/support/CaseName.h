#pragma once
// Names parameterised cases after the words of their table rows, so a row
// written "wall at 45 degrees" runs and fails as .../WallAt45Degrees, and
// prints it by those words instead of a dump of its bytes.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

namespace snowroll::test {

// Each word starts upper case and a decimal point becomes an underscore; an
// apostrophe joins, anything else that is not a letter or digit separates and
// is dropped.
inline std::string CaseName(std::string_view words) {
    const auto isDigit = [&](size_t i) {
        return i < words.size() && std::isdigit(static_cast<unsigned char>(words[i]));
    };
    std::string name;
    bool wordStart = true;
    for (size_t i = 0; i < words.size(); ++i) {
        const char ch = words[i];
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '\'') continue;
        if (ch == '.' && i > 0 && isDigit(i - 1) && isDigit(i + 1)) {
            name += '_';
            continue;
        }
        if (!std::isalnum(c)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(c)) : ch;
        wordStart = false;
    }
    return name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P over cases with a `name`.
struct NamedCase {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return CaseName(info.param.name);
    }
};

// How gtest prints a case with a `name` ("GetParam() = \"wall at 45 degrees\"").
// gtest finds it by the case's own namespace, so a test file brings it next to
// its cases with `using test::PrintTo;`.
template <class Case>
requires requires(const Case& c) { std::string_view(c.name); }
void PrintTo(const Case& c, std::ostream* os) { *os << '"' << std::string_view(c.name) << '"'; }

}  // namespace snowroll::test
