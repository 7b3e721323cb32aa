/*
 * Records the reports PlayerPrefs sends around each change and compares them as one list. A
 * listener turns a report into a text line on arrival, while the test sets, refuses and deletes
 * values in an in-memory store. Comparing the whole list checks the order, the pairing and the
 * number of reports together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/prefs/PlayerPrefs.h"

namespace snowroll {
namespace {

// What a listener heard, one text per report: "<phase> <key>=<value>".
class Heard {
public:
    // The callback holds this, so copying is disabled and the destructor unregisters before lines
    // goes away. lines is declared before id_, so it already exists when the listener is
    // registered.
    Heard() : id_(PlayerPrefs::AddWriteListener([this](const StoreWrite& w) { lines.push_back(Describe(w)); })) {}
    ~Heard() { PlayerPrefs::RemoveWriteListener(id_); }
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;
    std::vector<std::string> lines;

private:
    static std::string Describe(const StoreWrite& w) {
        const char* phase = w.phase == StoreWrite::Phase::Writing ? "writing"
                            : w.phase == StoreWrite::Phase::Saved ? "saved"
                                                                  : "failed";
        std::string value;
        if (w.kind == StoreWrite::Kind::Int) value = std::to_string(w.intValue);
        if (w.kind == StoreWrite::Kind::Float) value = std::to_string(w.floatValue);
        if (w.kind == StoreWrite::Kind::String) value = std::string(w.text);
        if (w.kind == StoreWrite::Kind::Delete) value = "(deleted)";
        if (w.kind == StoreWrite::Kind::DeleteAll) value = "(all deleted)";
        // Deleting everything concerns no single key, so its key is empty and the line reads
        // "writing =(all deleted)".
        return std::string(phase) + " " + std::string(w.key) + "=" + value;
    }
    int id_;
};

TEST(WriteReport, EveryChangeIsToldAsItStartsAndAsItEnds) {
    PlayerPrefs::OpenInMemory();
    Heard heard;
    PlayerPrefs::SetInt("Gold", 120);
    PlayerPrefs::SetString("isMuted", "T");
    // A NaN is refused: its report starts as "writing" like the others but ends as "failed".
    PlayerPrefs::SetFloat("OppoFillAmount", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::DeleteKey("Gold");
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(heard.lines, (std::vector<std::string>{
                               "writing Gold=120", "saved Gold=120", "writing isMuted=T", "saved isMuted=T",
                               "writing OppoFillAmount=nan", "failed OppoFillAmount=nan", "writing Gold=(deleted)",
                               "saved Gold=(deleted)", "writing =(all deleted)", "saved =(all deleted)"}));
    PlayerPrefs::Close();
}

}  // namespace
}  // namespace snowroll
