#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class RectTransform;

// Minimum, preferred and flexible size of an element along one axis.
struct LayoutSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};

// Places the active children of its object (except those whose LayoutElement says ignoreLayout). The
// layout pass asks it for its sizes and then lets it arrange the children, every frame.
class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // axis 0 is the width, 1 the height; crossSize is the width when the height is asked for.
    virtual LayoutSizes CalcSizes(RectTransform& self, int axis, float crossSize) = 0;
    virtual void Arrange(RectTransform& self) = 0;

protected:
    static std::vector<RectTransform*> LayoutChildren(const RectTransform& self);
    // Puts a child at a distance from the parent's left (axis 0) or top (axis 1) edge, with a size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float inset, float size);
    // The size a child has when the group does not set it.
    static float CurrentSize(const RectTransform& child, int axis);
};

// Children in a column (vertical) or a row (horizontal), `spacing` apart. A group that controls a child's
// size gives it its preferred size (or the whole cross size when forced to expand); force-expand also
// shares out spare room along the main axis. By default children fill the group across and take their
// preferred size along it (a list's rows span its width).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth;
    bool childForceExpandHeight;

    LayoutSizes CalcSizes(RectTransform& self, int axis, float crossSize) override;
    void Arrange(RectTransform& self) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical)
        : childForceExpandWidth(vertical), childForceExpandHeight(!vertical), _vertical(vertical) {}

private:
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
    float CrossSizeOf(RectTransform& child, float inner);

    bool _vertical;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

enum class GridConstraint : std::uint8_t { Flexible, FixedColumnCount, FixedRowCount };

// Children in equal cells, row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    LayoutSizes CalcSizes(RectTransform& self, int axis, float crossSize) override;
    void Arrange(RectTransform& self) override;

private:
    int Columns(int childCount, float width) const;
};

}  // namespace engine::ui
