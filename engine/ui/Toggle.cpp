/*
 * Switches toggles on and off, alone or in a group. setIsOn changes the state, lets the group turn
 * its other members off, then calls its own handlers, so the others' handlers run first.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine::ui {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    if (!on && group_ && !group_->allowSwitchOff) return;  // the group keeps one on
    isOn_ = on;
    showGraphic();
    if (on && group_) group_->NotifyToggleOn(*this);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::showGraphic() {
    if (graphic) graphic->SetActive(isOn_);
}

void Toggle::setGroup(ToggleGroup* group) {
    if (group_) group_->Unregister(*this);
    group_ = group;
    if (group) {
        group->Register(*this);
        // Joining while on turns the other members off, as switching on inside the group would.
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::OnDestroy() {
    if (group_) group_->Unregister(*this);
}

void ToggleGroup::Register(Toggle& t) {
    // A toggle is listed once, however often it registers.
    if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end()) toggles_.push_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
    // References whose toggle is gone are dropped along with the given one.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
    // Switch the others off directly: setIsOn would be refused by this group.
    for (auto& ref : std::vector<Ref<Toggle>>(toggles_)) {
        // The loop runs over a copy, because a handler called below may register or unregister
        // toggles.
        Toggle* t = ref.get();
        if (!t || t == &on || !t->isOn()) continue;
        t->SetIsOnWithoutNotify(false);
        t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(),
                       [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

}  // namespace engine::ui
