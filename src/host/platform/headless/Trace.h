#pragma once
// The headless run's trace: one JSON object per line, on stdout or in a file.
//   {"t":1.52,"kind":"log","level":"info","text":"Loading Scene"}
//   {"t":1.52,"kind":"event","name":"LevelStart_1"}
//   {"t":1.5,"kind":"sample","name":"Player/SnowBall.transform.localScale.x","value":0.83}
//   {"t":0.02,"kind":"scene","name":"GamePlay","mode":"single"}
//   {"t":3.1,"kind":"haptic","pattern":"light impact"}
//   {"t":3.1,"kind":"sound","source":"GameplayTitleTrack","clip":"Music"}
//   {"t":3.1,"kind":"save","state":"saved","key":"Gold","type":"int","value":100}
#include <cstdio>
#include <string>
#include <string_view>

namespace snowroll {

struct StoreWrite;

class Trace {
public:
    // "-" writes to stdout.
    bool Open(const std::string& target);
    ~Trace();

    void LogLine(double t, bool error, std::string_view text);
    void Event(double t, std::string_view name);
    void Sample(double t, std::string_view name, double value);
    void Sample(double t, std::string_view name, std::string_view value);
    void SampleBool(double t, std::string_view name, bool value);
    void SampleMissing(double t, std::string_view name);
    void Scene(double t, std::string_view name, std::string_view mode);
    void Haptic(double t, std::string_view pattern);
    void Ad(double t, std::string_view action, std::string_view adType);
    void Sound(double t, std::string_view source, std::string_view clip);
    // A change to the store; the trace is flushed after it, so a run killed
    // later still shows every change that was saved.
    void Save(double t, const StoreWrite& write);

private:
    void Write(const std::string& line);
    std::FILE* out_ = nullptr;
    bool owned_ = false;
};

// A JSON string literal with every needed escape; a byte that is not part of
// well-formed UTF-8 becomes U+FFFD, so any text makes a valid line.
std::string JsonString(std::string_view text);
// The shortest text that reads back as the same number (times rounded to microseconds).
std::string JsonNumber(double value);
std::string JsonTime(double seconds);

}  // namespace snowroll
