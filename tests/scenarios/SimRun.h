/*
 * A scenario test passes its options to RunSimToTrace, which writes the input script if there is
 * one, runs the simulation and parses the trace, one JSON object per line, into a SimResult. The
 * SimResult's queries then scan those lines in trace order. The trace is read whatever the exit
 * code, so tests check exitCode before trusting the samples.
 */
#pragma once
// Runs `snowroll sim` in-process and reads its trace back.
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/platform/headless/HeadlessRunner.h"

namespace snowroll::test {

struct SimResult {
    int exitCode = 0;
    std::vector<nlohmann::json> lines;

    std::vector<nlohmann::json> OfKind(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        for (const auto& l : lines)
            if (l.value("kind", "") == kind) out.push_back(l);
        return out;
    }
    // Time of the first log line containing the text; -1 when there is none.
    double LogTime(const std::string& fragment) const {
        for (const auto& l : lines)
            if (l.value("kind", "") == "log" && l.value("text", "").find(fragment) != std::string::npos)
                return l["t"].get<double>();
        return -1;
    }
    double EventTime(const std::string& name) const {
        for (const auto& l : lines)
            if (l.value("kind", "") == "event" && l.value("name", "") == name) return l["t"].get<double>();
        return -1;
    }
    // Pairs of time and value; samples whose value is not a number are skipped, so a watch on text
    // gives an empty list.
    std::vector<std::pair<double, double>> Samples(const std::string& name) const {
        std::vector<std::pair<double, double>> out;
        for (const auto& l : lines)
            if (l.value("kind", "") == "sample" && l.value("name", "") == name && l["value"].is_number())
                out.emplace_back(l["t"].get<double>(), l["value"].get<double>());
        return out;
    }
};

// The process id keeps test processes running side by side apart. An existing file is left in
// place, so a test needing a fresh one removes it first.
inline std::filesystem::path ScratchFile(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("snowroll-scenario-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

// The options are a copy, so a caller can reuse its own for a second run.
inline SimResult RunSimToTrace(SimOptions options, const std::string& script = {}) {
    static int counter = 0;
    const std::string stem = "run" + std::to_string(++counter);
    if (!script.empty()) {
        options.inputFile = ScratchFile(stem + ".input").string();
        // The temporary stream closes at the end of this statement, so the script is on disk
        // before the run.
        std::ofstream(options.inputFile) << script;
    }
    options.trace = ScratchFile(stem + ".jsonl").string();
    SimResult result;
    result.exitCode = RunSim(options);
    std::ifstream in(options.trace);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) result.lines.push_back(nlohmann::json::parse(line));
    return result;
}

}  // namespace snowroll::test
