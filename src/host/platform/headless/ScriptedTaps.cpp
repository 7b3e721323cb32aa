/*
 * Carries out one input script event per call. ApplyScriptEvent queues pointer events on Input and
 * passes the others to RunScriptedTap, which looks the object up by its path at that moment and
 * acts on it directly. An empty result lets the script go on; a string names the script line and
 * what was missing or refused.
 */
#include "host/platform/headless/ScriptedTaps.h"

#include <fmt/format.h>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/input/Input.h"
#include "host/platform/headless/ObjectPath.h"
#include "host/ui/BoundCall.h"
#include "host/ui/Button.h"
#include "host/ui/InputField.h"

namespace snowroll {

std::optional<std::string> RunScriptedTap(const ScriptEvent& e) {
    // May be null; each kind below turns that into a message of its own.
    GameObject* object = FindByLoosePath(e.path);
    if (e.kind == ScriptEvent::Kind::Press) {
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        if (!button) return fmt::format("input script line {}: no button at \"{}\"", e.line, e.path);
        if (!button->Click()) Log::Info("press {}: the button is not active", e.path);
        return std::nullopt;
    }
    if (e.kind == ScriptEvent::Kind::Text) {
        InputField* field = object ? object->GetComponent<InputField>() : nullptr;
        if (!field) return fmt::format("input script line {}: no entry field at \"{}\"", e.line, e.path);
        // The edit is begun and ended within one event, so the whole text goes in as a single
        // edit.
        field->BeginEdit();
        field->SetText(e.text);
        field->EndEdit();
    }
    if (e.kind == ScriptEvent::Kind::Call) {
        if (!object) return fmt::format("input script line {}: nothing at \"{}\"", e.line, e.path);
        // The event's text goes along with the call; a false result from Run becomes the message.
        BoundCall call{object, e.component, e.method, e.text};
        if (!call.Run())
            return fmt::format("input script line {}: {}.{} cannot run on \"{}\"", e.line, e.component, e.method,
                               e.path);
    }
    return std::nullopt;
}

std::optional<std::string> ApplyScriptEvent(const ScriptEvent& e) {
    switch (e.kind) {
        case ScriptEvent::Kind::Down:
            Input::QueueDown(e.position);
            return std::nullopt;
        case ScriptEvent::Kind::Move:
            Input::QueueMove(e.position);
            return std::nullopt;
        case ScriptEvent::Kind::Up:
            Input::QueueUp();
            return std::nullopt;
        case ScriptEvent::Kind::Press:
        case ScriptEvent::Kind::Text:
        case ScriptEvent::Kind::Call:
            return RunScriptedTap(e);
    }
    // Every kind listed above has returned by now; this covers a value outside them.
    return std::nullopt;
}

}  // namespace snowroll
