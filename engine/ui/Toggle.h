#pragma once
// An on/off switch; in a group, turning one on turns the others off. Its
// checkmark graphic (optional) is shown while it is on.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable {
public:
    UiEvent<bool> onValueChanged;
    Ref<GameObject> graphic;  // the checkmark

    bool isOn() const { return isOn_; }
    // Fires onValueChanged when the value changes; a group may refuse switching off.
    void setIsOn(bool on);
    // Sets the value without calling handlers.
    void SetIsOnWithoutNotify(bool on);
    void setGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_.get(); }

    void OnPointerClick(Vec2) override { setIsOn(!isOn_); }
    void OnDestroy() override;

private:
    void showGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    void NotifyToggleOn(Toggle& toggle);
    bool AnyTogglesOn() const;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
