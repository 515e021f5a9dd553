/*
 * Brings the gameplay scene's content in as a chain of two asynchronous loads. Awake asks for the
 * environment; once that is instantiated, the bus is requested, and its arrival sets up
 * GameManager and starts the level. Both loads finish in LoadAssetDone, which keeps each handle
 * until UnloadContent releases them on disable. Failures either fall back to bus 0 or end in
 * GiveUp.
 */
#include "play/AddressAbleLoad.h"

#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "play/BusProperties.h"
#include "play/GameManager.h"
#include "play/GamePlayUIManager.h"
#include "progress/progress_keys.h"
#include "progress/scenes.h"

#include <string>

namespace {

constexpr std::string_view kEnvironmentAddress = "environment";
constexpr std::string_view kBusPrefix = "bus";
const std::string kBusZero = "bus0";

} // namespace

void AddressAbleLoad::Describe(engine::TypeBuilder<AddressAbleLoad>& t) {
    t.Operation("SpawnNewEnvironment", &AddressAbleLoad::SpawnNewEnvironment);
    t.Operation("SpawnVehicle", &AddressAbleLoad::SpawnVehicle);
    t.Operation("UnloadContent", &AddressAbleLoad::UnloadContent);
    t.Operation("LOadScene", &AddressAbleLoad::LOadScene);
}

void AddressAbleLoad::Awake() {
    engine::TakeSharedInstance(instance, *this);
    SpawnNewEnvironment();
}

void AddressAbleLoad::OnDisable() {
    UnloadContent();
}

void AddressAbleLoad::Load(const std::string& address) {
    auto* catalogue = GetWorld().Find<engine::ContentCatalogue>();
    if (!catalogue) {
        GiveUp("no content catalogue is open");
        return;
    }
    catalogue->LoadAsync(address, *this, [this](const engine::ContentLoad& load) { LoadAssetDone(load); });
}

void AddressAbleLoad::SpawnNewEnvironment() {
    Load(std::string(kEnvironmentAddress));
}

void AddressAbleLoad::SpawnVehicle(int index) {
    std::string address = std::string(kBusPrefix) + std::to_string(index);
    auto* catalogue = GetWorld().Find<engine::ContentCatalogue>();
    // With index 7 the address is "bus7"; if the catalogue lacks it, "bus0" is loaded instead. Bus
    // 0 skips this check, and a missing catalogue is left for Load to report.
    if (catalogue && address != kBusZero && !catalogue->HasAddress(address)) {
        Logger().Error("AddressAbleLoad: the catalogue has no bus \"{}\" (\"CarNo\" is {}); loading \"{}\"",
                       address, index, kBusZero);
        address = kBusZero;
    }
    Load(address);
}

void AddressAbleLoad::LoadAssetDone(const engine::ContentLoad& obj) {
    if (obj.Failed()) {
        // Only a bus other than bus 0 gets a second try, so a failing bus 0 ends in GiveUp rather
        // than asking for itself again.
        if (obj.address != kEnvironmentAddress && obj.address != kBusZero) {
            Logger().Error("AddressAbleLoad: bus \"{}\" could not be loaded; loading \"{}\"", obj.address,
                           kBusZero);
            Load(kBusZero);
            return;
        }
        GiveUp("\"" + obj.address + "\" could not be loaded: " + obj.error);
        return;
    }
    // The template's name decides, not the requested address: "bus" anywhere in it means a
    // vehicle, so an environment's name must not contain it.
    if (obj.asset->Name().find(kBusPrefix) != std::string::npos) {
        InitlizeVehicleData(*obj.asset);
        _handle1 = obj.handle;
    } else {
        InitilizeData(*obj.asset);
        _handle = obj.handle;
    }
}

void AddressAbleLoad::InitilizeData(const engine::ContentTemplate& Env) {
    engine::SceneObject& environment = GetWorld().Get<engine::ContentCatalogue>().Instantiate(Env);
    environment.SetActive(true);
    // The bus is requested only here, so it cannot arrive before the environment is in the world.
    SpawnVehicle(progress::CarNo(GetWorld().Get<engine::ProgressStore>()));
}

void AddressAbleLoad::InitlizeVehicleData(const engine::ContentTemplate& vehicle) {
    engine::SceneObject& bus = GetWorld().Get<engine::ContentCatalogue>().Instantiate(vehicle);
    auto* properties = bus.GetComponent<BusProperties>();
    GameManager* manager = GameManager::instance.Get();
    if (!properties || !manager) {
        GetWorld().Destroy(bus);
        GiveUp(!properties ? "the bus template \"" + vehicle.Address() + "\" has no BusProperties at its root"
                           : std::string("the gameplay scene has no GameManager"));
        return;
    }
    // SpawnLevels runs last of these three, when the manager already holds the bus and the bus is
    // inactive.
    manager->busModel = engine::Ref<BusProperties>(properties);
    bus.SetActive(false);
    manager->SpawnLevels();
    if (GamePlayUIManager* ui = GamePlayUIManager::instance.Get(); ui && ui->loadingPanel) {
        ui->loadingPanel->SetActive(false);
    }
}

void AddressAbleLoad::UnloadContent() {
    if (auto* catalogue = GetWorld().Find<engine::ContentCatalogue>()) {
        catalogue->Release(_handle);
        catalogue->Release(_handle1);
    }
    // Emptied so that a second call, such as OnDisable after the UnloadContent operation, does not
    // release the same handles twice.
    _handle = {};
    _handle1 = {};
}

void AddressAbleLoad::LOadScene() {
    GetWorld().Scenes().LoadScene(scenes::kFrontEndBuildIndex);
}

void AddressAbleLoad::GiveUp(std::string_view why) {
    Logger().Error("AddressAbleLoad: {}; returning to the menu", why);
    GetWorld().Scenes().LoadScene(scenes::kFrontEndBuildIndex);
}
