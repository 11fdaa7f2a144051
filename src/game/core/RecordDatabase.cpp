/*
 * Turns folders of JSON records into linked objects that live as long as the database. The first
 * call to a list accessor runs EnsureLoaded, which fills each record through a static reader, puts
 * the owning pointer in a store and a raw pointer in the list callers see, and sets the reference
 * IDs aside in parallel lists. Link then replaces those IDs with pointers, which it can do only
 * after the four folders are read, because products and menus name each other. Settings and
 * notifications load apart from the records, on their own first request.
 */
#include "game/core/RecordDatabase.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace game {
namespace {

using engine::Json;
using engine::JsonGet;
using engine::JsonGetInRange;

// The ranges authored values may take; a value outside is refused with its file, field and range, and
// the record keeps its default. Wide enough for any tuning, narrow enough that no sum or timer breaks.
constexpr float kMaxPrice = 1e7f;
constexpr float kMaxDurationSeconds = 3600.0f;
constexpr float kMaxExpGain = 1e6f;
constexpr int kMaxRequirementLevel = 9999;
// One year in minutes: 60 * 24 * 365 = 525,600, well inside an int.
constexpr int kMaxNotificationMinutes = 60 * 24 * 365;

// Collects the string entries of a list and drops the others with a warning, so the result can be
// shorter than the authored list. A missing or null key means "no references" and stays silent,
// while a value of the wrong kind is reported. The owner is used only in the messages.
std::vector<std::string> ReadIdList(const Json& json, std::string_view key, std::string_view owner) {
    std::vector<std::string> ids;
    if (!json.is_object()) return ids;
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return ids;
    if (!it->is_array()) {
        engine::Log::Warning(std::string(owner) + ": " + std::string(key) + " should be a list of IDs");
        return ids;
    }
    for (const Json& entry : *it) {
        if (entry.is_string())
            ids.push_back(entry.get<std::string>());
        else
            engine::Log::Warning(std::string(owner) + ": an entry of " + std::string(key) + " is not an ID");
    }
    return ids;
}

// A linear scan that returns the first match, or null when no record has the ID. With duplicate
// IDs the earlier record in the list wins, which is what the duplicate warning tells the author.
// The list must not hold null pointers.
template <class T>
T* FindById(const std::vector<T*>& list, const std::string& id) {
    for (T* record : list)
        if (record->ID == id) return record;
    return nullptr;
}

// Compares each record with the ones before it and stops at the first match, so a record is
// reported once at most. Three records sharing an ID give two warnings, for the second and the
// third, not three. Nothing is removed: the duplicates stay in the list.
template <class T>
void WarnDuplicates(const std::vector<T*>& list, const char* kind) {
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (list[i]->ID == list[j]->ID) {
                engine::Log::Warning(std::string("Two ") + kind + " records share the ID " + list[i]->ID +
                                     "; look-ups find the first");
                break;
            }
}

// A template name that nothing registered builds nothing later, far from the file that named it.
void CheckTemplate(const std::string& name, const char* field) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    // An empty name means that no template is wanted. Without an engine, or before any template is
    // registered, every name would look unknown, so the check stays silent then.
    if (name.empty() || !engine || engine->GetTemplates().Names().empty()) return;
    if (!engine->GetTemplates().Has(name))
        engine::Log::Warning(engine::JsonSource::Prefix() + "\"" + field + "\" names no template: \"" + name +
                             "\"");
}

// The file stem stands in for a missing ID, so a record is never unreachable.
std::string IdOf(const Json& json, const std::string& stem, const char* folder) {
    // An absent ID and an empty one are treated alike: both give way to the stem.
    std::string id = JsonGet<std::string>(json, "ID", "");
    if (id.empty()) {
        engine::Log::Warning(std::string(folder) + "/" + stem + ".json has no ID; the file name is used");
        id = stem;
    }
    return id;
}

}  // namespace

RecordDatabase& RecordDatabase::Current() {
    return Of(engine::Engine::Current());
}

// Looks for an existing database before adding one, so repeated calls for one engine return the
// same object. Ownership passes to the engine with the unique_ptr, and callers hold only a
// reference.
RecordDatabase& RecordDatabase::Of(engine::Engine& engine) {
    if (auto* existing = engine.Service<RecordDatabase>()) return *existing;
    return engine.AddService(std::make_unique<RecordDatabase>());
}

// Not const, because the first call may load. The reference is to the member list itself, and its
// pointers are owned by the store beside it, so callers must not delete them.
const std::vector<ProductData*>& RecordDatabase::ProductDatas() {
    EnsureLoaded();
    return _products;
}
const std::vector<CustomerOrderData*>& RecordDatabase::CustomerOrderDatas() {
    EnsureLoaded();
    return _orders;
}
const std::vector<FurnitureData*>& RecordDatabase::FurnitureDatas() {
    EnsureLoaded();
    return _furniture;
}
const std::vector<ExpandData*>& RecordDatabase::ExpandDatas() {
    EnsureLoaded();
    return _expands;
}

// Each read passes the field's current value as its default, so a key missing from the file leaves
// the field as it was. The ID comes first because the warnings about Type quote it.
// AnyRequirementOrderDatas is not filled here.
void RecordDatabase::ReadProduct(const Json& json, ProductData& out) {
    out.ID = JsonGet<std::string>(json, "ID", out.ID);
    // Type may be written as a name or as a number. Without the key, the record keeps the type it
    // had.
    if (json.is_object() && json.contains("Type")) {
        const Json& type = json["Type"];
        if (type.is_string()) {
            if (auto parsed = ParseProductTypes(type.get<std::string>()))
                out.Type = *parsed;
            else
                engine::Log::Warning("Product " + out.ID + " has an unknown Type " + type.get<std::string>());
        } else {
            const int value = JsonGet<int>(json, "Type", static_cast<int>(out.Type));
            // A cast would accept any int, so the number is checked first: 2 is taken, while 3 is
            // warned about and leaves Type unchanged.
            if (value >= 0 && value <= 2)
                out.Type = static_cast<ProductTypes>(value);
            else
                engine::Log::Warning("Product " + out.ID + " has an unknown Type " + std::to_string(value));
        }
    }
    out.Prefab = JsonGet<std::string>(json, "Prefab", out.Prefab);
    out.BuyPrice = JsonGetInRange<float>(json, "BuyPrice", out.BuyPrice, 0.0f, kMaxPrice);
    // The key starts with a small letter, unlike its neighbours, and JSON keys are case-sensitive.
    // The base price and the multiplier are kept as two values, each checked against its own
    // range.
    out.SetBaseSellPrice(JsonGetInRange<float>(json, "sellPrice", out.BaseSellPrice(), 0.0f, kMaxPrice));
    out.SellPriceMultiplier =
        JsonGetInRange<float>(json, "SellPriceMultiplier", out.SellPriceMultiplier,
                              ProductData::kMinSellPriceMultiplier, ProductData::kMaxSellPriceMultiplier);
    out.DisplayName = JsonGet<std::string>(json, "DisplayName", out.DisplayName);
    out.DisplayIcon = JsonGet<std::string>(json, "DisplayIcon", out.DisplayIcon);
    out.PackPrefab = JsonGet<std::string>(json, "PackPrefab", out.PackPrefab);
}

// The reads do not depend on one another, so their order is free. ProductDatas is left empty for
// Link, since the products it names are separate records.
void RecordDatabase::ReadOrder(const Json& json, CustomerOrderData& out) {
    out.CookingDuration =
        JsonGetInRange<float>(json, "CookingDuration", out.CookingDuration, 0.0f, kMaxDurationSeconds);
    out.EatingDuration =
        JsonGetInRange<float>(json, "EatingDuration", out.EatingDuration, 0.0f, kMaxDurationSeconds);
    out.ServicePrefab = JsonGet<std::string>(json, "ServicePrefab", out.ServicePrefab);
    out.LevelExpGain = JsonGetInRange<float>(json, "LevelExpGain", out.LevelExpGain, 0.0f, kMaxExpGain);
    out.MenuBannerTexture = JsonGet<std::string>(json, "MenuBannerTexture", out.MenuBannerTexture);
    out.SetIsUnlockedAsDefault(JsonGet<bool>(json, "isUnlockedAsDefault", out.IsUnlockedAsDefault()));
    out.ID = JsonGet<std::string>(json, "ID", out.ID);
    out.UnlockDisplayName = JsonGet<std::string>(json, "UnlockDisplayName", out.UnlockDisplayName);
    out.UnlockPrice = JsonGetInRange<float>(json, "UnlockPrice", out.UnlockPrice, 0.0f, kMaxPrice);
    out.RequirementLevel =
        JsonGetInRange<int>(json, "RequirementLevel", out.RequirementLevel, 0, kMaxRequirementLevel);
}

// Leaves RequirementExpandData alone: it points to a record from a folder that is read later, so
// EnsureLoaded takes its ID from the same JSON and keeps it for Link.
void RecordDatabase::ReadFurniture(const Json& json, FurnitureData& out) {
    out.ID = JsonGet<std::string>(json, "ID", out.ID);
    out.Prefab = JsonGet<std::string>(json, "Prefab", out.Prefab);
    out.BuyPrice = JsonGetInRange<float>(json, "BuyPrice", out.BuyPrice, 0.0f, kMaxPrice);
    out.RequirementLevel =
        JsonGetInRange<int>(json, "RequirementLevel", out.RequirementLevel, 0, kMaxRequirementLevel);
    out.DisplayName = JsonGet<std::string>(json, "DisplayName", out.DisplayName);
    out.DisplayIcon = JsonGet<std::string>(json, "DisplayIcon", out.DisplayIcon);
    out.DisplayDescription = JsonGet<std::string>(json, "DisplayDescription", out.DisplayDescription);
    out.PackPrefab = JsonGet<std::string>(json, "PackPrefab", out.PackPrefab);
}

// The expansion's own requirement is not read here, because it may name an expansion whose file
// has not been reached yet.
void RecordDatabase::ReadExpand(const Json& json, ExpandData& out) {
    out.ID = JsonGet<std::string>(json, "ID", out.ID);
    out.RequirementLevel =
        JsonGetInRange<int>(json, "RequirementLevel", out.RequirementLevel, 0, kMaxRequirementLevel);
    out.UnlockDisplayName = JsonGet<std::string>(json, "UnlockDisplayName", out.UnlockDisplayName);
    out.UnlockDescription = JsonGet<std::string>(json, "UnlockDescription", out.UnlockDescription);
    out.UnlockPrice = JsonGetInRange<float>(json, "UnlockPrice", out.UnlockPrice, 0.0f, kMaxPrice);
}

void RecordDatabase::ReadSettings(const Json& json, GameSettingsData& out) {
    out.ignoreUITouches = JsonGet<bool>(json, "ignoreUITouches", out.ignoreUITouches);
    // The lower bound lies above zero, so an authored 0 is refused and the sensitivity keeps its
    // earlier value.
    out.turnSensitivity = JsonGetInRange<float>(json, "turnSensitivity", out.turnSensitivity, 0.001f, 10.0f);
    out.skipReadyState = JsonGet<bool>(json, "skipReadyState", out.skipReadyState);
    out.initialInterstitialDuration =
        JsonGet<int>(json, "initialInterstitialDuration", out.initialInterstitialDuration);
    out.interstitialInterval = JsonGet<int>(json, "interstitialInterval", out.interstitialInterval);
}

void RecordDatabase::ReadNotifications(const Json& json, NotificationsData& out) {
    // Unlike the other readers, this one replaces what was there. Clearing comes before the list
    // is checked, so a malformed file leaves no reminders rather than old ones.
    out.notifications.clear();
    // A missing key reads as an empty list and so raises no warning.
    const Json list = JsonGet<Json>(json, "notifications", Json::array());
    if (!list.is_array()) {
        engine::Log::Warning(engine::JsonSource::Prefix() + "\"notifications\" should be a list");
        return;
    }
    for (const Json& entry : list) {
        if (!entry.is_object()) {
            engine::Log::Warning(engine::JsonSource::Prefix() +
                                 "an entry of \"notifications\" is not an object and is skipped");
            continue;
        }
        // Missing texts become empty strings and a missing time becomes 0, so an incomplete entry
        // is still added.
        out.notifications.emplace_back(
            JsonGet<std::string>(entry, "title", ""), JsonGet<std::string>(entry, "description", ""),
            JsonGetInRange<int>(entry, "deliveryTimeInMinutes", 0, 0, kMaxNotificationMinutes));
    }
}

// Loads the four folders once and then links them. The loops share one pattern: read the fields,
// settle the ID, check the templates where there are any, keep the reference IDs, then store the
// record.
void RecordDatabase::EnsureLoaded() {
    if (_loaded) return;
    // Set before any reading, so an accessor called while loading is under way returns the list as
    // filled so far instead of starting a second load that would add the records again.
    _loaded = true;
    const auto start = std::chrono::steady_clock::now();

    for (auto& [stem, json] : engine::Resources::LoadAllJson(ProductFolder)) {
        // Names the file for warnings that use JsonSource::Prefix(), such as those of
        // CheckTemplate, so it has to exist before the first read and last to the end of the pass.
        const engine::JsonSource source(std::string(ProductFolder) + "/" + stem + ".json");
        auto record = std::make_unique<ProductData>();
        ReadProduct(json, *record);
        // ReadProduct leaves the ID empty when the file has none, so it is settled here, before
        // ReadIdList needs it as the owner's name.
        record->ID = IdOf(json, stem, ProductFolder);
        CheckTemplate(record->Prefab, "Prefab");
        CheckTemplate(record->PackPrefab, "PackPrefab");
        // Pushed for every product, even when the list is empty: Link pairs _productMenuIds[i]
        // with _products[i], and one skipped push would shift all later references.
        _productMenuIds.push_back(ReadIdList(json, "AnyRequirementOrderDatas", record->ID));
        // The raw pointer must be taken before the move below, which leaves the local empty. The
        // record itself does not move, so the pointer stays valid as the store grows.
        _products.push_back(record.get());
        _productStore.push_back(std::move(record));
    }
    for (auto& [stem, json] : engine::Resources::LoadAllJson(OrderFolder)) {
        const engine::JsonSource source(std::string(OrderFolder) + "/" + stem + ".json");
        auto record = std::make_unique<CustomerOrderData>();
        ReadOrder(json, *record);
        record->ID = IdOf(json, stem, OrderFolder);
        CheckTemplate(record->ServicePrefab, "ServicePrefab");
        _orderProductIds.push_back(ReadIdList(json, "ProductDatas", record->ID));
        _orders.push_back(record.get());
        _orderStore.push_back(std::move(record));
    }
    for (auto& [stem, json] : engine::Resources::LoadAllJson(FurnitureFolder)) {
        const engine::JsonSource source(std::string(FurnitureFolder) + "/" + stem + ".json");
        auto record = std::make_unique<FurnitureData>();
        ReadFurniture(json, *record);
        record->ID = IdOf(json, stem, FurnitureFolder);
        CheckTemplate(record->Prefab, "Prefab");
        CheckTemplate(record->PackPrefab, "PackPrefab");
        // A single ID rather than a list. The empty string stands for "no requirement" and is
        // still pushed, to keep the indexes in step.
        _furnitureExpandIds.push_back(JsonGet<std::string>(json, "RequirementExpandData", ""));
        _furniture.push_back(record.get());
        _furnitureStore.push_back(std::move(record));
    }
    for (auto& [stem, json] : engine::Resources::LoadAllJson(ExpandFolder)) {
        const engine::JsonSource source(std::string(ExpandFolder) + "/" + stem + ".json");
        auto record = std::make_unique<ExpandData>();
        ReadExpand(json, *record);
        record->ID = IdOf(json, stem, ExpandFolder);
        _expandExpandIds.push_back(JsonGet<std::string>(json, "RequirementExpandData", ""));
        _expands.push_back(record.get());
        _expandStore.push_back(std::move(record));
    }
    Link();

    WarnDuplicates(_products, "product");
    WarnDuplicates(_orders, "menu");
    WarnDuplicates(_furniture, "furniture");
    WarnDuplicates(_expands, "expansion");
    // The time covers linking and the duplicate checks as well as the reading. A steady clock is
    // used so that a change of the system time cannot distort it.
    _loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Resolves the reference IDs by index. An unknown ID is reported and left out, so the linked lists
// hold no null pointers. It must run once only, because a second pass would append the same
// references again.
void RecordDatabase::Link() {
    for (std::size_t i = 0; i < _products.size(); ++i)
        for (const std::string& id : _productMenuIds[i]) {
            if (CustomerOrderData* order = FindById(_orders, id))
                _products[i]->AnyRequirementOrderDatas.push_back(order);
            else
                engine::Log::Warning("Product " + _products[i]->ID + " names an unknown menu " + id);
        }
    // The two directions are independent: a product that names a menu is not thereby added to that
    // menu's ProductDatas.
    for (std::size_t i = 0; i < _orders.size(); ++i)
        for (const std::string& id : _orderProductIds[i]) {
            if (ProductData* product = FindById(_products, id))
                _orders[i]->ProductDatas.push_back(product);
            else
                engine::Log::Warning("Menu " + _orders[i]->ID + " names an unknown product " + id);
        }
    for (std::size_t i = 0; i < _furniture.size(); ++i) {
        const std::string& id = _furnitureExpandIds[i];
        if (id.empty()) continue;
        if (ExpandData* expand = FindById(_expands, id))
            _furniture[i]->RequirementExpandData = expand;
        else
            engine::Log::Warning("Furniture " + _furniture[i]->ID + " names an unknown expansion " + id);
    }
    for (std::size_t i = 0; i < _expands.size(); ++i) {
        const std::string& id = _expandExpandIds[i];
        if (id.empty()) continue;
        ExpandData* expand = FindById(_expands, id);
        // The list entry is never null, so an unknown ID cannot match here and falls through to
        // the last branch.
        if (expand == _expands[i]) {
            engine::Log::Warning("Expansion " + id + " cannot require itself");
        } else if (expand) {
            // Expansions that require each other could never be unlocked: the link closing a loop is
            // dropped.
            bool loops = false;
            // Follows the requirements already linked, starting at the named expansion. Say A
            // requires B, B requires C and C requires A, loaded in that order: the first two links
            // are set, then for C the walk goes A, B, C, finds itself, and C's link is dropped.
            // The walk ends because no earlier link was allowed to close a loop. Which link is
            // lost depends on the load order.
            for (const ExpandData* step = expand; step && !loops; step = step->RequirementExpandData)
                loops = step == _expands[i];
            if (loops)
                engine::Log::Warning("Expansion " + _expands[i]->ID + " requires " + id +
                                     ", which requires " + _expands[i]->ID +
                                     " in turn; that requirement is dropped");
            else
                _expands[i]->RequirementExpandData = expand;
        } else {
            engine::Log::Warning("Expansion " + _expands[i]->ID + " names an unknown expansion " + id);
        }
    }
}

// Hands out a changeable object, so a change made by one caller is seen by the others. It does not
// load the record folders.
GameSettingsData& RecordDatabase::Settings() {
    if (!_settings) {
        // Created before the file is read, so a missing file still leaves an object with defaults
        // to return, and neither the attempt nor its warning is repeated.
        _settings = std::make_unique<GameSettingsData>();
        const engine::JsonSource source(std::string(GameSettingsData::ResourcePath) + ".json");
        if (auto json = engine::Resources::LoadJson(GameSettingsData::ResourcePath))
            ReadSettings(*json, *_settings);
        else
            engine::Log::Warning(std::string(GameSettingsData::ResourcePath) +
                                 " is missing; the defaults are used");
    }
    return *_settings;
}

// Follows the same load-once pattern as Settings, but callers get a read-only view. A missing file
// leaves the list as a new NotificationsData has it.
const NotificationsData& RecordDatabase::Notifications() {
    if (!_notifications) {
        _notifications = std::make_unique<NotificationsData>();
        const engine::JsonSource source(std::string(NotificationsData::ResourcePath) + ".json");
        if (auto json = engine::Resources::LoadJson(NotificationsData::ResourcePath))
            ReadNotifications(*json, *_notifications);
        else
            engine::Log::Warning(std::string(NotificationsData::ResourcePath) + " is missing; no reminders");
    }
    return *_notifications;
}

// Goes through the running engine's database, so the reference must not be kept beyond that
// engine.
GameSettingsData& GameSettingsData::Instance() {
    return RecordDatabase::Current().Settings();
}

const NotificationsData& NotificationsData::Instance() {
    return RecordDatabase::Current().Notifications();
}

}  // namespace game
