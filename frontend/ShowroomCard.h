#pragma once
// The showroom's card of the bus on show: its name and its figures (top speed, 0-50 km/h, length,
// seats), read from the bus's own template: its BusFacts, and its length from its body's collider
// ("Body" below the root), which the art's model sizes (tools/content/buses.py). The templates are
// read by address through the content catalogue when the card starts, without making their
// objects, and let go once read; the card shows the bus that `menu` has on show
// (MainMenuScript.m_currentCar, an index into `buses`) from the frame its template has come, and
// blank until then.
//
// A template without a figure shows "-" for it and logs one error naming the file and the field;
// an address the catalogue does not have (or a template it cannot read) shows no name and the
// catalogue's error; a bus on show beyond `buses` shows a blank card. Every label is optional.

#include "engine/base/ref.h"
#include "engine/content/content_catalogue.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/ui/text.h"
#include "frontend/MainMenuScript.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class SceneDescription;
}

class ShowroomCard : public engine::Component {
public:
    static constexpr const char* kTypeName = "ShowroomCard";
    static void Describe(engine::TypeBuilder<ShowroomCard>& t);

    // What the card shows of one bus; a figure the template does not give is none.
    struct Figures {
        std::string name;
        std::optional<float> topSpeedKmh;
        std::optional<float> zeroTo50Seconds;
        std::optional<float> lengthMetres;
        std::optional<int> seats;
    };

    engine::Ref<MainMenuScript> menu;
    std::vector<std::string> buses; // the catalogue's addresses, in showroom order ("bus0", ...)
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> topSpeedText;
    engine::Ref<engine::Text> accelerationText; // 0-50 km/h
    engine::Ref<engine::Text> lengthText;
    engine::Ref<engine::Text> seatsText;

    void Start() override;
    void Update() override;

    // The figures `description` (a bus's template) gives; what it lacks is logged to `missing`, one
    // "file: field" entry each.
    static Figures Read(const engine::SceneDescription& description, std::vector<std::string>& missing);
    // "88 km/h", "8.8 s", "12.0 m", "45"; "-" for none.
    static std::string FormatSpeed(std::optional<float> kmh);
    static std::string FormatSeconds(std::optional<float> seconds);
    static std::string FormatLength(std::optional<float> metres);
    static std::string FormatSeats(std::optional<int> seats);

private:
    void Show(int bus);

    std::vector<std::optional<Figures>> m_figures; // by bus, once its template has come
    int m_shown = -1;                              // the bus the labels show; -1 none yet
    bool m_stale = true;                           // a template came since the labels were set
};
