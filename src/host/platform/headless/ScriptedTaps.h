#pragma once
// The input script's taps on named objects, shared by the headless runner and
// the picture renderer: `press` runs a button's bound operations, `text`
// types into an entry field and ends the edit, `call` runs a component's
// registered operation by name.
#include <optional>
#include <string>

#include "host/platform/headless/InputScript.h"

namespace snowroll {

// Runs a press, text or call event. Nothing when done (a press on a hidden button is
// logged and skipped); otherwise why its object could not take it.
std::optional<std::string> RunScriptedTap(const ScriptEvent& event);

// Any script event: pointer events go to the game's pointer, the rest to RunScriptedTap.
std::optional<std::string> ApplyScriptEvent(const ScriptEvent& event);

}  // namespace snowroll
