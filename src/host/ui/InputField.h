#pragma once
// A text entry field. While it is edited it is the selected element; ending
// the edit tells the bound calls, passing the text to methods that take one.
#include <string>
#include <vector>

#include "host/core/Behaviour.h"
#include "host/ui/BoundCall.h"
#include "host/ui/Text.h"

namespace snowroll {

class InputField : public Behaviour {
    SNOWROLL_BEHAVIOUR(InputField)
public:
    std::string text;
    // 0: no limit. Counted in letters (code points), so no letter is cut in half.
    int characterLimit = 0;
    bool interactable = true;
    // The label that shows the text, and the one shown while the text is empty.
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    std::vector<BoundCall> onEndEdit;

    void BeginEdit();
    // Replaces the text while editing or not: bytes that are not UTF-8 become a
    // replacement character, and the text is cut to the character limit.
    void SetText(const std::string& value);
    // Ends an edit and runs the end-of-edit calls with the text.
    void EndEdit();
    bool isFocused() const { return focused_; }

    void Update() override;
    void OnDisable() override;

private:
    void ShowText();
    bool focused_ = false;
};

}  // namespace snowroll
