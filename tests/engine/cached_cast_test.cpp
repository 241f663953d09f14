#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/cached_cast.h"

namespace {

struct Base {
    virtual ~Base() = default;
    int base = 0;
};
struct Handler {
    virtual ~Handler() = default;
    virtual int Id() const { return 0; }
    int handler = 1;
};
struct Plain : Base {};
// The interface sits after Base's fields, so a cross-cast moves the pointer.
struct Both : Base, Handler {
    int Id() const override { return 2; }
};
struct MoreBoth : Both {
    double extra = 0.0;
};
template <int N>
struct Many : Base {};

template <int... N>
void AddMany(std::vector<std::unique_ptr<Base>>& out, std::integer_sequence<int, N...>) {
    (out.push_back(std::make_unique<Many<N>>()), ...);
}

// Every answer, first or remembered, is dynamic_cast's: the interface's address for the types that have
// it, null for the rest, also past the table's room.
TEST(CachedCast, AnswersAsDynamicCastForEveryConcreteType) {
    std::vector<std::unique_ptr<Base>> objects;
    objects.push_back(std::make_unique<Plain>());
    objects.push_back(std::make_unique<Both>());
    objects.push_back(std::make_unique<MoreBoth>());
    AddMany(objects, std::make_integer_sequence<int, 100>());
    objects.push_back(std::make_unique<Both>());  // a second object of a type seen before
    for (int pass = 0; pass < 3; ++pass) {
        for (const auto& object : objects) {
            Base* p = object.get();
            EXPECT_EQ(engine::CachedCast<Handler>(p), dynamic_cast<Handler*>(p));
            EXPECT_EQ(engine::CachedCast<Both>(p), dynamic_cast<Both*>(p));
            const Base* constant = p;
            EXPECT_EQ(engine::CachedCast<const Handler>(constant), dynamic_cast<const Handler*>(constant));
        }
    }
    EXPECT_EQ(engine::CachedCast<Handler>(objects[2].get())->Id(), 2);
    EXPECT_EQ(engine::CachedCast<Handler>(static_cast<Base*>(nullptr)), nullptr);
}

}  // namespace
