#pragma once
// A horizontal slider over a range. Its value is kept inside [minValue, maxValue] (rounded when
// `wholeNumbers`). Change listeners form one ordered list like a button's: the operations bound in
// the scene file (`onValueChanged`, in file order) and then those added from code. A bound
// operation that takes a float and has no argument written in the file gets the new value.
//
// Setting the value from code (SetValue) fires the listeners when the value changes, as the usual
// engines do; SetValueWithoutNotify does not. Loading the scene sets the field without firing.
// A press or drag of the pointer on the slider sets the value from the pointer's x position.
//
// A drag runs from the press to the release (BeginDrag, EndDrag: UiEvents calls them). Its end is
// told to the drag-end listeners once, with the value then: at the release, or when the drag is
// cut short because the slider is disabled, deactivated or destroyed. A listener that keeps
// something costly for the end (a save) can so do it once per drag, not once per step; the change
// listeners still hear every step.

#include "engine/scene/type_info.h"
#include "engine/ui/listener_list.h"
#include "engine/ui/widget.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Slider : public Widget {
public:
    static constexpr const char* kTypeName = "Slider";
    static void Describe(TypeBuilder<Slider>& t) {
        t.Field("value", &Slider::m_value);
        t.Field("minValue", &Slider::minValue);
        t.Field("maxValue", &Slider::maxValue);
        t.Field("wholeNumbers", &Slider::wholeNumbers);
        t.Field("interactable", &Slider::interactable);
        t.Field("onValueChanged", &Slider::onValueChanged);
        t.Field("backgroundColor", &Slider::backgroundColor);
        t.Field("fillColor", &Slider::fillColor);
        t.Field("handleColor", &Slider::handleColor);
        DescribeWidget(t);
    }

    using ListenerId = ListenerList<void(float)>::Id;

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    std::vector<Binding> onValueChanged; // bound in the scene file; they run first
    Color backgroundColor = {0.3f, 0.3f, 0.3f, 1.0f};
    Color fillColor = {0.6f, 0.6f, 0.6f, 1.0f};
    Color handleColor = Color::White();

    // The value, inside the range.
    float Value() const;
    // Fires the listeners with the new value when it differs from the old one.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at minValue, 1 at maxValue.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    ListenerId AddListener(std::function<void(float)> listener);
    bool RemoveListener(ListenerId id);
    void RemoveAllListeners(); // those added from code

    bool IsDragged() const { return m_dragged; }
    void BeginDrag();
    // Ends the drag and tells the drag-end listeners; nothing when no drag is on.
    void EndDrag();
    ListenerId AddDragEndListener(std::function<void(float)> listener);
    bool RemoveDragEndListener(ListenerId id);

    void OnDisable() override { EndDrag(); }

    void AppendDrawItems(const Rect& rect, float scale, std::vector<UiDrawItem>& out) const override;

private:
    float Clamped(float value) const;
    void Notify(float value);

    float m_value = 0.0f;
    bool m_dragged = false;
    ListenerList<void(float)> m_listeners;
    ListenerList<void(float)> m_dragEndListeners;
};

} // namespace engine
