#pragma once
#include <string>
#include <utility>
#include <vector>

namespace game {

// Decides once, at start-up, whether the debug options are reachable: only on installs that did not come
// from a known app store.
class DebugPanelInitializer {
public:
    static inline const std::string NotStore = "Non Store Install";

    DebugPanelInitializer() = delete;

    // Installer package -> store name.
    static const std::vector<std::pair<std::string, std::string>>& KnownInstallers();
    // The store of an installer package (an exact, case-sensitive match), or NotStore.
    static std::string StoreName(const std::string& installerPackage);
    // Logs where the app came from and, on a side install, adds the debug options to the console.
    // True when it did.
    static bool Initialize();
};

}  // namespace game
