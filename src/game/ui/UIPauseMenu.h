#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

// The pause menu: Escape during play opens it over the game, which stops (time scale 0) until it
// closes; it offers the settings panel and quitting. Escape steps back one screen at a time: the
// controls page, the settings panel, the menu, then a screen in front of the player (UIStepBackButton);
// only with none of them open does it open the menu.
class UIPauseMenu : public engine::Component {
public:
    engine::Ref<engine::SceneObject> panel;

    bool IsOpen() const { return _open; }
    void Open();
    void Close();

    void OnClickResume() { Close(); }
    void OnClickSettings();
    void OnClickQuit();

    void Update() override;
    void OnDestroy() override;

private:
    bool _open = false;
    float _timeScaleBefore = 1;
};

}  // namespace game
