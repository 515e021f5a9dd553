/*
 * Fills the showroom's card with the name and figures of the bus on show. Start asks the content
 * catalogue for the template of each bus, and as one arrives Read takes its figures into
 * m_figures, which has one entry for each entry of buses. Update follows the menu's current bus
 * and calls Show when that changes or when new figures have come in. Loads finish in their own
 * time, so a bus can be on show before its figures are there; its card is blank until then.
 */
#include "frontend/ShowroomCard.h"

#include "engine/content/scene_file.h"
#include "engine/scene/world.h"
#include "frontend/BusFacts.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>

namespace {

// Where a bus's template keeps its length: the body's collider, along the bus (z).
constexpr const char* kBodyObject = "Body";

void Set(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->text = text;
    }
}

} // namespace

void ShowroomCard::Describe(engine::TypeBuilder<ShowroomCard>& t) {
    t.Field("menu", &ShowroomCard::menu);
    // Has to be in the order of the menu's m_Cars, because the menu's m_currentCar is the index
    // into both.
    t.Field("buses", &ShowroomCard::buses);
    t.Field("nameText", &ShowroomCard::nameText);
    t.Field("topSpeedText", &ShowroomCard::topSpeedText);
    t.Field("accelerationText", &ShowroomCard::accelerationText);
    t.Field("lengthText", &ShowroomCard::lengthText);
    t.Field("seatsText", &ShowroomCard::seatsText);
}

// A figure the template lacks stays empty in the result and adds a line to missing; the others are
// still read, and the caller decides how to report the gaps.
ShowroomCard::Figures ShowroomCard::Read(const engine::SceneDescription& description,
                                         std::vector<std::string>& missing) {
    const std::string root = description.RootCount() > 0 ? description.RootName(0) : std::string();
    const auto facts = [&](const char* field) { return std::string(BusFacts::kTypeName) + "." + field; };
    Figures f;
    const auto name = engine::DescribedField<std::string>(description, root, BusFacts::kTypeName, "busName");
    // The root object's name stands in, so the card still has a title; the check below looks at
    // the field itself and reports it all the same.
    f.name = name.value_or(root);
    f.topSpeedKmh = engine::DescribedField<float>(description, root, BusFacts::kTypeName, "topSpeedKmh");
    f.zeroTo50Seconds =
        engine::DescribedField<float>(description, root, BusFacts::kTypeName, "zeroTo50Seconds");
    f.seats = engine::DescribedField<int>(description, root, BusFacts::kTypeName, "seats");
    const std::string body = root + "/" + kBodyObject;
    if (const auto size = engine::DescribedField<engine::Vec3>(description, body, "BoxCollider", "size")) {
        f.lengthMetres = size->z;
    }
    // A new figure needs a row here, or its absence goes unreported.
    const std::pair<bool, std::string> checks[] = {
        {name.has_value(), "object \"" + root + "\", " + facts("busName")},
        {f.topSpeedKmh.has_value(), "object \"" + root + "\", " + facts("topSpeedKmh")},
        {f.zeroTo50Seconds.has_value(), "object \"" + root + "\", " + facts("zeroTo50Seconds")},
        {f.seats.has_value(), "object \"" + root + "\", " + facts("seats")},
        {f.lengthMetres.has_value(), "object \"" + body + "\", BoxCollider.size"},
    };
    for (const auto& [given, what] : checks) {
        if (!given) {
            missing.push_back(description.Label() + ": " + what);
        }
    }
    return f;
}

// A figure the template lacks reads "-", here and in the three formatters below. Speeds are
// rounded to whole numbers: 79.6 reads "80 km/h".
std::string ShowroomCard::FormatSpeed(std::optional<float> kmh) {
    return kmh ? fmt::format("{} km/h", std::lround(*kmh)) : "-";
}
std::string ShowroomCard::FormatSeconds(std::optional<float> seconds) {
    return seconds ? fmt::format("{:.1f} s", *seconds) : "-";
}
std::string ShowroomCard::FormatLength(std::optional<float> metres) {
    return metres ? fmt::format("{:.1f} m", *metres) : "-";
}
std::string ShowroomCard::FormatSeats(std::optional<int> seats) {
    return seats ? std::to_string(*seats) : "-";
}

void ShowroomCard::Start() {
    // Sized before any load is requested, because the callbacks write to their entry by index.
    m_figures.assign(buses.size(), std::nullopt);
    auto* catalogue = GetWorld().Find<engine::ContentCatalogue>();
    if (!catalogue) {
        Logger().Warning("ShowroomCard on \"{}\": no content catalogue; the buses' figures are not shown",
                         Owner().Path());
        return;
    }
    for (std::size_t i = 0; i < buses.size(); ++i) {
        // The index is captured by value, so each load fills its own entry in whatever order they
        // finish.
        catalogue->LoadAsync(buses[i], *this, [this, i](const engine::ContentLoad& load) {
            if (load.Failed()) {
                return; // the catalogue has said why
            }
            std::vector<std::string> missing;
            m_figures[i] = Read(load.asset->Description(), missing);
            for (const std::string& what : missing) {
                Logger().Error("ShowroomCard: {}: expected a figure for the showroom, found none", what);
            }
            // Read once: the template need not stay listed.
            GetWorld().Get<engine::ContentCatalogue>().Release(load.handle);
            // Makes Update draw again although the bus on show is the same; otherwise a card drawn
            // before its load would stay blank.
            m_stale = true;
        });
    }
}

void ShowroomCard::Update() {
    // Without a menu the number is -1, which Show draws as a blank card.
    const int bus = menu ? menu->m_currentCar : -1;
    if (bus != m_shown || m_stale) {
        Show(bus);
    }
}

// Both marks are updated first, so even a bus without figures is drawn once and not on every
// update.
void ShowroomCard::Show(int bus) {
    m_shown = bus;
    m_stale = false;
    const bool known = bus >= 0 && bus < static_cast<int>(m_figures.size()) && m_figures[bus];
    const Figures blank;
    // With nothing known every label is emptied, so the figures of the previous bus do not stay
    // under the new one.
    const Figures& f = known ? *m_figures[bus] : blank;
    Set(nameText, f.name);
    Set(topSpeedText, known ? FormatSpeed(f.topSpeedKmh) : "");
    Set(accelerationText, known ? FormatSeconds(f.zeroTo50Seconds) : "");
    Set(lengthText, known ? FormatLength(f.lengthMetres) : "");
    Set(seatsText, known ? FormatSeats(f.seats) : "");
}
