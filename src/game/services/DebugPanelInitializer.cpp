/*
 * Sorts installs into store and side installs by the installer's package name, and opens the debug
 * console only for the latter. StoreName looks the package up in a fixed table, and Initialize
 * compares the result with NotStore before it touches the console.
 */
#include "game/services/DebugPanelInitializer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/DebugConsole.h"
#include "game/services/GameDebugOptions.h"

namespace game {

const std::vector<std::pair<std::string, std::string>>& DebugPanelInitializer::KnownInstallers() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::pair<std::string, std::string>> installers = {
        {"com.amazon.venezia", "Amazon Appstore"},
        {"com.sec.android.app.samsungapps", "Samsung Galaxy Apps"},
        {"com.asus.appmarket", "Asus"},
        {"com.microsoft.windowsstore", "Windows Store"},
        {"com.android.vending", "Google Play"},
        {"com.nvidia.nvgamestore", "Nvidia"},
        {"com.oppo.market", "Oppo"},
        {"com.lenovo.leos.appstore", "Lenovo"},
        {"com.huawei.appmarket", "Huawei"},
        {"com.xiaomi.market", "Xiaomi"},
        {"com.zing.zalo", "Zalo"},
        {"com.apple.appstore", "Apple App Store"},
    };
    return installers;
}

std::string DebugPanelInitializer::StoreName(const std::string& installerPackage) {
    for (const auto& [package, store] : KnownInstallers())
        if (package == installerPackage) return store;
    return NotStore;
}

bool DebugPanelInitializer::Initialize() {
    const std::string store = StoreName(engine::Application::InstallerName());
    engine::Log::Info("Installed From : " + store);
    // A package counts as a side install just by being absent from the table: "com.oppo.market"
    // gives "Oppo" and stops here, an unlisted one gives NotStore and goes on.
    if (store != NotStore) return false;
    engine::Engine* engine = engine::Engine::TryCurrent();
    // False therefore has two meanings: a store install, or no engine to put the console on.
    if (!engine) return false;
    engine::DebugConsole& console = engine::DebugConsole::Ensure(*engine);
    console.Initialize();
    console.AddOptionContainer(GameDebugOptions::Instance().Container());
    return true;
}

}  // namespace game
