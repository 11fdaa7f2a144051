#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace game {

class CustomerOrderData;
class Player;
class Quest;
class QuestsManager;

// The line that shows the current quest.
class QuestUILabel : public engine::Component {
public:
    engine::Ref<engine::ui::Text> descriptionText;
    // Faded out while a screen holds the player: the desk, the laptop and a banner's prices use the
    // corner the card sits in.
    engine::Ref<engine::ui::CanvasGroup> group;

    void Initialize(const Quest& quest);
    void Hide();
    bool IsShown() const;
    // Shown, but out of the way of the screen in front.
    bool IsSteppedAside() const { return _steppedAside; }
    std::string Text() const;

    void Update() override;

private:
    engine::Ref<Player> _player;
    bool _steppedAside = false;
};

// One goal of the chain that follows the tutorial. The manager checks it every few seconds.
class Quest : public engine::Component {
public:
    std::string displayDescription;

    const std::string& DisplayDescription() const { return displayDescription; }
    void Initialize(QuestsManager& manager) { _manager = &manager; }
    // The kind's class name, as the state dump shows it.
    virtual const char* KindName() const = 0;
    // How far it is, for the state dump ("2/3").
    virtual std::string Progress() const = 0;

    virtual void CheckIfCompleted() {}
    virtual void Completed();
    virtual void Started() {}

protected:
    engine::Ref<QuestsManager> _manager;
};

// One more table than the level had when the quest started.
class QuestBuyTable : public Quest {
public:
    const char* KindName() const override { return "QuestBuyTable"; }
    std::string Progress() const override;
    void CheckIfCompleted() override;
    void Started() override;

private:
    int _tagetTableCount = 0;
};

// An expansion area: met once its area object is switched on.
class QuestUnlockExpandArea : public Quest {
public:
    engine::Ref<engine::SceneObject> expandAreaObject;

    const char* KindName() const override { return "QuestUnlockExpandArea"; }
    std::string Progress() const override;
    void CheckIfCompleted() override;

private:
    bool IsMet() const;
};

class QuestUnlockNewMenu : public Quest {
public:
    CustomerOrderData* targetData = nullptr;

    const char* KindName() const override { return "QuestUnlockNewMenu"; }
    std::string Progress() const override;
    void CheckIfCompleted() override;
};

// The quest chain: waits for the tutorial, then holds one quest at a time, checked every
// questCheckDelay seconds; its place in the chain is saved.
class QuestsManager : public engine::Component {
public:
    engine::Ref<QuestUILabel> uiLabel;
    float questCheckDelay = 3.0f;

    // The saved place in the chain; a negative one reads as the start.
    static int QuestNo();
    static void SetQuestNo(int value);

    Quest* CurrentQuest() const { return _currentQuest.Get(); }
    const std::vector<engine::Ref<Quest>>& Quests() const { return _quests; }
    bool IsInitialized() const { return _isInitialized; }

    void Initialize();
    void ContinueWithNextQuest(Quest& lastQuest);

    void OnCreate() override;
    void AfterUpdate() override;

private:
    void Begin(Quest& quest);

    std::vector<engine::Ref<Quest>> _quests;
    engine::Ref<Quest> _currentQuest;
    float _questCheckDelayTimeLeft = 0.0f;
    bool _isInitialized = false;
};

}  // namespace game
