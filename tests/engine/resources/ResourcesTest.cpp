/*
 * Tests asset loading against real files in temporary folders: which file a relative name reaches,
 * which paths are refused, and how the assets folder is chosen. The chosen folder is shared by the
 * whole process, so the fixture and the environment guard set it up on the way in and clear it on
 * the way out, or later tests would read from a deleted tree. Loading tests write files below that
 * folder, then compare both the result and the log lines.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/persistence/TempFolder.h"
#include "engine/resources/Resources.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;
using fryday_test::TempFolder;
using fryday_test::WriteBytes;

// Points the assets folder at a temporary tree for the test, and drops the setting afterwards.
class ResourcesTest : public testing::Test {
protected:
    ResourcesTest() {
        _assets = _folder / "assets";
        // The folder is made before it is named as the root, so the tests start from a root that
        // exists.
        fs::create_directories(_assets);
        Resources::SetAssetsRoot(_assets);
    }
    // The body of the destructor runs before the members are destroyed, so the setting is dropped
    // while the temporary folder still exists.
    ~ResourcesTest() override { Resources::SetAssetsRoot({}); }

    // Tests pass names with sub-folders they never create, so this relies on WriteBytes making the
    // parent folders.
    void Write(const std::string& relative, const std::string& text) { WriteBytes(_assets / relative, text); }

    TempFolder _folder;
    fs::path _assets;
};

TEST_F(ResourcesTest, LoadJsonAddsTheExtension) {
    Write("Game Resources/Game Settings Data.json", R"({"startMoney": 100, "b": 1, "a": 2})");
    LogCapture log;
    const auto json = Resources::LoadJson("Game Resources/Game Settings Data");
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["startMoney"], 100);
    // The first member is the first in the file. Sorted names would put "a" here.
    EXPECT_EQ(json->begin().key(), "startMoney");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, MissingAndBadFilesGiveNothingWithALogLine) {
    Write("Bad.json", "{ not json");
    LogCapture log;
    EXPECT_FALSE(Resources::LoadJson("Missing").has_value());
    EXPECT_TRUE(log.Contains("Missing asset \"Missing.json\""));
    EXPECT_FALSE(Resources::LoadJson("Bad").has_value());
    EXPECT_TRUE(log.Contains("asset \"Bad.json\""));
    EXPECT_FALSE(Resources::LoadText("nothing.txt").has_value());
    // Three failed loads leave exactly three lines, so a failure is reported once and not again by
    // each layer it passes through.
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(ResourcesTest, LoadTextReadsBytesAsTheyAre) {
    // The length of 20 takes in the 19 characters written and the literal's closing NUL. The text
    // thus has a NUL inside and one at the end, as well as a CRLF, and all of them must come back.
    const std::string bytes = std::string("line one\r\nline\0two\n", 20);
    Write("levels/layout.txt", bytes);
    Write("empty.txt", "");
    EXPECT_EQ(Resources::LoadText("levels/layout.txt"), bytes);
    // An empty file is a success with an empty string, unlike a missing file, which gives no
    // value.
    EXPECT_EQ(Resources::LoadText("empty.txt"), std::string());
    EXPECT_EQ(Resources::Resolve("levels/layout.txt"), _assets / "levels/layout.txt");
}

TEST_F(ResourcesTest, LoadAllJsonGoesInFileNameOrderAndSkipsBadFiles) {
    Write("ProductDatas/Fries.json", R"({"ID": "Fries"})");
    Write("ProductDatas/Burger.json", R"({"ID": "Burger"})");
    Write("ProductDatas/burger2.json", R"({"ID": "burger2"})");  // lower case sorts after upper case
    Write("ProductDatas/10 Cola.json", R"({"ID": "10 Cola"})");
    Write("ProductDatas/2 Water.json", R"({"ID": "2 Water"})");  // byte order, not numeric order
    Write("ProductDatas/Broken.json", R"({"ID": )");
    Write("ProductDatas/notes.txt", "not a record");
    Write("ProductDatas/Old.json~", "{}");
    Write("ProductDatas/Nested/Inner.json", R"({"ID": "Inner"})");  // sub-folders are not part of the list

    LogCapture log;
    // Each record pairs the file name without its extension with the parsed content. By byte value
    // digits come before capitals and capitals before small letters, so "10 Cola" precedes "2
    // Water" and "burger2" comes last.
    const auto records = Resources::LoadAllJson("ProductDatas");
    std::vector<std::string> stems, ids;
    for (const auto& [stem, json] : records) {
        stems.push_back(stem);
        ids.push_back(json["ID"]);
    }
    EXPECT_EQ(stems, (std::vector<std::string>{"10 Cola", "2 Water", "Burger", "Fries", "burger2"}));
    EXPECT_EQ(ids, stems);
    // Only the broken record is warned about. The text file, the backup ending in "~" and the
    // sub-folder are passed over without a warning.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("ProductDatas/Broken.json"));
}

TEST_F(ResourcesTest, LoadAllJsonOfAMissingFolderIsEmptyWithAnError) {
    LogCapture log;
    EXPECT_TRUE(Resources::LoadAllJson("NoSuchDatas").empty());
    EXPECT_TRUE(log.Contains("Missing asset folder \"NoSuchDatas\""));
    // A missing folder is logged as an error, whereas one bad record in a folder that exists is
    // only a warning.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

struct EscapeCase {
    const char* name;
    std::string path;
};

void PrintTo(const EscapeCase& c, std::ostream* out) {
    *out << c.name;
}

// A parent step is refused even where it would end at the assets folder itself, as in
// "ProductDatas/..". The NUL case needs its length of 15: cut at the NUL it would read "ok.json",
// a file the test does create.
const EscapeCase kEscapes[] = {
    {"ParentStep", "../secret.json"},
    {"ParentStepInside", "ProductDatas/../../secret.json"},
    {"ParentAtEnd", "ProductDatas/.."},
    {"Absolute", "/etc/passwd"},
    {"NulCharacter", std::string("ok.json\0../../x", 15)},
    {"Empty", ""},
};

// The parameter interface is added on its own because TestWithParam would bring in a second
// testing::Test base beside the one from the fixture.
class ResourcesEscapeTest : public ResourcesTest, public testing::WithParamInterface<EscapeCase> {};

TEST_P(ResourcesEscapeTest, PathsLeavingTheAssetsFolderAreRefused) {
    // The targets really exist outside the assets folder, so a load that got through would succeed
    // and be noticed. The doubled extension is for LoadJson, which adds ".json" to the name it is
    // given.
    WriteBytes(_folder / "secret.json", R"({"secret": true})");
    WriteBytes(_folder / "secret.json.json", R"({"secret": true})");
    Write("ok.json", "{}");
    const std::string& path = GetParam().path;
    LogCapture log;
    EXPECT_EQ(Resources::Resolve(path), fs::path());
    EXPECT_FALSE(Resources::LoadText(path).has_value());
    EXPECT_FALSE(Resources::LoadJson(path).has_value());
    // Resolve, LoadText and LoadJson each log one error for the same path.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 3);
    if (!path.empty()) {
        log.Clear();
        EXPECT_TRUE(Resources::LoadAllJson(path).empty());
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, ResourcesEscapeTest, testing::ValuesIn(kEscapes),
                         [](const testing::TestParamInfo<EscapeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ResourcesTest, DotsInsideNamesAreFine) {
    Write("Menus/Big..Menu.json", R"({"ok": 1})");
    Write("Menus/v1.2.json", R"({"ok": 2})");
    EXPECT_EQ((*Resources::LoadJson("Menus/Big..Menu"))["ok"], 1);
    // The ".2" is part of the name and not taken for an extension, so ".json" is still added. A
    // leading "./" is accepted, unlike a parent step.
    EXPECT_EQ((*Resources::LoadJson("./Menus/v1.2"))["ok"], 2);
    const auto all = Resources::LoadAllJson("Menus");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].first, "Big..Menu");
    EXPECT_EQ(all[1].first, "v1.2");
}

// --- Finding the assets folder ------------------------------------------------------------------

TEST(ResourcesFind, LooksNextToTheStartAndUpToFourParents) {
    TempFolder folder;
    // Counted from e, the folder a is four levels up and the temporary folder five. The search
    // therefore ends inside this tree and cannot pick up an assets folder elsewhere on the
    // machine.
    const fs::path deep = folder / "a/b/c/d/e";
    fs::create_directories(deep);
    EXPECT_FALSE(Resources::FindAssetsFolder(deep).has_value());

    fs::create_directories(folder / "assets");  // five levels up: too far
    EXPECT_FALSE(Resources::FindAssetsFolder(deep).has_value());

    fs::create_directories(folder / "a/assets");  // four levels up
    EXPECT_EQ(Resources::FindAssetsFolder(deep), folder / "a/assets");

    // This plain file is nearer than a/assets, only two levels up, but the search must pass it
    // over and go on upwards.
    WriteBytes(folder / "a/b/c/assets", "a file, not a folder");
    EXPECT_EQ(Resources::FindAssetsFolder(deep), folder / "a/assets");

    fs::create_directories(deep / "assets");  // next to the executable wins
    EXPECT_EQ(Resources::FindAssetsFolder(deep), deep / "assets");
}

// Sets the environment variable for one scope and puts back what was there before. An unset
// variable is told apart from an empty one, so it is removed again and not left behind as empty
// text.
class ScopedAssetsEnv {
public:
    explicit ScopedAssetsEnv(const std::string& value) {
        // The value is copied before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("FRYDAY_ASSETS")) _old = old;
        setenv("FRYDAY_ASSETS", value.c_str(), 1);
        // Clearing the root makes the next AssetsRoot call choose again, so the new variable takes
        // effect.
        Resources::SetAssetsRoot({});
    }
    ~ScopedAssetsEnv() {
        if (_old)
            setenv("FRYDAY_ASSETS", _old->c_str(), 1);
        else
            unsetenv("FRYDAY_ASSETS");
        // Cleared after the variable is restored, so no root chosen from the temporary value
        // outlives the guard.
        Resources::SetAssetsRoot({});
    }

private:
    std::optional<std::string> _old;
};

TEST(ResourcesRoot, EnvironmentNamesTheFolderUnlessSetExplicitly) {
    TempFolder folder;
    fs::create_directories(folder / "from-env");
    fs::create_directories(folder / "explicit");
    // Declared after the folder and so destroyed first: the variable is restored before the folder
    // it names is removed.
    ScopedAssetsEnv env((folder / "from-env").string());
    EXPECT_EQ(Resources::AssetsRoot(), folder / "from-env");

    Resources::SetAssetsRoot(folder / "explicit");
    EXPECT_EQ(Resources::AssetsRoot(), folder / "explicit");
    // An empty path withdraws the explicit setting, and the choice falls back to the environment.
    Resources::SetAssetsRoot({});
    EXPECT_EQ(Resources::AssetsRoot(), folder / "from-env");
}

TEST(ResourcesRoot, EnvironmentNamingNoFolderIsReportedAndPassedOver) {
    TempFolder folder;
    ScopedAssetsEnv env((folder / "missing").string());
    LogCapture log;
    const fs::path root = Resources::AssetsRoot();
    EXPECT_NE(root, folder / "missing");
    EXPECT_TRUE(log.Contains("FRYDAY_ASSETS"));
    // Whatever the search found next to the test binary (or nothing, with one error) is a folder.
    EXPECT_TRUE(root.empty() || fs::is_directory(root));
    const int errors = log.CountLevel(LogLevel::Error);
    // The second call has to reuse the first outcome, even if that was finding nothing; searching
    // again would log the errors again.
    Resources::AssetsRoot();
    EXPECT_EQ(log.CountLevel(LogLevel::Error), errors);  // logged once, not on every call
}

TEST(ResourcesRoot, RelativeSettingBecomesAbsolute) {
    TempFolder folder;
    fs::create_directories(folder / "assets");
    // The working directory belongs to the whole process. It is put back before the root is read,
    // so a path that had stayed relative would no longer match the temporary folder.
    const fs::path before = fs::current_path();
    fs::current_path(folder.Path());
    Resources::SetAssetsRoot("assets");
    fs::current_path(before);
    EXPECT_EQ(Resources::AssetsRoot(), folder / "assets");
    Resources::SetAssetsRoot({});
}

}  // namespace
