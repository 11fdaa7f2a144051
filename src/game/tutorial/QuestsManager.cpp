/*
 * Runs a chain of goals one at a time after the tutorial and remembers how far the player got.
 * AfterUpdate waits for the tutorial, calls Initialize once to collect the quests, and from then
 * on polls the current one. A quest that finds its goal met calls Completed, which leads back to
 * ContinueWithNextQuest; that saves the new position and begins the next quest. The saved number
 * is an index into the collected list, so the order of quests in the hierarchy matters.
 */
#include "game/tutorial/QuestsManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/core/SavedKeys.h"
#include "game/player/Player.h"
#include "game/restaurant/JourneyLevel.h"
#include "game/ui/AudioManager.h"

namespace game {

void QuestUILabel::Initialize(const Quest& quest) {
    if (engine::ui::Text* text = descriptionText.Get()) text->text = quest.DisplayDescription();
    Owner().SetActive(true);
}

void QuestUILabel::Hide() {
    Owner().SetActive(false);
}

bool QuestUILabel::IsShown() const {
    return Owner().IsActive();
}

void QuestUILabel::Update() {
    if (!_player) _player = engine::FindFirst<Player>();
    const Player* player = _player.Get();
    // Fades through alpha and leaves the object active, so IsShown() stays true while the card is
    // out of the way. With no player found the card is fully visible.
    _steppedAside = player && !player->IsCanMove();
    if (engine::ui::CanvasGroup* g = group.Get()) g->alpha = _steppedAside ? 0.0f : 1.0f;
}

std::string QuestUILabel::Text() const {
    const engine::ui::Text* text = descriptionText.Get();
    return text ? text->text : std::string();
}

void Quest::Completed() {
    // Only reports to the manager, which decides whether this quest is still the current one.
    if (QuestsManager* manager = _manager.Get()) manager->ContinueWithNextQuest(*this);
}

namespace {

int TableCount() {
    const LevelController* level = journey::Level();
    return level ? static_cast<int>(level->Tables().size()) : 0;
}

}  // namespace

void QuestBuyTable::Started() {
    // Counted afresh each time the quest begins, also after a restart, because the target is not
    // saved. With 4 tables the target is 5.
    _tagetTableCount = TableCount() + 1;
}

std::string QuestBuyTable::Progress() const {
    const int start = _tagetTableCount - 1;
    // Clamped to 0 or 1: starting from 4 tables, 3 or 4 give "0/1", and 5 or 7 give "1/1".
    return std::to_string(std::min(std::max(TableCount() - start, 0), 1)) + "/1";
}

void QuestBuyTable::CheckIfCompleted() {
    if (TableCount() >= _tagetTableCount) Completed();
}

bool QuestUnlockExpandArea::IsMet() const {
    const engine::SceneObject* area = expandAreaObject.Get();
    // An unset area counts as not met, so the quest then stays current.
    return area && area->IsActiveSelf();
}

std::string QuestUnlockExpandArea::Progress() const {
    return IsMet() ? "1/1" : "0/1";
}

void QuestUnlockExpandArea::CheckIfCompleted() {
    if (IsMet()) Completed();
}

std::string QuestUnlockNewMenu::Progress() const {
    return targetData && targetData->IsUnlocked() ? "1/1" : "0/1";
}

void QuestUnlockNewMenu::CheckIfCompleted() {
    if (targetData && targetData->IsUnlocked()) Completed();
}

int QuestsManager::QuestNo() {
    return engine::Prefs().GetInt(SavedKeys::QuestNo, 0);
}

void QuestsManager::SetQuestNo(int value) {
    engine::Prefs().SetInt(SavedKeys::QuestNo, value);
}

void QuestsManager::OnCreate() {
    if (QuestUILabel* label = uiLabel.Get()) label->Hide();
}

void QuestsManager::AfterUpdate() {
    if (!_isInitialized) {
        // The chain is set up in this frame and polled from the next one on.
        if (DataManager::IsTutorialCompleted()) Initialize();
        return;
    }
    Quest* quest = CurrentQuest();
    if (!quest) return;
    // Zero still counts as waiting. With a 3 s delay and 0.5 s frames, six frames bring it to 0,
    // the seventh to -0.5, and the eighth does the check.
    if (_questCheckDelayTimeLeft >= 0.0f) {
        _questCheckDelayTimeLeft -= engine::Time::DeltaTime();
        return;
    }
    // Reset before the check, because the check may begin the next quest, which should get a full
    // delay of its own.
    _questCheckDelayTimeLeft = questCheckDelay;
    quest->CheckIfCompleted();
}

void QuestsManager::Begin(Quest& quest) {
    _currentQuest = &quest;
    // Runs before the first check can happen; QuestBuyTable takes its target here and would
    // otherwise compare against 0.
    quest.Started();
    if (QuestUILabel* label = uiLabel.Get()) label->Initialize(quest);
    engine::Log::Info("Quest " + std::to_string(QuestNo()) + ": " + quest.KindName(), Name());
}

void QuestsManager::Initialize() {
    _questCheckDelayTimeLeft = questCheckDelay;
    _quests.clear();
    Owner().ForEachInHierarchy([this](engine::SceneObject& object) {
        // Switched-off quests are left out of the list, so switching one on or off shifts what a
        // saved number points to.
        if (!object.IsActive()) return;
        for (Quest* quest : object.GetAll<Quest>()) _quests.emplace_back(quest);
    });
    // Every quest needs its manager before one begins, since Completed does nothing without it.
    for (const auto& ref : _quests) ref->Initialize(*this);

    int number = QuestNo();
    if (number < 0) {
        engine::Log::Warning("Saved " + SavedKeys::QuestNo + " is " + std::to_string(number) +
                                 "; the quests start from the first",
                             Name());
        number = 0;
        SetQuestNo(0);
    }
    const int count = static_cast<int>(_quests.size());
    if (number < count) {
        Begin(*_quests[static_cast<std::size_t>(number)]);
    } else {
        _currentQuest = nullptr;
        if (QuestUILabel* label = uiLabel.Get()) label->Hide();
        // The end of the chain is saved as the count itself; anything beyond it is not ours.
        if (number > count)
            engine::Log::Warning("Saved " + SavedKeys::QuestNo + " is " + std::to_string(number) +
                                     ", beyond the " + std::to_string(count) + " quests; no quest is shown",
                                 Name());
    }
    _isInitialized = true;
}

void QuestsManager::ContinueWithNextQuest(Quest& lastQuest) {
    // A late or repeated report from a quest that is no longer current is dropped; otherwise it
    // would skip a quest.
    if (!_currentQuest.Is(&lastQuest)) return;
    if (GameManager* game = GameManager::ExistingInstance())
        if (AudioManager* audio = game->audioManager.Get()) audio->PlayCompleteAudio();
    const int next = QuestNo() + 1;
    // Saved before Begin, which logs the number it reads back. After the last of 3 quests, 3 is
    // saved and nothing begins, which Initialize later takes as the finished chain.
    SetQuestNo(next);
    engine::Log::Info(std::string("Quest done: ") + lastQuest.KindName(), Name());
    if (next < static_cast<int>(_quests.size())) {
        Begin(*_quests[static_cast<std::size_t>(next)]);
        return;
    }
    _currentQuest = nullptr;
    if (QuestUILabel* label = uiLabel.Get()) label->Hide();
    engine::Log::Info("Every quest is done", Name());
}

}  // namespace game
