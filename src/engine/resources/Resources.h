#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/resources/Json.h"

namespace engine {

// Authored data under the assets folder, addressed by paths relative to it ("ProductDatas/Burger.json").
class Resources {
public:
    // The assets folder: explicit setting (SetAssetsRoot / --assets-dir / env FRYDAY_ASSETS), else the first
    // "assets" folder found next to the executable or in up to 4 parent folders of it
    // (/proc/self/exe). Never a path baked in at build time. An empty path drops the setting and
    // looks again. Set it at start-up, before loading starts on any other thread.
    static void SetAssetsRoot(std::filesystem::path root);
    static const std::filesystem::path& AssetsRoot();  // logs an error once when none is found

    // "Game Resources/Game Settings Data" -> <root>/Game Resources/Game Settings Data.json
    static std::optional<Json> LoadJson(std::string_view path);
    // Every .json of a folder, in file-name order (byte-wise), as (file stem, json); bad files are logged and
    // skipped. An empty folder name is the assets folder itself.
    static std::vector<std::pair<std::string, Json>> LoadAllJson(std::string_view folder);
    static std::optional<std::string> LoadText(std::string_view pathWithExtension);
    // The file's place on disk; empty (with a logged error) for a path that would leave the assets folder.
    static std::filesystem::path Resolve(std::string_view pathWithExtension);

    // The first folder named "assets" inside `start` or inside one of its first 4 parents.
    static std::optional<std::filesystem::path> FindAssetsFolder(const std::filesystem::path& start);
};

}  // namespace engine
