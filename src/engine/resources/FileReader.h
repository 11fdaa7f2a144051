#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Largest files the game reads of each sort; anything bigger is a mistake or an attack, never data.
inline constexpr std::size_t kMaxTextAssetBytes = 16u << 20;
inline constexpr std::size_t kMaxAudioAssetBytes = 64u << 20;

// Reads a whole regular file of at most maxBytes. Folders, pipes and devices are refused without
// reading from them (a pipe would block, a device may never end). On failure returns nothing and sets
// `error` to a reason a player can read ("it is a folder", "larger than 16 MiB").
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string& error);

// "16 MiB", "4 KiB", "300 bytes".
std::string ByteSizeText(std::size_t bytes);

}  // namespace engine
