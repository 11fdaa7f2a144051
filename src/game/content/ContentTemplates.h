#pragma once
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

inline constexpr const char* kTrayTemplate = "Tray";

// What one product's templates hold: the product model and the pack it is delivered in.
struct ProductTemplateInfo {
    const char* productId;
    const char* productTemplate;
    const char* packTemplate;
    int packColumns;
    int packRows;  // columns × rows products per pack
};

// What one furniture kind's templates hold.
struct FurnitureTemplateInfo {
    const char* furnitureId;
    const char* furnitureTemplate;
    const char* packTemplate;
    int seats;    // chairs around a table, 0 for other pieces
    int shelves;  // shelf boards of a shelf unit, 0 for other pieces
};

const std::vector<ProductTemplateInfo>& ProductTemplates();
const std::vector<FurnitureTemplateInfo>& FurnitureTemplates();

// Registers the product, pack, tray, furniture and furniture pack templates the records name. Their
// components carry the records' data; looks are added by the renderer's dressing.
void RegisterContentTemplates(engine::Engine& engine);

}  // namespace game
