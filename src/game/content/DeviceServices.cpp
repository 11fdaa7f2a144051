/*
 * Sets up the services for sound, haptics, notifications, store review and the debug console, and
 * builds the scene's sound objects. Registration works on the engine, while sound building works
 * on a scene; both the scene's sources and the audio manager share the one process-wide mixer. The
 * dump functions report the state of these services as JSON: they hold no state of their own and
 * look each service up when called, so a missing one yields empty or default values, or absent
 * keys, rather than a failure.
 */
#include "game/content/DeviceServices.h"

#include <chrono>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "engine/resources/Json.h"
#include "engine/services/DebugConsole.h"
#include "engine/services/DesktopNotifier.h"
#include "engine/services/Haptics.h"
#include "engine/services/Notifications.h"
#include "engine/services/StoreReview.h"
#include "game/content/GameBoot.h"
#include "game/content/GameScene.h"
#include "game/core/DataManager.h"
#include "game/core/SettingsKeys.h"
#include "game/services/DebugPanelInitializer.h"
#include "game/services/ReviewManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/AudioSourceController.h"

namespace game {
namespace {

constexpr std::size_t kDumpLength = 20;

// Authored volumes of the looping scene sounds: under the effects, never over them.
constexpr float kMusicVolume = 0.35f;
// Close to the music's 0.35, but routed to the effects group, so the sound effects volume governs
// it.
constexpr float kKitchenAmbienceVolume = 0.3f;

// Reports the sound settings, mixer values, looping voices and latest one-shots. Without an audio
// service the output is "none" and both lists are empty arrays, so a reader finds the same keys
// either way.
engine::Json AudioDump() {
    engine::Json json = engine::Json::object();
    json["sound"] = DataManager::Sound();
    json["music"] = DataManager::Music();
    json["musicOn"] = SettingsKeys::MusicOn();
    engine::Json mixer = engine::Json::object();
    if (auto m = MasterMixer())
        for (const auto& name : m->ExposedParameters()) {
            float value = 0;
            // A parameter whose value can't be read is left out, not reported as 0.
            if (m->GetFloat(name, value)) mixer[name] = value;
        }
    json["mixer"] = mixer;
    engine::AudioService* audio = engine::AudioService::Find();
    json["output"] = audio ? audio->BackendName() : "none";
    engine::Json playing = engine::Json::array();
    engine::Json oneShots = engine::Json::array();
    if (audio) {
        for (const auto& voice : audio->Voices()) {
            // Voices that don't loop are skipped here; one-shots are reported from the history
            // below, which can also show those that have finished.
            if (!voice.loop) continue;
            engine::Json v;
            v["clip"] = voice.clip;
            v["source"] = voice.source;
            v["gain"] = voice.gain;
            playing.push_back(v);
        }
        // One-shots are filtered out before the list is cut, so other records in the history don't
        // use up the 20 places.
        std::vector<const engine::AudioPlayRecord*> shots;
        for (const auto& record : audio->History())
            if (record.oneShot) shots.push_back(&record);
        // Keeps the newest entries, oldest first: 25 shots start at index 5 and give 5 to 24,
        // while 12 start at 0. The comparison comes first because the sizes are unsigned, and 12 -
        // 20 would wrap to a huge index.
        const std::size_t first = shots.size() > kDumpLength ? shots.size() - kDumpLength : 0;
        for (std::size_t i = first; i < shots.size(); ++i) {
            engine::Json s;
            s["clip"] = shots[i]->clip;
            s["source"] = shots[i]->source;
            s["volume"] = shots[i]->volume;
            s["frame"] = shots[i]->frame;
            oneShots.push_back(s);
        }
    }
    json["looping"] = playing;
    json["oneShots"] = oneShots;
    return json;
}

engine::Json HapticsDump() {
    engine::Json json = engine::Json::object();
    engine::Haptics* haptics = engine::Haptics::Find();
    json["active"] = haptics && haptics->HapticsActive();
    // The name is given for a connected device; no service, no device and a disconnected one all
    // read as null.
    json["device"] = haptics && haptics->Device() && haptics->Device()->IsConnected()
                         ? engine::Json(haptics->Device()->Name())
                         : engine::Json(nullptr);
    engine::Json presets = engine::Json::array();
    if (haptics)
        for (const auto& record : haptics->History()) {
            engine::Json p;
            p["preset"] = engine::HapticPresetName(record.preset);
            p["frame"] = record.frame;
            p["onDevice"] = record.onDevice;
            presets.push_back(p);
        }
    json["presets"] = presets;
    return json;
}

// Shared by the pending and shown lists, so both have the same fields and keep the order they are
// passed in.
engine::Json NotificationList(const std::vector<engine::ScheduledNotification>& list) {
    engine::Json out = engine::Json::array();
    for (const auto& n : list) {
        engine::Json j;
        j["id"] = n.id;
        j["title"] = n.notification.title;
        j["fireTime"] = engine::WallClock::ToIso8601(n.notification.fireTime);
        out.push_back(j);
    }
    return out;
}

engine::Json NotificationsDump() {
    engine::Json json = engine::Json::object();
    engine::Notifications* notifications = engine::Notifications::Find();
    json["scheduled"] = notifications ? NotificationList(notifications->Pending()) : engine::Json::array();
    json["shown"] = notifications ? NotificationList(notifications->Shown()) : engine::Json::array();
    return json;
}

// Without a store service the two flow counts are absent, which tells that case apart from a count
// of 0.
engine::Json ReviewDump() {
    engine::Json json = engine::Json::object();
    json["requested"] = ReviewManager::ReviewRequested();
    if (engine::StoreReview* store = engine::StoreReview::Find()) {
        json["flowsRequested"] = store->RequestCount();
        json["flowsLaunched"] = store->LaunchCount();
    }
    return json;
}

// Creates an object whose source loops one clip through a mixer group. The source is fully set
// before the controller is added beside it.
engine::SceneObject& LoopingSound(engine::Scene& scene, const char* name, const char* clip, float volume,
                                  const char* group) {
    engine::SceneObject& object = scene.CreateObject(name);
    auto& source = object.AddComponent<engine::AudioSource>();
    source.clip = engine::AudioClip::Load(clip);
    source.loop = true;
    source.volume = volume;
    // The group is looked up by name and the first match is taken. If none matches, the source
    // keeps its default output, so a mistyped name raises no error here but leaves the sound
    // outside that group's volume.
    auto groups = MasterMixer()->FindMatchingGroups(group);
    if (!groups.empty()) source.outputAudioMixerGroup = groups.front();
    object.AddComponent<AudioSourceController>();
    return object;
}

}  // namespace

// The mixer is built once, by whichever caller comes first, and the static pointer keeps it alive
// after a scene's sources are gone. The group names are the strings BuildSound passes, and each
// volume parameter is tied to one group, so music and effects can be set apart.
std::shared_ptr<engine::AudioMixer> MasterMixer() {
    static const std::shared_ptr<engine::AudioMixer> mixer = [] {
        auto m = std::make_shared<engine::AudioMixer>("Master Mixer");
        auto music = m->AddGroup("Music");
        auto effects = m->AddGroup("Sound Effects");
        m->ExposeParameter(AudioManager::MusicVolumeParameter, *music);
        m->ExposeParameter(AudioManager::SoundVolumeParameter, *effects);
        return m;
    }();
    return mixer;
}

void RegisterDeviceServices(engine::Engine& engine) {
    engine::AudioService::Ensure(engine);
    engine::Haptics::Ensure(engine);
    engine::Notifications& notifications = engine::Notifications::Ensure(engine);
    // A headless run gets no desktop presenter, and one that is already set is kept, so calling
    // this again doesn't replace it.
    if (!CurrentGameOptions().headless && !notifications.HasPresenter())
        notifications.SetPresenter(engine::DesktopNotifier::MakePresenter());
    engine::StoreReview::Ensure(engine);
    engine::DebugConsole::Ensure(engine);

    // The dump sections exist only when an automation service is already registered at this point;
    // one added later would not get them.
    if (auto* automation = engine.Service<engine::Automation>()) {
        automation->AddDumpSection("audio", AudioDump);
        automation->AddDumpSection("haptics", HapticsDump);
        automation->AddDumpSection("notifications", NotificationsDump);
        automation->AddDumpSection("review", ReviewDump);
    }

    DebugPanelInitializer::Initialize();
}

void BuildSound(engine::Scene& scene) {
    // The audio manager hangs under the game manager's object, while the two looping sounds below
    // are created without a parent.
    engine::SceneObject* managerObject = GameManagerObject(scene);
    engine::SceneObject& object = scene.CreateObject("Audio Manager", managerObject);
    AudioManager& audio = object.AddComponent<AudioManager>();
    audio.masterMixer = MasterMixer();
    audio.pop = engine::AudioClip::Load("pop");
    // The clips are stored in the order named, so index 0 is keypad_1; the cash sounds follow the
    // same pattern.
    for (const char* name : {"keypad_1", "keypad_2", "keypad_3", "keypad_4"})
        audio.keypadAudios.push_back(engine::AudioClip::Load(name));
    for (const char* name : {"cash_1", "cash_2", "cash_3"})
        audio.cashAudios.push_back(engine::AudioClip::Load(name));
    audio.checkoutAudio = engine::AudioClip::Load("checkout");
    audio.bipAudio = engine::AudioClip::Load("bip");
    audio.completeAudio = engine::AudioClip::Load("complete");
    audio.interactAudio = engine::AudioClip::Load("interact");
    audio.coinAudio = engine::AudioClip::Load("coin");

    LoopingSound(scene, "Background Music", "music_loop", kMusicVolume, "Music");
    // The room's own sound, not music: the music switch leaves it playing.
    LoopingSound(scene, "Kitchen Ambience", "kitchen_ambience", kKitchenAmbienceVolume, "Sound Effects");
}

}  // namespace game
