#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class Outline;
}  // namespace engine

namespace game {

// The trash area by the back door, a trigger area: while the player stands in it the main screen's
// trash hint shows and the bin is outlined; every product pack and every table trash that lands in
// it shrinks away and is gone, carried in and dropped or thrown in alike. A furniture pack is no
// product pack: it holds a piece the player paid for, and stays.
class TrashSpot : public engine::Component {
public:
    engine::Ref<engine::Outline> outline;

    bool IsPlayerInside() const { return _playerColliders > 0; }
    // What has been disposed of since the level started.
    int DisposedCount() const { return _disposed; }

    void OnAreaEnter(engine::Collider& other) override;
    void OnAreaStay(engine::Collider& other) override;
    void OnAreaExit(engine::Collider& other) override;
    void OnDisable() override;

    static constexpr float kShrinkDuration = 0.25f;
    static constexpr float kShrinkTo = 0.01f;

private:
    void ShowPlayerInside(bool inside);
    void Dispose(engine::Collider& collider);

    int _playerColliders = 0;
    int _disposed = 0;
};

}  // namespace game
