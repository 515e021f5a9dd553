#pragma once
// Names kept as the game has always had them.
//
// Loads the level's content when the gameplay scene starts: the environment under "environment",
// then the bus under "bus" + "CarNo"; hands the bus to GameManager, starts the chosen level and
// hides the loading panel. The loading panel never stays up for ever: a bus address that the
// catalogue does not have loads bus 0 instead (an error in the log), and a missing or broken
// environment or bus 0 logs an error and returns to the front end (build index 1).

#include "engine/base/ref.h"
#include "engine/content/content_catalogue.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <memory>

class AddressAbleLoad : public engine::Component {
public:
    static constexpr const char* kTypeName = "AddressAbleLoad";
    static void Describe(engine::TypeBuilder<AddressAbleLoad>& t);

    static inline engine::Ref<AddressAbleLoad> instance;

    void Awake() override;
    void OnDisable() override;

    void SpawnNewEnvironment();
    void SpawnVehicle(int index);
    // The one completion of both loads; the template's name decides which it was.
    void LoadAssetDone(const engine::ContentLoad& obj);
    void InitilizeData(const engine::ContentTemplate& Env);
    void InitlizeVehicleData(const engine::ContentTemplate& vehicle);
    void UnloadContent();
    void LOadScene();

    const engine::ContentHandle& EnvironmentHandle() const { return _handle; }
    const engine::ContentHandle& BusHandle() const { return _handle1; }

private:
    void Load(const std::string& address);
    // A load that cannot go on: the player goes back to the front end.
    void GiveUp(std::string_view why);

    engine::ContentHandle _handle;  // environment
    engine::ContentHandle _handle1; // bus
};
