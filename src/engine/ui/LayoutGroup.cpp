/*
 * Measures and places the children of a row, column or grid. CalcSizes reports the room the group
 * would like, and Arrange divides the group's actual rectangle among the same children, writing
 * through SetChildAlongAxis. Axis 0 is width and axis 1 height; a column passes each child's width
 * when it asks for a height, since the height can depend on it. Arrange reads the group's own
 * rectangle, so that has to be sized first.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace engine::ui {

// Keeps the child order, which is also the order of placement. ignoreLayout counts only while its
// LayoutElement is enabled.
std::vector<RectTransform*> LayoutGroup::LayoutChildren(const RectTransform& self) {
    std::vector<RectTransform*> out;
    const SceneObject& owner = self.Owner();
    out.reserve(owner.ChildCount());
    for (std::size_t i = 0; i < owner.ChildCount(); ++i) {
        SceneObject& child = owner.Child(i);
        if (!child.IsActiveSelf()) continue;
        auto* rt = child.Get<RectTransform>();
        if (!rt) continue;
        const auto& parts = rt->GetParts();
        if (parts.element && parts.element->IsEnabled() && parts.element->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// Both anchors go to the left or top edge, which makes sizeDelta the size itself and lets inset
// count from that edge. With inset 10, size 40 and a pivot of 0.5, the position is 30 in x but -30
// in y, as y points up.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float inset, float size) {
    Vec2 anchorMin = child.AnchorMin(), anchorMax = child.AnchorMax();
    anchorMin[axis] = anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
    child.SetAnchors(anchorMin, anchorMax);
    Vec2 sizeDelta = child.SizeDelta();
    sizeDelta[axis] = size;
    child.SetSizeDelta(sizeDelta);
    Vec2 pos = child.AnchoredPosition();
    pos[axis] = axis == 0 ? inset + child.Pivot().x * size : -inset - (1 - child.Pivot().y) * size;
    child.SetAnchoredPosition(pos);
}

float LayoutGroup::CurrentSize(const RectTransform& child, int axis) {
    // With equal anchors sizeDelta is the size. For a stretched child it is only the difference
    // from the anchors' span, so the size comes from the rectangle.
    if (child.AnchorMin()[axis] == child.AnchorMax()[axis]) return child.SizeDelta()[axis];
    return child.GetRect().Size()[axis];
}

// ---------------------------------------------------------------------------------------------------

float HorizontalOrVerticalLayoutGroup::CrossSizeOf(RectTransform& child, float inner) {
    // A controlled child that expands or is flexible takes all of inner; another takes its
    // preferred size, raised to its minimum but cut to inner. Preferred 120 and minimum 50 in an
    // inner of 100 give 100.
    const int cross = _vertical ? 0 : 1;
    if (!Controls(cross)) return CurrentSize(child, cross);
    if (!_vertical) {
        // A row: the child's height, for its width as the row will give it.
        const LayoutSizes s = UiLayout::SizesOf(child, 1, CurrentSize(child, 0));
        return Expands(1) || s.flexible > 0 ? inner : std::min(std::max(s.preferred, s.min), inner);
    }
    const LayoutSizes s = UiLayout::SizesOf(child, 0, 0);
    return Expands(0) || s.flexible > 0 ? inner : std::min(std::max(s.preferred, s.min), inner);
}

// Along the main axis sizes add up; across it the largest counts. Three children of 40 with
// spacing 5 and padding 10 at both ends prefer 120 + 10 + 20 = 150.
LayoutSizes HorizontalOrVerticalLayoutGroup::CalcSizes(RectTransform& self, int axis, float crossSize) {
    const auto children = LayoutChildren(self);
    const int main = _vertical ? 1 : 0;
    const float padMain = _vertical ? padding.top + padding.bottom : padding.left + padding.right;
    const float padCross = _vertical ? padding.left + padding.right : padding.top + padding.bottom;
    LayoutSizes out;
    if (axis == main) {
        const float innerCross = std::max(0.0f, crossSize - padCross);
        for (RectTransform* c : children) {
            float pref = 0, min = 0, flex = 0;
            if (Controls(main)) {
                const float cw = _vertical ? CrossSizeOf(*c, innerCross) : 0;
                const LayoutSizes s = UiLayout::SizesOf(*c, main, cw);
                pref = std::max(s.preferred, s.min);
                min = s.min;
                flex = s.flexible;
            } else {
                pref = min = CurrentSize(*c, main);
            }
            out.preferred += pref;
            out.min += min;
            // Expansion gives even an inflexible child a weight of 1, so it gets a share of the
            // spare room.
            out.flexible += Expands(main) ? std::max(flex, 1.0f) : flex;
        }
        const float gaps = children.empty() ? 0 : spacing * static_cast<float>(children.size() - 1);
        out.preferred += padMain + gaps;
        out.min += padMain + gaps;
        return out;
    }
    // Across: the widest (or tallest) child.
    for (RectTransform* c : children) {
        float pref = 0, min = 0;
        if (Controls(axis)) {
            // For a row's height, each child is measured at its preferred width.
            const LayoutSizes s =
                UiLayout::SizesOf(*c, axis, axis == 1 ? UiLayout::SizesOf(*c, 0, 0).preferred : 0);
            pref = std::max(s.preferred, s.min);
            min = s.min;
        } else {
            pref = min = CurrentSize(*c, axis);
        }
        out.preferred = std::max(out.preferred, pref);
        out.min = std::max(out.min, min);
    }
    out.preferred += padCross;
    out.min += padCross;
    return out;
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self) {
    const auto children = LayoutChildren(self);
    if (children.empty()) return;
    const Rect rect = self.GetRect();
    const int main = _vertical ? 1 : 0;
    const int cross = 1 - main;
    const float innerW = std::max(0.0f, rect.width - padding.left - padding.right);
    const float innerH = std::max(0.0f, rect.height - padding.top - padding.bottom);
    const float innerMain = _vertical ? innerH : innerW;
    const float innerCross = _vertical ? innerW : innerH;
    const float alignMain = _vertical ? AnchorYFromTop(childAlignment) : AnchorX(childAlignment);
    const float alignCross = _vertical ? AnchorX(childAlignment) : AnchorYFromTop(childAlignment);
    const float startCross = _vertical ? padding.left : padding.top;
    const float startMain = _vertical ? padding.top : padding.left;

    struct Item {
        RectTransform* rt;
        float cross;
        float size;
        float flex;
    };
    std::vector<Item> items;
    items.reserve(children.size());
    // The early return for no children keeps size() - 1 from wrapping around.
    float total = spacing * static_cast<float>(children.size() - 1);
    float totalFlex = 0;
    for (RectTransform* c : children) {
        Item it{c, CrossSizeOf(*c, innerCross), 0, 0};
        if (Controls(main)) {
            const LayoutSizes s = UiLayout::SizesOf(*c, main, _vertical ? it.cross : 0);
            it.size = std::max(s.preferred, s.min);
            it.flex = Expands(main) ? std::max(s.flexible, 1.0f) : s.flexible;
        } else {
            it.size = CurrentSize(*c, main);
            it.flex = Expands(main) ? 1.0f : 0.0f;
        }
        total += it.size;
        totalFlex += it.flex;
        items.push_back(it);
    }
    // An inner size of 300 with two children of 50 and spacing 10 leaves 190. Weights of 1 make
    // each slot 145; with no weights the whole block moves by 190 times the alignment. A negative
    // spare shrinks nothing, and the children run past the end.
    const float spare = innerMain - total;
    float pos = startMain;
    if (spare > 0 && totalFlex <= 0) pos += spare * alignMain;
    for (Item& it : items) {
        float slot = it.size;
        if (spare > 0 && totalFlex > 0) slot += spare * it.flex / totalFlex;
        // An uncontrolled child keeps its size and is aligned within its wider slot: 50 in a slot
        // of 145, centred, starts 47.5 in.
        const float size = Controls(main) ? slot : it.size;
        const float offsetInSlot = (slot - size) * alignMain;
        SetChildAlongAxis(*it.rt, main, pos + offsetInSlot, size);
        SetChildAlongAxis(*it.rt, cross, startCross + (innerCross - it.cross) * alignCross, it.cross);
        pos += slot + spacing;
    }
}

// ---------------------------------------------------------------------------------------------------

int GridLayoutGroup::Columns(int childCount, float width) const {
    if (constraint == GridConstraint::FixedColumnCount) return std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedRowCount) {
        const int rows = std::max(1, constraintCount);
        // Rounds up, so 7 children in 3 rows take 3 columns.
        return std::max(1, (childCount + rows - 1) / rows);
    }
    const float inner = width - padding.left - padding.right;
    // Columns have one gap fewer than cells, so a gap is added to the width before dividing: 320
    // wide with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small constant keeps an exact
    // fit from rounding down to 2.
    const int fit = static_cast<int>(std::floor((inner + spacing.x + 1e-3f) / (cellSize.x + spacing.x)));
    return std::max(1, fit);
}

LayoutSizes GridLayoutGroup::CalcSizes(RectTransform& self, int axis, float crossSize) {
    const int n = static_cast<int>(LayoutChildren(self).size());
    LayoutSizes out;
    if (axis == 0) {
        // The width is what is being asked for, so a flexible grid prefers a near square, 3
        // columns for 7 children, and has a single column as its minimum.
        int cols = constraint == GridConstraint::Flexible
                       ? std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))))
                       : Columns(n, 0);
        cols = std::min(cols, std::max(n, 1));
        out.preferred = padding.left + padding.right + cols * cellSize.x + (cols - 1) * spacing.x;
        out.min = constraint == GridConstraint::Flexible ? padding.left + padding.right + cellSize.x
                                                         : out.preferred;
        return out;
    }
    const int cols = Columns(n, crossSize > 0 ? crossSize : self.GetRect().width);
    const int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    out.preferred = padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    out.min = out.preferred;
    return out;
}

void GridLayoutGroup::Arrange(RectTransform& self) {
    const auto children = LayoutChildren(self);
    if (children.empty()) return;
    const Rect rect = self.GetRect();
    const int n = static_cast<int>(children.size());
    // Capping at n makes the block only as wide as the cells used, so two children in a wide grid
    // are aligned as a pair.
    const int cols = std::min(Columns(n, rect.width), n);
    const int rows = (n + cols - 1) / cols;
    const float blockW = cols * cellSize.x + (cols - 1) * spacing.x;
    const float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    const float innerW = rect.width - padding.left - padding.right;
    const float innerH = rect.height - padding.top - padding.bottom;
    const float x0 = padding.left + (innerW - blockW) * AnchorX(childAlignment);
    const float y0 = padding.top + (innerH - blockH) * AnchorYFromTop(childAlignment);
    for (int i = 0; i < n; ++i) {
        // Fills row by row: with 3 columns, index 4 lands in column 1 of row 1, both counted from
        // 0.
        const int c = i % cols, r = i / cols;
        SetChildAlongAxis(*children[i], 0, x0 + c * (cellSize.x + spacing.x), cellSize.x);
        SetChildAlongAxis(*children[i], 1, y0 + r * (cellSize.y + spacing.y), cellSize.y);
    }
}

}  // namespace engine::ui
