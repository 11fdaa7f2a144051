#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class Player;

// The desktop scheme's one rule for the mouse pointer. Every screen follows it; none handles the cursor
// itself.
// - The mouse looks and the movement keys walk (and jump) only while the cursor is locked.
// - The cursor is free, and locked again as soon as none of these holds:
//   - the player freed it with Left Alt (Left Alt again locks it; so does any screen taking the pointer
//     and giving it back);
//   - a panel that needs the pointer shows: its root carries a UICursorRelease, or it calls ClaimPointer
//     when it opens and ReleasePointer when it closes;
//   - the debug console is open;
//   - a screen freezes the player (Player::SetIsCanMove(false): the cashier desk, the laptop, a menu
//     banner). Such a screen needs nothing else: unfreezing the player gives the view back.
// On the touch scheme the rule is off and the cursor stays free.
class DesktopCursorRule : public engine::Component {
public:
    engine::Ref<Player> player;

    // The rule in force, or null (touch scheme, no player).
    static DesktopCursorRule* Current();
    // Whether the desktop mouse may look and the keys may walk now. True where no rule is in force.
    static bool ViewControlAllowed();

    // A panel that needs the pointer while it shows. Claims of destroyed or disabled claimers lapse.
    static void ClaimPointer(const engine::Component& claimer);
    static void ReleasePointer(const engine::Component& claimer);
    static bool AnyPointerClaim();

    bool IsCursorFreedByPlayer() const { return _freedByPlayer; }
    // Brings the cursor in line with the rule and says whether the view is the player's.
    bool Apply();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool SomethingElseNeedsThePointer() const;

    bool _freedByPlayer = false;
    bool _othersHeld = false;
    static inline engine::Ref<DesktopCursorRule> _current;
    static inline std::vector<engine::Ref<const engine::Component>> _claims;
};

}  // namespace game
