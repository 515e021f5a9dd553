/*
 * Draws the level grid from a table built anew in each GUI pass, one row per slot, with the
 * progress store deciding whether a slot gets its button or its lock box. A click is handled in
 * the pass that reports it, by loading the slot's scene and setting the clock. The scene table is
 * shared with GameOver::Restart, so reordering it changes both screens.
 */
#include "classic/Levels.h"

#include "classic/internal/native_screen.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "progress/progress_keys.h"
#include "progress/scenes.h"

void Levels::Describe(engine::TypeBuilder<Levels>& t) {
    t.Field("BackR", &Levels::BackR).Field("BackS", &Levels::BackS);
    t.Field("BackBR", &Levels::BackBR).Field("BackBS", &Levels::BackBS);
    t.Field("Lev1", &Levels::Lev1).Field("Lev1S", &Levels::Lev1S);
    t.Field("Lev2", &Levels::Lev2).Field("Lev2S", &Levels::Lev2S);
    t.Field("Lev3", &Levels::Lev3).Field("Lev3S", &Levels::Lev3S);
    t.Field("Lev4", &Levels::Lev4).Field("Lev4S", &Levels::Lev4S);
    t.Field("Lev5", &Levels::Lev5).Field("Lev5S", &Levels::Lev5S);
    t.Field("Lev6", &Levels::Lev6).Field("Lev6S", &Levels::Lev6S);
    t.Field("Lev7", &Levels::Lev7).Field("Lev7S", &Levels::Lev7S);
    t.Field("Lev8", &Levels::Lev8).Field("Lev8S", &Levels::Lev8S);
    t.Field("Lev9", &Levels::Lev9).Field("Lev9S", &Levels::Lev9S);
    t.Field("Lev10", &Levels::Lev10).Field("Lev10S", &Levels::Lev10S);
    t.Field("Lock2", &Levels::Lock2).Field("Lock2S", &Levels::Lock2S);
    t.Field("Lock3", &Levels::Lock3).Field("Lock3S", &Levels::Lock3S);
    t.Field("Lock4", &Levels::Lock4).Field("Lock4S", &Levels::Lock4S);
    t.Field("Lock5", &Levels::Lock5).Field("Lock5S", &Levels::Lock5S);
    t.Field("Lock6", &Levels::Lock6).Field("Lock6S", &Levels::Lock6S);
    t.Field("Lock7", &Levels::Lock7).Field("Lock7S", &Levels::Lock7S);
    t.Field("Lock8", &Levels::Lock8).Field("Lock8S", &Levels::Lock8S);
    t.Field("Lock9", &Levels::Lock9).Field("Lock9S", &Levels::Lock9S);
    t.Field("Lock10", &Levels::Lock10).Field("Lock10S", &Levels::Lock10S);
}

void Levels::OnGUI() {
    engine::Gui* gui = classic_internal::BeginNativePass(*this, native_width, native_height, m_reportedNoGui);
    if (!gui) {
        return;
    }
    engine::World& world = GetWorld();
    engine::ProgressStore& store = world.Get<engine::ProgressStore>();

    gui->Box(BackR, "", BackS);
    if (gui->Button(BackBR, "", BackBS)) {
        world.Scenes().LoadScene(scenes::kClassicMainMenu);
    }

    // Rows refer to this component's own rectangles and styles, so building the table copies none
    // of them. The lock members are pointers because a reference could not be empty for slot 1.
    struct Slot {
        const engine::Rect& button;
        const engine::GuiStyle& buttonStyle;
        const engine::Rect* lock; // none for slot 1
        const engine::GuiStyle* lockStyle;
    };
    // Row s - 1 belongs to slot s and must stay in step with kSlotScenes. If kSlotCount grows
    // without a new row here, the reference members are left without a target and the code does
    // not compile.
    const Slot slots[kSlotCount] = {
        {Lev1, Lev1S, nullptr, nullptr},    {Lev2, Lev2S, &Lock2, &Lock2S}, {Lev3, Lev3S, &Lock3, &Lock3S},
        {Lev4, Lev4S, &Lock4, &Lock4S},     {Lev5, Lev5S, &Lock5, &Lock5S}, {Lev6, Lev6S, &Lock6, &Lock6S},
        {Lev7, Lev7S, &Lock7, &Lock7S},     {Lev8, Lev8S, &Lock8, &Lock8S}, {Lev9, Lev9S, &Lock9, &Lock9S},
        {Lev10, Lev10S, &Lock10, &Lock10S},
    };
    for (int s = 1; s <= kSlotCount; ++s) {
        const Slot& slot = slots[s - 1];
        // Slot s opens with the previous level's flag.
        const bool unlocked = s == 1 || progress::LevelFlag(store, s - 1) == 1;
        // Slot 1 counts as unlocked before a flag is read, so its null lock pointers are never
        // dereferenced and no flag 0 is asked for. Slot 3 looks at flag 2.
        if (!unlocked) {
            gui->Box(*slot.lock, "", *slot.lockStyle);
        } else if (gui->Button(slot.button, "", slot.buttonStyle)) {
            world.Scenes().LoadScene(kSlotScenes[static_cast<std::size_t>(s - 1)]);
            // The level does not depend on the time scale that earlier screens left; the game-over
            // screen's way home, for one, does not set it.
            world.Clock().SetTimeScale(1.0f);
        }
    }
}
