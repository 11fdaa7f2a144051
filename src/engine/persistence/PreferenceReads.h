#pragma once
#include <cstddef>
#include <string>

namespace engine {

class PreferenceStore;

// Reads of saved values with one rule for whatever a damaged or hand-edited store holds, each problem
// logged once as a warning that names the key:
// - absent: the default, quietly;
// - another kind: a number of the other kind is converted when it converts exactly (an int read as a
//   float; a whole float within 32 bits read as an int), anything else (text for a number, a number for
//   text) reads as the default;
// - a float that is not finite reads as 0 (never the default, which may be a gift such as starting money);
// - a number beyond [min, max] is clamped into it;
// - text longer than maxBytes reads as the default.
// Flags are ints where 1 is true and any other int false, quietly (a stored 2 reads false).
float ReadFloatPreference(const PreferenceStore& store, const std::string& key, float defaultValue, float min,
                          float max);
int ReadIntPreference(const PreferenceStore& store, const std::string& key, int defaultValue, int min,
                      int max);
bool ReadFlagPreference(const PreferenceStore& store, const std::string& key, bool defaultValue);
std::string ReadTextPreference(const PreferenceStore& store, const std::string& key,
                               const std::string& defaultValue, std::size_t maxBytes);

// Save records and other texts the game keeps: far beyond anything it writes.
inline constexpr std::size_t kMaxPreferenceTextBytes = 1u << 20;

// Logs "Saved value "<key>" <problem>" as a warning, once per key and problem until the next reset; for
// readers of their own formats (dates, records) that meet a value they cannot use.
void WarnPreferenceOnce(const std::string& key, const std::string& problem);

// Forgets which problems were reported, so a new engine (a new run, a test) reports them again.
void ResetPreferenceWarnings();

}  // namespace engine
