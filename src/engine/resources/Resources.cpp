/*
 * Finds the assets folder and loads text and JSON from it by relative path. The root is searched
 * for on first need and then kept, unless SetAssetsRoot has chosen it. A requested name is checked
 * by SafeRelative and joined to the root, ReadFile loads the text, and ParseJson turns it into a
 * value. Failures are logged and come back as an empty path, an empty optional or a shorter list.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/resources/FileReader.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Counted beyond the starting folder, so up to five folders are tried.
constexpr int kParentsSearched = 4;

struct RootState {
    std::mutex mutex;
    // Kept apart from the path because a failed search also counts as resolved: the root stays
    // empty and the search is not repeated on each load.
    bool resolved = false;
    fs::path root;
};

RootState& State() {
    static RootState state;
    return state;
}

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    // The error_code form does not throw on a failed lookup; such a path just counts as no folder.
    return fs::is_directory(path, ec);
}

fs::path Absolute(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    // Normalising works on the text alone, without following links: "/a/b/../c" becomes "/a/c". If
    // no absolute path can be made, the path is used as given.
    return ec ? path : absolute.lexically_normal();
}

// The environment variable comes first, and a bad value only warns. Then the search starts from
// the executable's own folder, so the working directory does not matter.
fs::path LookForRoot() {
    if (const char* env = std::getenv("FRYDAY_ASSETS"); env && *env) {
        if (IsFolder(env)) return Absolute(env);
        Log::Warning("FRYDAY_ASSETS names \"" + std::string(env) +
                     "\", which is not a folder; looking elsewhere");
    }
    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        if (auto found = Resources::FindAssetsFolder(executable.parent_path())) return *found;
    }
    Log::Error("No assets folder found next to \"" +
               (ec ? std::string("the executable") : executable.string()) +
               "\" or in its parent folders; set FRYDAY_ASSETS or pass --assets-dir");
    return {};
}

// Relative, inside the root, no ".." steps: anything else could read files the game does not own.
std::optional<fs::path> SafeRelative(std::string_view text, bool allowEmpty) {
    // System calls end a path at the first NUL, so the file opened would not be the one named by
    // the full text.
    if (text.find('\0') != std::string_view::npos) {
        Log::Error("Asset path contains a NUL character; refused");
        return std::nullopt;
    }
    const fs::path relative{std::string(text)};
    const std::string quoted = "\"" + std::string(text) + "\"";
    if (relative.empty()) {
        // LoadAllJson allows this to mean the assets folder itself; a single file needs a name.
        if (allowEmpty) return relative;
        Log::Error("Empty asset path; refused");
        return std::nullopt;
    }
    // Joining an absolute path to the root with "/" would drop the root and give the absolute path
    // alone.
    if (relative.has_root_path()) {
        Log::Error("Asset path " + quoted + " is absolute; asset paths are relative to the assets folder");
        return std::nullopt;
    }
    for (const fs::path& part : relative) {
        // Compares whole steps, so "a..b.json" passes while "ui/../x.json" is refused, even though
        // it would end up inside.
        if (part == "..") {
            Log::Error("Asset path " + quoted + " leaves the assets folder; refused");
            return std::nullopt;
        }
    }
    return relative;
}

std::optional<std::string> ReadFile(const fs::path& file, std::string_view name) {
    std::error_code ec;
    // Tested separately so that a missing file gets its own message with the full path searched. A
    // lookup that fails also lands here.
    if (!fs::exists(file, ec)) {
        Log::Error("Missing asset \"" + std::string(name) + "\" (looked for \"" + file.string() + "\")");
        return std::nullopt;
    }
    std::string error;
    std::optional<std::string> text = ReadRegularFile(file, kMaxTextAssetBytes, error);
    if (!text)
        Log::Error("Could not read asset \"" + std::string(name) + "\" from \"" + file.string() +
                   "\": " + error);
    return text;
}

}  // namespace

void Resources::SetAssetsRoot(std::filesystem::path root) {
    RootState& state = State();
    std::lock_guard lock(state.mutex);
    // An empty root withdraws the choice, and the next AssetsRoot call searches again.
    if (root.empty()) {
        state.resolved = false;
        state.root.clear();
        return;
    }
    state.root = Absolute(root);
    state.resolved = true;
    // Only a warning: the path still becomes the root.
    if (!IsFolder(state.root)) Log::Warning("Assets folder \"" + state.root.string() + "\" does not exist");
}

const std::filesystem::path& Resources::AssetsRoot() {
    RootState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.resolved) {
        // Runs with the lock held, so the search must not call AssetsRoot or SetAssetsRoot;
        // FindAssetsFolder touches no shared state.
        state.root = LookForRoot();
        state.resolved = true;
    }
    return state.root;
}

// Starting at "/opt/game/bin", it tries "assets" there, then in "/opt/game", "/opt" and "/", and
// takes the nearest match.
std::optional<std::filesystem::path> Resources::FindAssetsFolder(const std::filesystem::path& start) {
    fs::path folder = Absolute(start);
    for (int level = 0; level <= kParentsSearched; ++level) {
        if (IsFolder(folder / "assets")) return folder / "assets";
        if (!folder.has_relative_path()) break;  // reached "/"
        folder = folder.parent_path();
    }
    return std::nullopt;
}

// Only builds the path; whether the file exists is found out when it is read.
std::filesystem::path Resources::Resolve(std::string_view pathWithExtension) {
    const std::optional<fs::path> relative = SafeRelative(pathWithExtension, false);
    if (!relative) return {};
    const fs::path& root = AssetsRoot();
    if (root.empty()) return {};
    return root / *relative;
}

std::optional<std::string> Resources::LoadText(std::string_view pathWithExtension) {
    const fs::path file = Resolve(pathWithExtension);
    if (file.empty()) return std::nullopt;
    return ReadFile(file, pathWithExtension);
}

std::optional<Json> Resources::LoadJson(std::string_view path) {
    // Callers leave the extension out: "ui/menu" reads "ui/menu.json".
    const std::string name = std::string(path) + ".json";
    const std::optional<std::string> text = LoadText(name);
    if (!text) return std::nullopt;
    return ParseJson(*text, "asset \"" + name + "\"");
}

// Takes the files directly in the folder, not those in subfolders. One that cannot be read or
// parsed is logged and left out while the rest still load.
std::vector<std::pair<std::string, Json>> Resources::LoadAllJson(std::string_view folder) {
    std::vector<std::pair<std::string, Json>> loaded;
    const std::optional<fs::path> relative = SafeRelative(folder, true);
    if (!relative) return loaded;
    const fs::path& root = AssetsRoot();
    if (root.empty()) return loaded;
    const fs::path directory = relative->empty() ? root : root / *relative;
    if (!IsFolder(directory)) {
        Log::Error("Missing asset folder \"" + std::string(folder) + "\" (looked for \"" +
                   directory.string() + "\")");
        return loaded;
    }

    std::vector<fs::path> files;
    std::error_code ec;
    // A listing error ends the loop, and the files found so far are still loaded.
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        std::error_code typeError;
        if (file.extension() == ".json" && it->is_regular_file(typeError)) files.push_back(file);
    }
    if (ec) Log::Error("Could not list asset folder \"" + directory.string() + "\": " + ec.message());
    // Directory order is unspecified, so sorting by name makes the result repeatable. The
    // comparison goes by bytes: "10_a.json" comes before "2_a.json".
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().native() < b.filename().native();
    });

    for (const fs::path& file : files) {
        const std::string name = (*relative / file.filename()).string();
        const std::optional<std::string> text = ReadFile(file, name);
        if (!text) continue;
        std::optional<Json> json = ParseJson(*text, "asset \"" + name + "\"");
        if (!json) continue;
        // Keyed by the file name without folder or extension, while the log messages use the path
        // relative to the root.
        loaded.emplace_back(file.stem().string(), std::move(*json));
    }
    return loaded;
}

}  // namespace engine
