/*
 * Builds the wall sign of each menu and the panel where its prices are set, and reports both to
 * automation dumps. BuildMenuBanners pairs the database's menus with numbered points in the level,
 * and BuildBanner hangs a banner and a "coming soon" plate at each. BuildMenuPricing adds a second
 * camera for the game manager and the price panel, which it links to the UIManager, where
 * PricePanelDump looks for it. Signs and panel share pictures through the texture library:
 * MenuPicture paints under the menu's texture name and PictureSprite only looks that name up, so
 * the painting has to come first.
 */
#include "game/content/BannerContent.h"

#include <algorithm>
#include <string>

#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/content/GameScene.h"
#include "game/content/LevelDressingSigns.h"
#include "game/content/ScreensKit.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/core/ProductData.h"
#include "game/core/RecordDatabase.h"
#include "game/furniture/CustomerOrderReleatedObject.h"
#include "game/progression/CustomerOrderMenuBanner.h"
#include "game/progression/CustomerOrderPriceSetUIElement.h"
#include "game/progression/CustomerOrderPriceSetUIManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanel.h"
#include "game/ui/UiTheme.h"
#include "game/ui/VirtualCamera.h"

namespace game {
namespace {

using engine::Color;
using engine::Json;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Text;
using engine::ui::TextAnchor;
using Palette = UiTheme::Palette;
using Type = UiTheme::Type;

// The level's points must carry exactly this name and a number counted from 1, since
// BuildMenuBanners finds them by comparing whole names.
constexpr const char* kPointPrefix = "Menu Banner Point ";
constexpr const char* kPanelName = "Menu Price Panel";
// The sign: a picture over a price strip, in a dark frame.
constexpr Vec2 kPictureSize{1.0f, 0.6f};
constexpr float kStripHeight = 0.2f;
// The close-up camera stands this far in front of the sign's centre.
constexpr float kCameraDistance = 1.5f;
// The factor's range on the sliders: from half to twice the base price.
constexpr float kMinFactor = 0.5f;
constexpr float kMaxFactor = 2.0f;

const Color kBannerColours[] = {Color::Hex(0xC8372D), Color::Hex(0x2D6DB5), Color::Hex(0xE0A526),
                                Color::Hex(0x2F5D50), Color::Hex(0x5F8F3A), Color::Hex(0x7A3B2E),
                                Color::Hex(0x8C6CF0)};

std::string Upper(std::string text) {
    // toupper is undefined for negative values, which a plain char can hold, hence the cast
    // through unsigned char. Letters are changed byte by byte.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The menu's picture: its name over its products, in the menu's own colours.
engine::TextureHandle MenuPicture(const CustomerOrderData& menu, std::size_t index) {
    if (menu.MenuBannerTexture.empty()) return 0;
    // A texture already stored under this name is used as it is, so building the level again does
    // not paint it twice. It also means that a changed product list does not alter a picture
    // painted before.
    if (engine::TextureHandle existing = engine::TextureLibrary::Find(menu.MenuBannerTexture))
        return existing;
    // This line break and the one before each product leave an empty line between the menu's name
    // and its products.
    std::string text = Upper(menu.UnlockDisplayName) + "\n";
    for (const ProductData* product : menu.ProductDatas)
        if (product) text += "\n" + product->DisplayName;
    // The colours repeat after seven signs: index 7 gives 7 % 7 = 0, the first colour again.
    const Color background = kBannerColours[index % std::size(kBannerColours)];
    // The painter holds its own copies of the text and colour, so it does not depend on this
    // function's locals or on the menu record.
    return engine::TextureLibrary::AddPainted(
        [text, background] {
            return SignTexture(text, Color::Hex(0xFFF6E0), background, 400, 240, Color::Hex(0xFFE7A0));
        },
        menu.MenuBannerTexture);
}

// Finds the picture by name and does not paint it. The native size repeats the 400 by 240 of
// MenuPicture, the same 5:3 shape as the sign's picture, so the two must change together.
engine::ui::Sprite PictureSprite(const CustomerOrderData& menu) {
    engine::ui::Sprite sprite;
    sprite.name = menu.MenuBannerTexture;
    sprite.texture = engine::TextureLibrary::Find(menu.MenuBannerTexture);
    sprite.nativeSize = {400, 240};
    return sprite;
}

// The size is applied as the object's scale on the shared box mesh. Anything parented to a slab
// would be stretched with it, which is why the banner's parts hang side by side under the banner
// object instead.
SceneObject& Slab(SceneObject& parent, const std::string& name, Vec3 at, Vec3 size,
                  engine::Material material) {
    SceneObject& o = engine::Engine::Current().CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    o.GetTransform().SetLocalScale(size);
    o.AddComponent<engine::MeshRenderer>(engine::SharedMesh(engine::Primitive::Box), std::move(material));
    return o;
}

void BuildBanner(SceneObject& levelRoot, SceneObject& point, CustomerOrderData& menu, std::size_t index) {
    engine::Engine& engine = engine::Engine::Current();
    // The handle is not needed here; the call makes sure that the texture exists under the menu's
    // name before anything looks it up.
    MenuPicture(menu, index);
    // The sign is a child of the level root and only copies the point's world position and
    // rotation, so moving the point afterwards does not move the sign.
    SceneObject& group = engine.CreateObject("Menu Banner " + std::to_string(index + 1), &levelRoot);
    group.GetTransform().SetPosition(point.GetTransform().Position());
    // The point faces the room; a sign's readable face is its -Z side.
    group.GetTransform().SetRotation(point.GetTransform().Rotation() * engine::math::Euler(0, 180, 0));

    // Shown while the menu is unlocked; a plate says what is coming while it is locked.
    SceneObject& bannerObject = engine.CreateObject(menu.UnlockDisplayName + " Banner", &group);
    // The banner dresses itself on its first frame before the link may hide it.
    CustomerOrderMenuBanner& banner = bannerObject.AddComponent<CustomerOrderMenuBanner>();
    bannerObject.AddComponent<CustomerOrderReleatedObject>().orderData = &menu;
    banner.orderData = &menu;
    banner.displayName = menu.UnlockDisplayName;
    // The picture's 0.6 and the strip's 0.2 make 0.8. The frame, collider and plate add 0.06 to
    // both sides, a border of 0.03 all round.
    const float height = kPictureSize.y + kStripHeight;
    auto& collider = bannerObject.AddComponent<engine::BoxCollider>();
    collider.size = {kPictureSize.x + 0.06f, height + 0.06f, 0.08f};
    collider.navigation = engine::NavigationRole::Ignored;
    auto& outline = bannerObject.AddComponent<engine::Outline>();
    outline.color = Color::Hex(0xFFC23D);
    outline.width = 0.02f;
    banner.outline = &outline;

    engine::Material frame = engine::Material::Colored(Color::Hex(0x2A2623), "Menu Banner Frame");
    // Smaller z is nearer to the viewer. The frame's front lies at 0.01 - 0.015 = -0.005, the
    // picture's at -0.015 and the price strip at -0.02, so no two faces share a plane and flicker.
    Slab(bannerObject, "Frame", {0, 0, 0.01f}, {kPictureSize.x + 0.06f, height + 0.06f, 0.03f}, frame);
    engine::Material picture;
    picture.name = "Menu Banner Picture";
    picture.unlit = true;
    // Raised by half the strip's height, the picture covers -0.2 to 0.4 and leaves -0.4 to -0.2
    // for the strip, whose centre is at -0.3.
    SceneObject& face = Slab(bannerObject, "Picture", {0, kStripHeight * 0.5f, -0.01f},
                             {kPictureSize.x, kPictureSize.y, 0.01f}, picture);
    // The picture's material has no texture yet; the banner gets the renderer because it dresses
    // itself later.
    banner.renderer = face.Get<engine::MeshRenderer>();

    // The total, on a strip under the picture.
    SceneObject& strip = engine.CreateObject("Price Canvas", &bannerObject);
    strip.GetTransform().SetLocalPosition({0, -kPictureSize.y * 0.5f, -0.02f});
    // A thousand canvas units make one unit of the world, so the strip is 1000 by 200 units and
    // text of size 150 fits its height.
    strip.GetTransform().SetLocalScale(Vec3(0.001f));
    strip.AddComponent<engine::ui::RectTransform>().SetSizeDelta(
        {kPictureSize.x * 1000, kStripHeight * 1000});
    strip.AddComponent<engine::ui::Canvas>().renderMode = engine::ui::RenderMode::WorldSpace;
    engine::ui::Image& plate = strip.AddComponent<engine::ui::Image>();
    plate.color = Color::Hex(0x1E1A18);
    Text& price = kit::Label(strip, "Price Text", "", 150, Palette::Accent, TextAnchor::MiddleCenter, true);
    price.Owner().Get<engine::ui::RectTransform>()->Stretch({0, 0, 0, 0});
    banner.priceText = &price;

    SceneObject& camera = engine.CreateObject("Camera Point", &bannerObject);
    // The view starts 0.35 below the centre and is tilted by 12 degrees to make up for it: over a
    // distance of 1.5 that is a rise of about 0.32, so it aims close to the middle of the sign.
    camera.GetTransform().SetLocalPosition({0, -0.35f, -kCameraDistance});
    camera.GetTransform().SetLocalRotation(engine::math::Euler(-12, 0, 0));
    banner.cameraPoint = &camera;

    SceneObject& lockedObject = engine.CreateObject(menu.UnlockDisplayName + " Coming Soon", &group);
    auto& locked = lockedObject.AddComponent<CustomerOrderReleatedObject>();
    locked.orderData = &menu;
    // The same menu drives this link in reverse, so the plate and the banner take turns at the
    // same spot when the menu is unlocked.
    locked.isReverse = true;
    const std::string lockedName = "Coming Soon " + menu.ID;
    engine::Material soon;
    soon.name = lockedName;
    soon.texture = engine::TextureLibrary::AddPainted(
        [text = Upper(menu.UnlockDisplayName) + "\n\nCOMING SOON"] {
            // Painted 400 by 320 and not 240 high, because the plate also covers the place of the
            // price strip: 1.0 by 0.8 instead of 1.0 by 0.6.
            return SignTexture(text, Color::Hex(0xB9B2A6), Color::Hex(0x2A2623), 400, 320,
                               Color::Hex(0x6E6878));
        },
        lockedName);
    Slab(lockedObject, "Plate", {0, 0, 0.01f}, {kPictureSize.x + 0.06f, height + 0.06f, 0.03f}, soon);
}

// The list is empty when there is no level. A banner without a menu or price text is still listed,
// with an empty value under that key.
Json BannersDump() {
    Json list = Json::array();
    LevelController* level = engine::FindFirst<LevelController>();
    if (!level) return list;
    for (const auto& ref : level->MenuBanners()) {
        const CustomerOrderMenuBanner* banner = ref.Get();
        if (!banner) continue;
        Json entry;
        entry["name"] = banner->Name();
        entry["menu"] = banner->orderData ? Json(banner->orderData->ID) : Json();
        entry["total"] = banner->priceText ? Json(banner->priceText->GetText()) : Json();
        entry["shown"] = banner->Owner().IsActive();
        entry["inUse"] = banner->CurrentCharacter() != nullptr;
        list.push_back(entry);
    }
    return list;
}

// An empty result means that there is no price panel at all; a closed panel is still reported,
// with open set to false.
Json PricePanelDump() {
    UIManager* ui = UIManager::ExistingInstance();
    const CustomerOrderPriceSetUIManager* panel = ui ? ui->CustomerOrderPriceSetUIManager.Get() : nullptr;
    if (!panel) return Json();
    Json out;
    out["open"] = panel->Owner().IsActive();
    out["menu"] = panel->OrderData() ? Json(panel->OrderData()->ID) : Json();
    out["saveInteractable"] = panel->saveButton ? panel->saveButton->IsInteractable() : false;
    Json rows = Json::array();
    for (const auto& ref : panel->productUIElements) {
        const CustomerOrderPriceSetUIElement* row = ref.Get();
        // The row's own flag is asked, not whether it is visible on screen, so rows in use are
        // listed even while the panel around them is closed. Spare rows are left out.
        if (!row || !row->Owner().IsActiveSelf() || !row->Product()) continue;
        Json entry;
        entry["product"] = row->Product()->ID;
        // The product's factor and the slider's position are reported separately, so a difference
        // between the stored and the shown value can be seen.
        entry["factor"] = row->Product()->SellPriceMultiplier;
        entry["slider"] = row->slider ? Json(row->slider->Value()) : Json();
        entry["price"] = row->priceInputField ? Json(row->priceInputField->GetText()) : Json();
        rows.push_back(entry);
    }
    out["rows"] = rows;
    return out;
}

// Builds one product row and connects its controls to the row's element. The row has no product
// yet and is left inactive until one is assigned.
CustomerOrderPriceSetUIElement& BuildRow(SceneObject& list, int index,
                                         CustomerOrderPriceSetUIManager& panel) {
    SceneObject& row =
        kit::Box(list, "Price Row " + std::to_string(index + 1), Palette::Card, UiTheme::Radius::Medium)
            .Owner();
    // Rows are 108 high and 120 apart, which leaves gaps of 12; the third row, index 2, sits at
    // -10 - 240 = -250.
    kit::Place(row, {0.5f, 1}, {0, -10.0f - 120.0f * static_cast<float>(index)}, {1080, 108});
    auto& element = row.AddComponent<CustomerOrderPriceSetUIElement>();
    engine::ui::Image& icon = kit::Box(row, "Icon", Color::White(), 0);
    kit::Place(icon.Owner(), {0, 0.5f}, {20, 0}, {76, 76});
    icon.preserveAspect = true;
    element.iconImage = &icon;
    Text& name = kit::Label(row, "Name", "", Type::Label, Palette::Ink, TextAnchor::MiddleLeft, true);
    kit::Place(name.Owner(), {0, 0.5f}, {112, 0}, {300, 80});
    element.nameText = &name;

    // The slider's value is the price factor itself and not an amount in dollars. Its callback
    // keeps a plain reference to the element, which sits on the row that is the slider's parent.
    engine::ui::Slider& slider =
        kit::MakeSlider(row, "Price Slider " + std::to_string(index + 1), kMinFactor, kMaxFactor,
                        [&element](float) { element.OnSlideValueChanged(); });
    kit::Place(slider.Owner(), {0, 0.5f}, {420, 0}, {380, 56});
    element.slider = &slider;

    engine::ui::Image& box =
        kit::Box(row, "Price Input " + std::to_string(index + 1), Palette::Paper, UiTheme::Radius::Small);
    // Measured from the right edge, the box covers 840 to 1060 of the row's 1080, clear of the
    // slider, which ends at 420 + 380 = 800.
    kit::Place(box.Owner(), {1, 0.5f}, {-20, 0}, {220, 76});
    engine::ui::InputField& field = box.Owner().AddComponent<engine::ui::InputField>();
    field.targetGraphic = &box;
    field.characterLimit = 16;
    Text& value =
        kit::Label(box.Owner(), "Price Text", "", Type::Label, Palette::Ink, TextAnchor::MiddleCenter, true);
    value.Owner().Get<engine::ui::RectTransform>()->Stretch({10, 10, 0, 0});
    value.wrap = false;
    field.textComponent = &value;
    // The reference is looked up when the edit ends, so an event that arrives after the element is
    // gone does nothing.
    field.OnEndEdit.Subscribe(
        [ref = engine::Ref<CustomerOrderPriceSetUIElement>(element)](const std::string&) {
            if (CustomerOrderPriceSetUIElement* live = ref.Get()) live->OnInputFieldEditEnd();
        });
    element.priceInputField = &field;
    (void)panel;
    row.SetActive(false);
    return element;
}

}  // namespace

void RegisterBannerContent(engine::Engine& engine) {
    // Without the automation service nothing is registered. The callbacks capture nothing and
    // search for the level and panel on each dump, so registering before either exists is fine.
    if (auto* automation = engine.Service<engine::Automation>()) {
        automation->AddDumpSection("banners", [] { return BannersDump(); });
        automation->AddDumpSection("pricePanel", [] { return PricePanelDump(); });
    }
}

void BuildMenuBanners(SceneObject& levelRoot) {
    const auto& menus = RecordDatabase::Current().CustomerOrderDatas();
    // Counts the signs hung, not the menus seen, and so chooses both point and colour. Null menus
    // use up no point: with a gap between two menus, they still take points 1 and 2. If a point is
    // missing the count stays, so each later menu looks for that same name and is warned about
    // too.
    std::size_t placed = 0;
    for (std::size_t i = 0; i < menus.size(); ++i) {
        CustomerOrderData* menu = menus[i];
        if (!menu) continue;
        SceneObject* point = nullptr;
        const std::string name = kPointPrefix + std::to_string(placed + 1);
        levelRoot.ForEachInHierarchy([&](SceneObject& o) {
            // The first object with this name wins; later ones are ignored.
            if (!point && o.Name() == name) point = &o;
        });
        if (!point) {
            engine::Log::Warning("The level has no \"" + name + "\": the menu " + menu->ID + " has no banner",
                                 levelRoot.Name());
            continue;
        }
        BuildBanner(levelRoot, *point, *menu, placed);
        ++placed;
    }
}

void BuildMenuPricing(engine::Scene& scene) {
    engine::Engine& engine = engine::Engine::Current();
    if (SceneObject* managerObject = scene.FindByPath(kGameManagerObjectName))
        if (GameManager* manager = managerObject->Get<GameManager>()) {
            SceneObject& cameraObject = engine.CreateObject("Additional Virtual Camera", managerObject);
            VirtualCamera& camera = cameraObject.AddComponent<VirtualCamera>();
            camera.priority = 60;
            camera.fieldOfView = 50.0f;
            // The camera starts inactive so that it does not take over the view before it is
            // wanted.
            cameraObject.SetActive(false);
            manager->additionalVirtualCamera = &camera;
        }
    SceneObject* canvas = scene.FindByPath("Main Canvas");
    UIManager* ui = engine.FindFirst<UIManager>(true);
    // The panel needs the canvas as its parent and the UIManager to be found by others. The camera
    // above does not depend on them and has already been made.
    if (!canvas || !ui) {
        engine::Log::Warning("No main canvas for the price panel");
        return;
    }
    SceneObject& root = kit::Panel(*canvas, kPanelName, UIPanel::Kind::Panel, false, true);
    CustomerOrderPriceSetUIManager& panel = root.AddComponent<CustomerOrderPriceSetUIManager>();
    ui->CustomerOrderPriceSetUIManager = &panel;
    panel.pictureOf = [](const CustomerOrderData& menu) { return PictureSprite(menu); };
    // Any type other than burgers and fries gets the drink icon, including types added later.
    panel.iconOf = [](const ProductData& product) {
        return product.Type == ProductTypes::Burgers ? kit::BurgerSprite()
               : product.Type == ProductTypes::Fries
                   ? kit::FriesSprite()
                   : kit::SolidSprite("Drink Icon", Color::Hex(0x3C9BEA), true);
    };

    engine::ui::Image& dim = kit::Dim(root);
    panel.backgroundCanvasGroup = &dim.Owner().AddComponent<engine::ui::CanvasGroup>();

    // One set of rows serves all menus, so there must be enough for the longest one, and at least
    // three. They are counted once, here; a menu that gains products later gets no further rows.
    std::size_t rows = 3;
    for (const CustomerOrderData* menu : RecordDatabase::Current().CustomerOrderDatas())
        if (menu) rows = std::max(rows, menu->ProductDatas.size());
    // Three rows give a card of 470 + 360 = 830, and five give 1070. The fixed part holds the
    // heading, the buttons and some spare room.
    const float height = 470.0f + 120.0f * static_cast<float>(rows);
    SceneObject& card = kit::Card(root, "Price Card", {1160, height}, Palette::Paper);
    // The card pops in by its own scale, so the panel around it is what shrinks to a small screen.
    root.AddComponent<engine::ui::ScaleToFit>().room = Vec2(1160, height) + Vec2(48, 48);
    panel.groupRectTransform = card.Get<engine::ui::RectTransform>();
    Text& title = kit::Label(card, "Price Title", "Set your prices", Type::Title, Palette::Ink,
                             TextAnchor::MiddleLeft, true);
    kit::Place(title.Owner(), {0, 1}, {40, -30}, {700, 80});
    engine::ui::Image& picture = kit::Box(card, "Menu Picture", Color::White(), 0);
    kit::Place(picture.Owner(), {1, 1}, {-40, -30}, {300, 180});
    picture.preserveAspect = true;
    panel.rawImage = &picture;
    Text& hint =
        kit::Label(card, "Price Hint", "Drag a slider or type a price: customers pay it from now on.",
                   Type::Body, Palette::InkSoft, TextAnchor::MiddleLeft);
    kit::Place(hint.Owner(), {0, 1}, {40, -120}, {760, 80});

    SceneObject& list = kit::Node(card, "Price Rows");
    // The side margins leave 1160 - 80 = 1080, exactly a row's width. The top 230 clears the
    // picture, which ends at 210, and the bottom 150 clears the buttons, which reach 136.
    list.Get<engine::ui::RectTransform>()->Stretch({40, 40, 230, 150});
    for (std::size_t i = 0; i < rows; ++i)
        panel.productUIElements.emplace_back(&BuildRow(list, static_cast<int>(i), panel));

    engine::ui::Button& cancel =
        kit::MakeButton(card, "Price Cancel Button", "Cancel", kit::ButtonStyle::Secondary,
                        kit::CallOn(panel, &CustomerOrderPriceSetUIManager::OnClickCancel));
    // Both buttons are 340 wide and stand 200 to either side of the middle, so 60 stays free
    // between them.
    kit::Place(cancel.Owner(), {0.5f, 0}, {-200, 40}, {340, 96});
    cancel.Owner().AddComponent<UIStepBackButton>();
    engine::ui::Button& save =
        kit::MakeButton(card, "Price Save Button", "Save", kit::ButtonStyle::Primary,
                        kit::CallOn(panel, &CustomerOrderPriceSetUIManager::OnClickSave));
    kit::Place(save.Owner(), {0.5f, 0}, {200, 40}, {340, 96});
    panel.saveButton = &save;
    SceneObject& energyHolder = kit::Node(save.Owner(), "Energy Price");
    // The holder is a child of the save button, so it moves and hides with it, and it sticks out
    // past the button's top right corner.
    kit::Place(energyHolder, {1, 1}, {10, 30}, {120, 50});
    // The label takes the amount as it is now; changing energyAmountToSave later does not update
    // the text by itself.
    panel.energyAmountText =
        &kit::Label(energyHolder, "Energy Amount Text", std::to_string(panel.energyAmountToSave),
                    Type::Caption, Color::White(), TextAnchor::MiddleCenter, true);
}

}  // namespace game
