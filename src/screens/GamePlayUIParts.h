#pragma once
// Small steps the gameplay interface's files share.
#include <string_view>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "services/AdsManager.h"

namespace snowroll::ui_parts {

// Asking also orders a video when none is held.
inline bool RewardedAdReady() { return AdsManager::Instance && AdsManager::Instance->IsRewardedAdReady(); }

// A missing object is an error only when it should have shown.
inline void Show(const Ref<GameObject>& object, bool shown, std::string_view what) {
    if (GameObject* o = object.Get())
        o->SetActive(shown);
    else if (shown)
        Log::Error("GamePlayUIController: no {} to show", what);
}

}  // namespace snowroll::ui_parts
