/*
 * Keeps a queue of pictures still to be drawn and a map of finished textures. A request waits in
 * the queue until TakePending hands over the whole batch; Fulfil later files the texture and
 * raises OnIconReady. Between those two calls a key is neither pending nor drawn.
 */
#include "engine/render/IconService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void IconService::RequestTemplateIcon(const std::string& key, const std::string& templateName,
                                      IconFraming framing) {
    if (key.empty() || templateName.empty()) {
        Log::Warning("Icon request without a key or template skipped");
        return;
    }
    // A repeated key drops the waiting request and joins at the back, so the queue holds one
    // request per key.
    std::erase_if(_pending, [&](const Request& r) { return r.key == key; });
    _pending.push_back({key, templateName, {}, framing});
}

void IconService::RequestIcon(const std::string& key, Builder builder, IconFraming framing) {
    if (key.empty() || !builder) {
        Log::Warning("Icon request without a key or builder skipped");
        return;
    }
    std::erase_if(_pending, [&](const Request& r) { return r.key == key; });
    _pending.push_back({key, {}, std::move(builder), framing});
}

TextureHandle IconService::Icon(std::string_view key) const {
    auto it = _icons.find(key);
    return it == _icons.end() ? 0 : it->second;
}

bool IconService::IsPending(std::string_view key) const {
    return std::any_of(_pending.begin(), _pending.end(), [&](const Request& r) { return r.key == key; });
}

std::vector<IconService::Request> IconService::TakePending() {
    std::vector<Request> out;
    out.swap(_pending);
    return out;
}

void IconService::Fulfil(const std::string& key, TextureHandle texture) {
    if (!texture) return;
    // Stored before the event is raised, so a listener that calls Icon finds the new texture.
    _icons[key] = texture;
    OnIconReady.Raise(key);
}

IconService* IconService::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Service<IconService>() : nullptr;
}

}  // namespace engine
