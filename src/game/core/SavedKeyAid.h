#pragma once
#include <string>

namespace game {

// The kind of value a saved key holds, as the game reads it.
enum class SavedKeyKind { Unknown, Flag, Integer, Float, Text, Record, DateTime };
const char* SavedKeyKindName(SavedKeyKind kind);

// The kind of a global key, or of a per-object key by its suffix.
SavedKeyKind KindOfSavedKey(const std::string& key);

// The driver's way to set up a saved state between frames, through the game's own store: writes
// `value` under `key` as the key's kind (values with change events go through their property, so
// the displays follow). A value that does not fit the kind, or a key the game does not save, is
// refused: the returned message says why; empty when written.
std::string WriteSavedKey(const std::string& key, const std::string& value);
// Deletes a saved key; a key the game does not save is refused the same way.
std::string DeleteSavedKey(const std::string& key);

}  // namespace game
