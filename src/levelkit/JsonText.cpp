#include "levelkit/JsonText.h"

#include <fmt/format.h>

#include <cmath>

namespace snowroll::levelkit {
namespace {

constexpr size_t kLineWidth = 118;

std::string Number(double v) {
    v = std::round(v * 1000) / 1000;
    if (v == 0) v = 0;  // no "-0"
    return fmt::format("{}", v);
}

std::string Scalar(const Json& v) {
    if (v.is_number_float()) return Number(v.get<double>());
    return v.dump();
}

std::string Inline(const Json& v) {
    if (v.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + Inline(v[i]);
        return out + "]";
    }
    if (v.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, value] : v.items()) {
            out += (first ? "" : ", ") + Json(key).dump() + ": " + Inline(value);
            first = false;
        }
        return out + "}";
    }
    return Scalar(v);
}

// Appends `v` where the line already holds `column` characters; lines it
// opens start at `indent`, its members at indent + 2.
void Print(const Json& v, size_t indent, size_t column, std::string& out) {
    const std::string flat = Inline(v);
    if (!v.is_structured() || column + flat.size() <= kLineWidth) {
        out += flat;
        return;
    }
    const std::string pad(indent + 2, ' ');
    if (v.is_array()) {
        out += "[\n";
        for (size_t i = 0; i < v.size(); ++i) {
            out += pad;
            Print(v[i], indent + 2, indent + 2, out);
            out += i + 1 < v.size() ? ",\n" : "\n";
        }
        out += std::string(indent, ' ') + "]";
        return;
    }
    // An object: members run on along the line; one that does not fit goes
    // on a line of its own, or opens there and spreads over the lines below.
    out += "{";
    column += 1;
    bool first = true;
    for (const auto& [key, value] : v.items()) {
        const std::string name = Json(key).dump() + ": ";
        const std::string member = name + Inline(value);
        const size_t sep = first ? 0 : 2;
        if (!first) out += ",";
        if (column + sep + member.size() <= kLineWidth) {
            out += (first ? "" : " ") + member;
            column += sep + member.size();
        } else if (indent + 2 + member.size() <= kLineWidth) {
            out += "\n" + pad + member;
            column = indent + 2 + member.size();
        } else {
            out += (first ? "" : " ") + name;
            Print(value, indent, column + sep + name.size(), out);
            const size_t lastLine = out.rfind('\n');
            column = out.size() - (lastLine == std::string::npos ? 0 : lastLine + 1);
        }
        first = false;
    }
    out += "}";
}

}  // namespace

std::string JsonText(const Json& value) {
    std::string out;
    Print(value, 0, 0, out);
    return out + "\n";
}

}  // namespace snowroll::levelkit
