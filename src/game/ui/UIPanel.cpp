#include "game/ui/UIPanel.h"

#include "game/player/DesktopCursorRule.h"

namespace game {

void UICursorRelease::OnEnable() {
    DesktopCursorRule::ClaimPointer(*this);
}

void UICursorRelease::OnDisable() {
    DesktopCursorRule::ReleasePointer(*this);
}

}  // namespace game
