#pragma once
// The ad inspector of a test device: the mediation adapters' states and the
// latest requests, with a close button ("AdInspectorClose").
#include "engine/core/Component.h"

namespace services::ads {

class AdInspectorPage : public engine::Component {
public:
    static constexpr const char* kObjectName = "AdInspectorPage";
    static constexpr const char* kCloseButtonName = "AdInspectorClose";

    static AdInspectorPage* Create(engine::Transform& overlay);
    static bool IsOpen();
};

}  // namespace services::ads
