#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class SceneObject;

// How an icon is framed: the model is seen from this direction, filling the picture.
struct IconFraming {
    int size = 128;                            // pixels, square
    Vec3 viewDirection{-0.55f, -0.45f, 1.0f};  // the camera looks along this
    Color background = Color::Clear();         // transparent by default
    float padding = 1.12f;                     // >1 leaves room around the model
    // Only the upper part of the model, for portraits: 0 frames all, 0.6 frames the top 40%.
    float cropBottom = 0.0f;
};

// Pictures of the game's own models (product and menu icons, customer portraits). The game asks for
// them by key at start-up; a windowed renderer draws each request into a texture. Headless nothing
// draws them and every icon reads as none.
class IconService : public EngineService {
public:
    using Builder = std::function<void(SceneObject& root)>;

    const char* ServiceName() const override { return "Icons"; }

    // A picture of what the template builds.
    void RequestTemplateIcon(const std::string& key, const std::string& templateName,
                             IconFraming framing = {});
    // A picture of what the builder adds under an empty root.
    void RequestIcon(const std::string& key, Builder builder, IconFraming framing = {});

    // The drawn icon, or 0 while it is not drawn (always 0 headless).
    TextureHandle Icon(std::string_view key) const;
    bool IsPending(std::string_view key) const;

    // Raised with the key when an icon has been drawn.
    Event<const std::string&> OnIconReady;

    // For the renderer.
    struct Request {
        std::string key;
        std::string templateName;
        Builder builder;
        IconFraming framing;
    };
    std::vector<Request> TakePending();
    void Fulfil(const std::string& key, TextureHandle texture);
    std::size_t PendingCount() const { return _pending.size(); }

    // The current engine's service, or null.
    static IconService* Current();

private:
    std::vector<Request> _pending;
    std::map<std::string, TextureHandle, std::less<>> _icons;
};

}  // namespace engine
