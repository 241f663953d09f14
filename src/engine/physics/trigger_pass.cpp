#include "engine/physics/trigger_pass.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_layers.h"

namespace engine::physics_internal {
namespace {

// b2TestOverlap counts shapes closer than 10 * b2_epsilon as touching; boxes are widened by more than
// that, so no pair it would call touching is lost to the box test.
constexpr float MARGIN = 1.0e-4f;
// Grid cells hold a couple of typical shapes; one spanning more cells than this a side is kept apart.
constexpr float CELL_PER_SHAPE = 2.0f;
constexpr int LARGE_SPAN = 4;
// The grid never has many more cells than shapes, however spread out they are.
constexpr int CELLS_PER_SHAPE = 4;
// Cells a typical shape's box covers, for sizing the grid's storage ahead.
constexpr std::size_t CELLS_COVERED = 4;

// For each row of the layer matrix, the rows it does not ignore, one bit each.
const std::array<std::uint32_t, NAMED_LAYERS.size()> ROWS_SEEN = [] {
    std::array<std::uint32_t, NAMED_LAYERS.size()> rows{};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t o = 0; o < rows.size(); ++o) {
            if (LAYER_MATRIX[r][o] != LayerRelation::Ignore) rows[r] |= 1u << o;
        }
    }
    return rows;
}();

bool BoxesOverlap(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
           a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
}

}  // namespace

bool TriggerPass::Overlap(const b2Shape& a, const b2Transform& xa, std::uint64_t serialA, const b2Shape& b,
                          const b2Transform& xb, std::uint64_t serialB) {
    // Box2D gives the polygon of a mixed pair the first place; otherwise the earlier shape goes first.
    const bool swap = a.m_type != b.m_type ? b.m_type == b2Shape::e_polygon : serialB < serialA;
    const b2Shape& s1 = swap ? b : a;
    const b2Shape& s2 = swap ? a : b;
    const b2Transform& x1 = swap ? xb : xa;
    const b2Transform& x2 = swap ? xa : xb;
    if (s1.m_type == b2Shape::e_circle && s2.m_type == b2Shape::e_circle) {
        // Most pairs are clearly apart or clearly overlapping; only a pair near touching needs the full
        // test, whose rounding decides.
        const b2Vec2 p1 = b2Mul(x1, static_cast<const b2CircleShape&>(s1).m_p);
        const b2Vec2 p2 = b2Mul(x2, static_cast<const b2CircleShape&>(s2).m_p);
        const float d2 = b2DistanceSquared(p1, p2);
        const float reach = s1.m_radius + s2.m_radius;
        const float slack = MARGIN + 1.0e-5f * (std::fabs(p1.x) + std::fabs(p1.y) + reach);
        if (d2 > (reach + slack) * (reach + slack)) return false;
        if (reach > slack && d2 < (reach - slack) * (reach - slack)) return true;
    }
    return b2TestOverlap(&s1, 0, &s2, 0, x1, x2);
}

int TriggerPass::AddShape() {
    if (freeSlots_.empty()) {
        slots_.emplace_back();
        // Room for every slot to come back, so a shape leaving never allocates.
        freeSlots_.reserve(slots_.capacity());
        return static_cast<int>(slots_.size()) - 1;
    }
    const int slot = freeSlots_.back();
    freeSlots_.pop_back();
    return slot;
}

void TriggerPass::RemoveShape(int slot) {
    freeSlots_.push_back(slot);
}

void TriggerPass::Reserve(std::size_t shapes) {
    entries_.reserve(shapes);
    small_.reserve(shapes);
    large_.reserve(shapes);
    const std::size_t cells = CELLS_PER_SHAPE * shapes + 17;
    cellStart_.reserve(cells + 1);
    cellTriggers_.reserve(cells);
    cellFill_.reserve(2 * cells);
    cellItems_.reserve(CELLS_COVERED * shapes);
}

int TriggerPass::CellX(float x) const {
    return std::clamp(static_cast<int>((x - originX_) / cell_), 0, columns_ - 1);
}

int TriggerPass::CellY(float y) const {
    return std::clamp(static_cast<int>((y - originY_) / cell_), 0, rows_ - 1);
}

void TriggerPass::Judge(const Entry& a, const Entry& b, std::vector<ContactTracker::Overlap>& out) const {
    if (!a.trigger && !b.trigger) return;
    if ((a.sees >> b.matrix & 1u) == 0 || a.body == b.body) return;
    if (!BoxesOverlap(a.box, b.box)) return;
    if (!Overlap(*a.shape, a.body->GetTransform(), a.serial, *b.shape, b.body->GetTransform(), b.serial))
        return;
    out.push_back(a.serial < b.serial ? ContactTracker::Overlap{a.collider, b.collider}
                                      : ContactTracker::Overlap{b.collider, a.collider});
}

void TriggerPass::Find(const std::vector<Collider2D*>& colliders, std::vector<ContactTracker::Overlap>& out) {
    entries_.clear();
    bool anyTrigger = false;
    for (Collider2D* c : colliders) {
        if (!c || !c->IsSimulated()) continue;
        const int row = MatrixIndex(c->layer_);
        Entry e{};
        e.collider = c;
        if (c->triggerBody_) {
            e.shape = &ShapeOf(c->triggerSlot_, c->shape_ == ColliderShape::Box);
            e.body = c->triggerBody_;
        } else {
            e.shape = c->fixture_->GetShape();
            e.body = c->fixture_->GetBody();
        }
        e.serial = c->serial_;
        e.sees = ROWS_SEEN[row];
        e.matrix = static_cast<std::uint8_t>(row);
        e.trigger = c->trigger_;
        e.shape->ComputeAABB(&e.box, e.body->GetTransform(), 0);
        e.box.lowerBound -= b2Vec2(MARGIN, MARGIN);
        e.box.upperBound += b2Vec2(MARGIN, MARGIN);
        entries_.push_back(e);
        anyTrigger |= c->trigger_;
    }
    if (!anyTrigger) return;

    // The cell follows the typical shape, so a cell holds few of them whatever the units' size.
    float extent = 0.0f;
    for (const Entry& e : entries_) {
        extent += std::max(e.box.upperBound.x - e.box.lowerBound.x, e.box.upperBound.y - e.box.lowerBound.y);
    }
    cell_ = std::max(CELL_PER_SHAPE * extent / static_cast<float>(entries_.size()), 0.05f);
    small_.clear();
    large_.clear();
    b2Vec2 low(b2_maxFloat, b2_maxFloat), high(-b2_maxFloat, -b2_maxFloat);
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        const b2AABB& box = entries_[i].box;
        const float span = std::max(box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y);
        if (span > LARGE_SPAN * cell_) {
            large_.push_back(i);
            continue;
        }
        small_.push_back(i);
        low = b2Min(low, box.lowerBound);
        high = b2Max(high, box.upperBound);
    }

    if (!small_.empty()) {
        const float width = high.x - low.x;
        const float height = high.y - low.y;
        const float cells = static_cast<float>(CELLS_PER_SHAPE * small_.size() + 16);
        // Shapes strewn far apart: larger cells, so the grid stays about as large as the shape count.
        if ((width / cell_ + 1.0f) * (height / cell_ + 1.0f) > cells)
            cell_ = std::max(cell_, std::sqrt(width * height / cells) + std::max(width, height) / cells);
        originX_ = low.x;
        originY_ = low.y;
        columns_ = static_cast<int>(width / cell_) + 1;
        rows_ = static_cast<int>(height / cell_) + 1;

        // Counting sort of the entries into the cells their boxes cover, each cell's triggers first.
        const std::size_t cellCount = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
        cellStart_.assign(cellCount + 1, 0);
        cellTriggers_.assign(cellCount, 0);
        for (int i : small_) {
            Entry& e = entries_[i];
            e.x0 = CellX(e.box.lowerBound.x);
            e.y0 = CellY(e.box.lowerBound.y);
            const int x1 = CellX(e.box.upperBound.x), y1 = CellY(e.box.upperBound.y);
            for (int y = e.y0; y <= y1; ++y) {
                for (int x = e.x0; x <= x1; ++x) {
                    ++cellStart_[y * columns_ + x + 1];
                    cellTriggers_[y * columns_ + x] += e.trigger ? 1 : 0;
                }
            }
        }
        for (std::size_t k = 1; k < cellStart_.size(); ++k) cellStart_[k] += cellStart_[k - 1];
        cellItems_.resize(static_cast<std::size_t>(cellStart_.back()));
        cellFill_.resize(2 * cellCount);
        for (std::size_t k = 0; k < cellCount; ++k) {
            cellFill_[2 * k] = cellStart_[k];
            cellFill_[2 * k + 1] = cellStart_[k] + cellTriggers_[k];
        }
        for (int i : small_) {
            const Entry& e = entries_[i];
            const int x1 = CellX(e.box.upperBound.x), y1 = CellY(e.box.upperBound.y);
            for (int y = e.y0; y <= y1; ++y) {
                for (int x = e.x0; x <= x1; ++x)
                    cellItems_[cellFill_[2 * (y * columns_ + x) + (e.trigger ? 0 : 1)]++] = i;
            }
        }

        for (int y = 0; y < rows_; ++y) {
            for (int x = 0; x < columns_; ++x) {
                const int cell = y * columns_ + x;
                const int begin = cellStart_[cell];
                const int triggersEnd = begin + cellTriggers_[cell];
                const int end = cellStart_[cell + 1];
                // Each trigger against the triggers after it and against every solid shape of the cell.
                for (int p = begin; p < triggersEnd; ++p) {
                    const Entry& a = entries_[cellItems_[p]];
                    for (int q = p + 1; q < end; ++q) {
                        const Entry& b = entries_[cellItems_[q]];
                        if ((a.sees >> b.matrix & 1u) == 0) continue;
                        // A pair sharing several cells is judged in the one holding its boxes' common corner.
                        if (std::max(a.x0, b.x0) != x || std::max(a.y0, b.y0) != y) continue;
                        Judge(a, b, out);
                    }
                }
            }
        }
    }
    for (std::size_t i = 0; i < large_.size(); ++i) {
        const Entry& big = entries_[large_[i]];
        for (int j : small_) Judge(big, entries_[j], out);
        for (std::size_t j = i + 1; j < large_.size(); ++j) Judge(big, entries_[large_[j]], out);
    }
}

}  // namespace engine::physics_internal
