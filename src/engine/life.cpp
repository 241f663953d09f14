/*
 * Hands out reusable slots whose generation tells a live id from a stale one. All calls share one
 * table without a lock, so they must not overlap across threads.
 */
#include "engine/life.h"

#include <vector>

namespace engine {
namespace {

struct Table {
    std::vector<std::uint32_t> generations{0};  // slot 0 reserved so a default LifeId is never alive
    std::vector<std::uint32_t> free;
};

Table& GetTable() {
    static Table table;
    return table;
}

}  // namespace

LifeId LifeTable::Acquire() {
    Table& t = GetTable();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.generations.size());
        t.generations.push_back(0);
    }
    std::uint32_t& gen = t.generations[index];
    // A new slot 5 starts at generation 1, becomes 2 on release and 3 when reused, so the old id
    // {5, 1} no longer matches.
    ++gen;
    if (gen == 0) gen = 1;
    return {index, gen};
}

void LifeTable::Release(LifeId id) {
    Table& t = GetTable();
    // Ignoring a stale id keeps a slot from entering the free list twice.
    if (!IsAlive(id)) return;
    ++t.generations[id.index];
    if (t.generations[id.index] == 0) t.generations[id.index] = 1;
    t.free.push_back(id.index);
}

bool LifeTable::IsAlive(LifeId id) {
    const Table& t = GetTable();
    return id.generation != 0 && id.index < t.generations.size() && t.generations[id.index] == id.generation;
}

}  // namespace engine
