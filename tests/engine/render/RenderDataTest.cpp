/*
 * Exercises the data a frame is drawn from: camera projection, lighting, the enabled renderers,
 * outlines, icons and textures. Most tests create scene objects on the fixture's engine, switch
 * objects or components on and off, and expect the static lookups to have changed by the very next
 * line. Those lookups are shared by the whole process, so the checks for null at the start need
 * every earlier camera, light and settings component to be gone. The template test at the end
 * builds an engine of its own.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/IconService.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vec3;

class RenderDataTest : public testing_support::EngineTest {};

TEST_F(RenderDataTest, TheCameraSeesTheLeftHandedWorldTheRightWayRound) {
    engine::SceneObject& object = E().CreateObject("Camera");
    engine::Camera& camera = object.AddComponent<engine::Camera>();
    const int w = 800, h = 600;
    // A point on the view axis lands in the middle of the picture, 800 / 2 by 600 / 2. The z that
    // comes back is the distance ahead in world units, not a depth squeezed into 0 to 1.
    const Vec3 ahead = camera.WorldToScreenPoint({0, 0, 5}, w, h);
    EXPECT_NEAR(ahead.x, 400, 1e-2);
    EXPECT_NEAR(ahead.y, 300, 1e-2);
    EXPECT_NEAR(ahead.z, 5, 1e-4);
    EXPECT_GT(camera.WorldToScreenPoint({1, 0, 5}, w, h).x, 400) << "+X is to the right";
    // Screen y grows upwards here, so a higher point has a larger y, unlike in window coordinates
    // that start at the top left.
    EXPECT_GT(camera.WorldToScreenPoint({0, 1, 5}, w, h).y, 300) << "+Y is up";

    // Turned by yaw 90 the camera looks along +X.
    object.GetTransform().SetRotation(engine::math::Euler(0, 90, 0));
    EXPECT_NEAR(camera.WorldToScreenPoint({5, 0, 0}, w, h).x, 400, 1e-2);
    Vec3 origin, direction;
    camera.ScreenPointToRay({400, 300}, w, h, origin, direction);
    EXPECT_NEAR(direction.x, 1.0f, 1e-4f);
    // The z of 4 is the distance ahead of the camera. The point is off centre on both axes so that
    // the trip there and back shows a flip in one direction only: 150 would return as 450.
    const Vec3 back = camera.ScreenToWorldPoint({600, 150, 4}, w, h);
    const Vec3 again = camera.WorldToScreenPoint(back, w, h);
    EXPECT_NEAR(again.x, 600, 1e-2);
    EXPECT_NEAR(again.y, 150, 1e-2);
}

TEST_F(RenderDataTest, SkyAndAmbientFollowTheSun) {
    engine::SceneObject& sun = E().CreateObject("Sun");
    engine::Light& light = sun.AddComponent<engine::Light>();
    engine::RenderSettings& settings = sun.AddComponent<engine::RenderSettings>();
    light.intensity = 1.0f;
    // Only the intensity changes between the two calls. The sky must equal the set colours
    // exactly, so at 1.0 nothing of the night colour may be mixed in, and at 0.1 nothing of the
    // day colour.
    const auto day = engine::ComputeLighting(&light, &settings);
    EXPECT_EQ(day.sky, settings.skyColorDay);
    light.intensity = 0.1f;
    const auto night = engine::ComputeLighting(&light, &settings);
    EXPECT_EQ(night.sky, settings.skyColorNight);
    EXPECT_LT(night.ambient.r, day.ambient.r);
    EXPECT_GT(night.ambient.r, 0.0f) << "interiors stay readable at night";
    // Both arguments may be null, as in a scene without a sun or settings; the sun then counts as
    // full strength.
    const auto none = engine::ComputeLighting(nullptr, nullptr);
    EXPECT_FLOAT_EQ(none.sunIntensity, 1.0f);
}

// The frame asks for the main camera, the sun and the settings every frame: they follow enabling,
// deactivation and destruction at once.
TEST_F(RenderDataTest, MainCameraSunAndSettingsFollowWhatIsEnabled) {
    EXPECT_EQ(engine::Camera::Main(), nullptr);
    engine::SceneObject& a = E().CreateObject("A");
    engine::Camera& side = a.AddComponent<engine::Camera>();
    // A camera is marked main unless told otherwise, which is why the second camera below wins
    // without setting the flag.
    side.isMain = false;
    EXPECT_EQ(engine::Camera::Main(), &side) << "the only one enabled";
    engine::SceneObject& b = E().CreateObject("B");
    engine::Camera& main = b.AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(), &main) << "the one marked main wins";
    // Switching off the object is enough to take its camera out of the choice, though the
    // component itself stays enabled.
    b.SetActive(false);
    EXPECT_EQ(engine::Camera::Main(), &side);
    b.SetActive(true);
    // With the side camera disabled, destroying the other object below leaves no candidate, so the
    // lookup must return null and not a stale pointer.
    side.SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(), &main);
    E().DestroyNow(&b);
    EXPECT_EQ(engine::Camera::Main(), nullptr);

    EXPECT_EQ(engine::Light::Main(), nullptr);
    EXPECT_EQ(engine::RenderSettings::Current(), nullptr);
    engine::SceneObject& first = E().CreateObject("First Sun");
    engine::Light& light = first.AddComponent<engine::Light>();
    engine::RenderSettings& settings = first.AddComponent<engine::RenderSettings>();
    engine::SceneObject& second = E().CreateObject("Second Sun");
    engine::Light& spare = second.AddComponent<engine::Light>();
    engine::RenderSettings& spareSettings = second.AddComponent<engine::RenderSettings>();
    EXPECT_EQ(engine::Light::Main(), &light);
    EXPECT_EQ(engine::RenderSettings::Current(), &settings);
    // Coming back puts a component at the end of the line. The order goes from light, spare to
    // spare alone, then to spare, light, so the spare keeps its place after the first sun returns.
    // The settings follow the same rule.
    first.SetActive(false);
    EXPECT_EQ(engine::Light::Main(), &spare);
    EXPECT_EQ(engine::RenderSettings::Current(), &spareSettings);
    first.SetActive(true);
    EXPECT_EQ(engine::Light::Main(), &spare) << "in the order they were enabled";
    E().DestroyNow(&second);
    EXPECT_EQ(engine::Light::Main(), &light);
    EXPECT_EQ(engine::RenderSettings::Current(), &settings);
}

TEST_F(RenderDataTest, RenderersAreListedWhileEnabledOnActiveObjects) {
    // Counts are taken relative to this size, so the test does not depend on the list being empty
    // at the start.
    const std::size_t before = engine::MeshRenderer::Active().size();
    engine::SceneObject& object = E().CreateObject("Box");
    engine::MeshRenderer& renderer = object.AddComponent<engine::MeshRenderer>(
        engine::SharedMesh(engine::Primitive::Box), engine::Material{});
    EXPECT_EQ(engine::MeshRenderer::Active().size(), before + 1);
    object.SetActive(false);
    EXPECT_EQ(engine::MeshRenderer::Active().size(), before);
    object.SetActive(true);
    // The object is active again, so this shows that the component's own switch matters too: a
    // renderer is listed only while both are on.
    renderer.SetEnabled(false);
    EXPECT_EQ(engine::MeshRenderer::Active().size(), before);
    renderer.SetEnabled(true);
    object.GetTransform().SetPosition({5, 0, 0});
    EXPECT_NEAR(renderer.WorldBounds().Center().x, 5.0f, 1e-5f);
    object.GetTransform().SetLocalScale({2, 2, 2});
    // The box mesh is one unit wide, so a scale of 2 gives a width of 2. The bounds have to be
    // worked out from the current transform, as nothing tells the renderer to refresh them.
    EXPECT_NEAR(renderer.WorldBounds().Size().x, 2.0f, 1e-5f) << "bounds follow the transform";
    E().DestroyNow(&object);
    EXPECT_EQ(engine::MeshRenderer::Active().size(), before);
}

TEST_F(RenderDataTest, AnOutlineMarksEveryMeshBelowItWhileEnabled) {
    engine::SceneObject& root = E().CreateObject("Shelf");
    engine::Outline& outline = root.AddComponent<engine::Outline>();
    engine::SceneObject& part = E().CreateObject("Board", &root);
    engine::MeshRenderer& renderer = part.AddComponent<engine::MeshRenderer>();
    EXPECT_FALSE(outline.IsEnabled()) << "outlines start off";
    EXPECT_FALSE(renderer.outline);
    // The board was created after the outline was added, so a list of meshes gathered at that
    // earlier moment would miss it.
    outline.SetEnabled(true);
    EXPECT_TRUE(renderer.outline);
    outline.SetEnabled(false);
    EXPECT_FALSE(renderer.outline);
}

TEST_F(RenderDataTest, IconsAreNoneUntilARendererDrawsThem) {
    engine::IconService& icons = E().AddService(std::make_unique<engine::IconService>());
    // A request only queues the key. The handle stays 0, meaning no icon yet, until Fulfil
    // supplies a texture.
    icons.RequestIcon("Burger", [](engine::SceneObject&) {});
    EXPECT_TRUE(icons.IsPending("Burger"));
    EXPECT_EQ(icons.Icon("Burger"), 0u);
    std::string ready;
    // The subscription has to be in place before Fulfil, which raises the event with the key.
    icons.OnIconReady.Subscribe([&](const std::string& key) { ready = key; });
    const auto pending = icons.TakePending();
    ASSERT_EQ(pending.size(), 1u);
    engine::TextureData picture;
    picture.width = picture.height = 2;
    // 2 by 2 pixels at four bytes each make 16 bytes.
    picture.pixels.assign(16, 255);
    const engine::TextureHandle texture = engine::TextureLibrary::Add(picture);
    icons.Fulfil("Burger", texture);
    EXPECT_EQ(icons.Icon("Burger"), texture);
    EXPECT_EQ(ready, "Burger");
}

TEST(Textures, ProceduralPicturesHaveTheirSizeAndColours) {
    const auto checker = engine::textures::Checker(engine::Color::White(), engine::Color::Black(), 2, 64);
    ASSERT_EQ(checker.width, 64);
    ASSERT_EQ(checker.pixels.size(), 64u * 64u * 4u);
    EXPECT_GT(checker.GetPixel(10, 10).r, 0.9f);
    EXPECT_LT(checker.GetPixel(40, 10).r, 0.1f);
    const engine::TextureHandle handle = engine::TextureLibrary::Add(checker, "checker-test");
    EXPECT_EQ(engine::TextureLibrary::Find("checker-test"), handle);
    // Replacing a picture keeps its handle and raises the version, so whoever holds the handle can
    // tell that the pixels changed.
    const unsigned version = engine::TextureLibrary::Version(handle);
    engine::TextureLibrary::Replace(handle,
                                    engine::textures::Stripes(engine::Color::Red(), engine::Color::Black()));
    EXPECT_GT(engine::TextureLibrary::Version(handle), version);
}

}  // namespace

namespace {

TEST(TemplatesExtend, LooksAreAddedAfterTheTemplatesOwnBuild) {
    engine::Engine engine;
    std::vector<std::string> order;
    // Registering and extending only store the callbacks. They run on Instantiate, so each step
    // appears once in the recorded order.
    engine.GetTemplates().Register("Crate", [&](engine::SceneObject& root) {
        order.push_back("build");
        engine.CreateObject("Lid", &root);
    });
    // Extend reports whether the name was known. It adds to an existing build and does not create
    // a template, as the call for "Nothing" shows.
    EXPECT_TRUE(engine.GetTemplates().Extend("Crate", [&](engine::SceneObject& root) {
        order.push_back("looks");
        // The callback can look up children made by the build, which works only if the build has
        // finished by then.
        EXPECT_NE(root.FindChild("Lid"), nullptr) << "the original build ran first";
    }));
    EXPECT_FALSE(engine.GetTemplates().Extend("Nothing", [](engine::SceneObject&) {}));
    engine::LogCapture log;
    ASSERT_NE(engine.Instantiate("Crate"), nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"build", "looks"}));
    EXPECT_FALSE(log.Contains("registered twice"));
}

}  // namespace
