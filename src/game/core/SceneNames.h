#pragma once

namespace game {

// Scene names are shared by the managers that load scenes and by the content that builds them.
inline constexpr const char* kBootSceneName = "Boot Scene";
inline constexpr const char* kGameSceneName = "Game Scene";

}  // namespace game
