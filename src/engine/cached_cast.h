#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

namespace engine {

// dynamic_cast for code that asks the same question of many objects every frame (which components of a
// tree are projectiles, which units are walls). dynamic_cast walks the class tree comparing type names;
// but for one concrete type the answer is always the same: a T at a fixed offset, or none. So the answer
// is remembered per concrete type, in a small table per question and thread. The table holds no state
// anyone can observe: a full table only means asking dynamic_cast again.
template <class T, class From>
T* CachedCast(From* from) {
    static_assert(std::is_polymorphic_v<From>, "CachedCast needs a polymorphic source type");
    if (from == nullptr) return nullptr;
    struct Entry {
        const std::type_info* type;
        std::ptrdiff_t offset;
    };
    constexpr std::size_t SLOTS = 64;
    constexpr std::size_t PROBES = 8;
    constexpr std::ptrdiff_t NOT_A_T = std::numeric_limits<std::ptrdiff_t>::min();
    thread_local Entry table[SLOTS] = {};

    const std::type_info* type = &typeid(*from);
    const auto bytes = reinterpret_cast<std::uintptr_t>(type);
    const std::size_t home = static_cast<std::size_t>((bytes >> 4) ^ (bytes >> 10));
    char* base = reinterpret_cast<char*>(const_cast<std::remove_cv_t<From>*>(from));
    for (std::size_t i = 0; i < PROBES; ++i) {
        Entry& e = table[(home + i) % SLOTS];
        if (e.type == type) {
            return e.offset == NOT_A_T ? nullptr : reinterpret_cast<T*>(base + e.offset);
        }
        if (e.type == nullptr) {
            T* cast = dynamic_cast<T*>(from);
            e.offset =
                cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(from) : NOT_A_T;
            e.type = type;
            return cast;
        }
    }
    return dynamic_cast<T*>(from);
}

}  // namespace engine
