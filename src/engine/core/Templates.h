#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {

class SceneObject;

// Named builders of object trees. A builder fills the root object it is given; the tree gets its
// callbacks only once it is complete and placed.
class Templates {
public:
    using Builder = std::function<void(SceneObject& root)>;
    void Register(std::string name, Builder builder);
    // Runs `after` on every build of a registered template, after its own builder (looks added to a
    // template made elsewhere). False when there is no such template.
    bool Extend(std::string_view name, Builder after);
    bool Has(std::string_view name) const;
    const Builder* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Builder, std::less<>> _builders;
};

}  // namespace engine
