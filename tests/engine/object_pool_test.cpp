/*
 * Tests a pool that hands out objects built from prefabs and takes them back for reuse instead of
 * destroying them. Get places, enables and announces an object; Release runs the despawn hooks,
 * disables it and keeps it under its prefab's name. Components log these hooks to a shared list,
 * so a missing Awake shows that an object was reused. The remaining tests cover growth ahead of
 * demand, repeated or foreign releases, and objects or pools that go away with a scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object_pool.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::Handle;
using engine::ObjectPool;
using engine::Prefab;
using engine::Vec2;

std::vector<std::string> g_calls;

// Logs its lifecycle and pool hooks, with where the object stood when it was enabled.
struct Bullet : Component, engine::IPoolable {
    void Awake() override { g_calls.push_back("Awake"); }
    void OnEnable() override {
        const Vec2 p = Object().Position();
        g_calls.push_back("OnEnable@" + std::to_string(static_cast<int>(p.x)) + "," +
                          std::to_string(static_cast<int>(p.y)));
    }
    void OnDisable() override { g_calls.push_back("OnDisable"); }
    void OnSpawn() override { g_calls.push_back("OnSpawn"); }
    void OnDespawn() override { g_calls.push_back("OnDespawn"); }
};

// Sits on a child object to show that the pool calls spawn hooks below the root as well. It logs
// nothing on despawn, so releases have no child entry.
struct Spark : Component, engine::IPoolable {
    void OnSpawn() override { g_calls.push_back("child.OnSpawn"); }
};

// Runs when an object is built, not when it is reused, so a recycled bullet does not gain a second
// trail.
const Prefab BULLET{"Bullet", [](GameObject& o) {
                        o.AddComponent<Bullet>();
                        o.Owner().CreateObject("Trail", &o)->AddComponent<Spark>();
                    }};
// Has the same component as the bullet but no child, so a fresh coin logs one OnSpawn and no
// "child.OnSpawn".
const Prefab COIN{"Coin", [](GameObject& o) { o.AddComponent<Bullet>(); }};

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // The pool queues its root's destruction; a frame must run before the engine goes, or the engine
    // frees that root twice.
    void TearDown() override {
        owned.reset();
        engine.Step();
    }
    // Members are built in the order declared: the level and the pool both need the engine, and
    // the reference below needs the pool to exist.
    Engine engine;
    GameObject* level = engine.CreateObject("Level");
    std::unique_ptr<ObjectPool> owned = std::make_unique<ObjectPool>(
        engine, [](GameObject&) { g_calls.push_back("onGet"); },
        [](GameObject&) { g_calls.push_back("onRelease"); });
    ObjectPool& pool = *owned;
};

TEST_F(ObjectPoolTest, HooksRunInOrderAndReleasedObjectsAreReused) {
    level->SetLocalPosition({100, 0});
    // The position is in world space: with the level at (100, 0), (150, 20) becomes local (50,
    // 20). OnEnable already logs 150,20, so the object is placed before it is enabled.
    GameObject* first = pool.Get(BULLET, level, {150, 20});
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"Awake", "OnEnable@150,20", "onGet", "OnSpawn", "child.OnSpawn"}));
    EXPECT_EQ(first->Parent(), level);
    EXPECT_EQ(first->LocalPosition(), Vec2(50, 20));
    EXPECT_EQ(pool.ActiveCount(), 1u);

    g_calls.clear();
    pool.Release(first);
    // OnDespawn comes before OnDisable, so the hook still runs on an enabled object.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"OnDespawn", "onRelease", "OnDisable"}));
    EXPECT_FALSE(first->ActiveInHierarchy());
    // A waiting object is taken out of the level; if it stayed there, destroying the level would
    // destroy it too.
    EXPECT_NE(first->Parent(), level);
    EXPECT_EQ(pool.ActiveCount(), 0u);
    EXPECT_EQ(pool.InactiveCount("Bullet"), 1u);

    g_calls.clear();
    GameObject* again = pool.Get(BULLET, nullptr, {7, 8});
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->Parent(), nullptr);
    // No Awake here: the object was woken when it was built and is only enabled again.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"OnEnable@7,8", "onGet", "OnSpawn", "child.OnSpawn"}));
    EXPECT_EQ(pool.InactiveCount("Bullet"), 0u);

    GameObject* coin = pool.Get(COIN);
    EXPECT_NE(coin, first) << "prefabs do not share objects";
    EXPECT_EQ(pool.ActiveCount(), 2u);
}

TEST_F(ObjectPoolTest, GrowingAheadBuildsTwiceAsManySparesAsAreOut) {
    const auto get = [&] { return pool.Get(COIN, nullptr, {}, engine::PoolGrowth::Ahead); };
    std::vector<GameObject*> out;
    // Objects handed out when the pool ran out, and what waits after it built.
    const struct {
        std::size_t out;
        std::size_t waitingAfter;
    } growth[] = {{0, 0}, {1, 2}, {4, 8}, {13, 26}};
    // A Get that finds nothing waiting builds twice as many spares as are already out. With 1 out
    // it builds 2; using those up makes 4 out and 8 built, then 13 out and 26 built.
    for (const auto& g : growth) {
        SCOPED_TRACE(g.out);
        while (out.size() < g.out) out.push_back(get());
        ASSERT_EQ(pool.InactiveCount("Coin"), 0u);
        g_calls.clear();
        out.push_back(get());
        EXPECT_EQ(pool.InactiveCount("Coin"), g.waitingAfter);
        // Spares only wake (Awake); they are enabled and spawned when handed out, like the one handed
        // out now (Awake, OnEnable, onGet, OnSpawn).
        EXPECT_EQ(g_calls.size(), g.waitingAfter + 4);
    }
    // After the last round 13 + 1 coins are out and 26 wait, so returning them all gives 40.
    for (GameObject* o : out) pool.Release(o);
    EXPECT_EQ(pool.InactiveCount("Coin"), 40u) << "14 handed out and 26 spares";
    EXPECT_EQ(pool.InactiveCount("Bullet"), 0u) << "spares are of the prefab that ran out";

    // Objects the engine destroyed are not counted as out.
    for (int i = 0; i < 40; ++i) engine.Destroy(get());
    engine.Step();
    g_calls.clear();
    get();
    // With none really out, twice nothing is nothing. Had the 40 destroyed coins still been
    // counted, this Get would have built 80 spares.
    EXPECT_EQ(pool.InactiveCount("Coin"), 0u);
    EXPECT_EQ(g_calls.size(), 4u) << "one fresh coin, no spares for the destroyed ones";
}

TEST_F(ObjectPoolTest, ReleasingTwiceNeverHandsTheSameObjectOutTwice) {
    GameObject* a = pool.Get(BULLET);
    pool.Release(a);
    g_calls.clear();
    pool.Release(a);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(pool.InactiveCount("Bullet"), 1u);
    // Had the second release stored the object again, both of these calls would return it and two
    // users would share one object.
    GameObject* first = pool.Get(BULLET);
    GameObject* second = pool.Get(BULLET);
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
}

// Releases its own object again from inside the despawn hook, as a careless "on hit" handler might.
struct SelfReleaser : Component, engine::IPoolable {
    ObjectPool* pool = nullptr;
    int despawns = 0;
    void OnDespawn() override {
        ++despawns;
        // The release that called this hook is still in progress, so the nested call must do
        // nothing; otherwise the hook would run again without end.
        pool->Release(&Object());
    }
};

TEST_F(ObjectPoolTest, ReleaseFromInsideTheDespawnHookIsIgnored) {
    const Prefab prefab{"Self", [this](GameObject& o) { o.AddComponent<SelfReleaser>()->pool = &pool; }};
    GameObject* o = pool.Get(prefab);
    pool.Release(o);
    // Destruction is queued, so a frame has to pass before a wrongly destroyed object would
    // disappear.
    engine.Step();
    ASSERT_EQ(engine.FindIncludingInactive("Self"), o) << "a nested release must not destroy it";
    EXPECT_EQ(o->GetComponent<SelfReleaser>()->despawns, 1);
    EXPECT_EQ(pool.InactiveCount("Self"), 1u);
}

TEST_F(ObjectPoolTest, ObjectsFromElsewhereAreDestroyedInstead) {
    // Shares its name with the prefab to show that the name alone does not make an object belong
    // to the pool.
    GameObject* stranger = engine.CreateObject("Bullet");
    Handle<GameObject> handle(stranger);
    g_calls.clear();
    pool.Release(stranger);
    EXPECT_TRUE(g_calls.empty());
    engine.Step();
    EXPECT_FALSE(handle);
    EXPECT_EQ(pool.InactiveCount("Bullet"), 0u);
    // Releasing null is accepted and does nothing.
    pool.Release(nullptr);
}

TEST_F(ObjectPoolTest, ClearAndTheEngineDestroyingPooledObjectsAreBothSafe) {
    GameObject* kept = pool.Get(BULLET, level);
    GameObject* waiting = pool.Get(BULLET);
    pool.Release(waiting);
    Handle<GameObject> waitingHandle(waiting);
    // Removes only the objects that are waiting; the one handed out stays alive and is still
    // counted as active.
    pool.Clear();
    engine.Step();
    EXPECT_FALSE(waitingHandle);
    EXPECT_EQ(pool.InactiveCount("Bullet"), 0u);
    EXPECT_EQ(pool.ActiveCount(), 1u);

    engine.Destroy(level);  // takes the handed-out bullet with it
    engine.Step();
    // The bullet was destroyed rather than released, yet it must stop counting as active.
    EXPECT_EQ(pool.ActiveCount(), 0u);
    (void)kept;
    EXPECT_NE(pool.Get(BULLET), nullptr);
}

// A spawner that owns its pool as a plain member, the way game components use it.
struct Spawner : Component {
    // The component gets no engine argument here, so an engine must be current when it is
    // constructed.
    ObjectPool pool{engine::Engine::Current()};
    // Handles rather than pointers, because a scene change can destroy the coins while this
    // component lives on.
    std::vector<Handle<GameObject>> out;
    void Spawn(int n, bool releaseHalf) {
        for (int i = 0; i < n; ++i) out.emplace_back(pool.Get(COIN));
        if (releaseHalf) {
            // Returns objects from the front of the list: with 4 coins, indices 0 and 1 go back
            // while 2 and 3 stay out.
            for (int i = 0; i < n / 2; ++i) pool.Release(out[static_cast<std::size_t>(i)].Get());
        }
    }
};

TEST(ObjectPool, SurvivesSceneChangesAsAMemberOfAComponent) {
    Engine engine;
    engine.Scenes().Register(
        "battle", [](Engine& e) { e.CreateObject("Spawner")->AddComponent<Spawner>()->Spawn(4, true); });
    engine.Scenes().Register("menu", [](Engine&) {});
    GameObject* keeper = engine.CreateObject("Keeper");
    engine.DontDestroyOnLoad(keeper);
    // Marking the keeper as persistent does not cover the pool's root or its coins, so the next
    // load empties this pool while the component survives.
    auto* persistent = keeper->AddComponent<Spawner>();
    persistent->Spawn(4, true);
    EXPECT_EQ(persistent->pool.InactiveCount("Coin"), 2u);

    engine.Scenes().LoadScene("battle");
    engine.Step();  // the persistent pool's root and coins go; the battle builds its own pool
    EXPECT_EQ(persistent->pool.ActiveCount(), 0u);
    EXPECT_EQ(persistent->pool.InactiveCount("Coin"), 0u);
    ASSERT_NE(engine.Find("Spawner"), nullptr);

    engine.Scenes().LoadScene("menu");
    engine.Step();  // the battle's spawner dies with its pool root in the same sweep
    g_calls.clear();
    persistent->Spawn(2, false);
    EXPECT_EQ(persistent->pool.ActiveCount(), 2u);
    // These pools are made without callbacks, so there is no "onGet" entry and each coin logs
    // three lines instead of four.
    EXPECT_EQ(g_calls.size(), 2u * 3u) << "two fresh coins: Awake, OnEnable, OnSpawn";

    const std::size_t before = engine.ObjectCount();
    {
        ObjectPool local(engine);
        local.Release(local.Get(COIN));
        // The two extra objects are the pool's root and the one coin waiting in it.
        EXPECT_EQ(engine.ObjectCount(), before + 2);
    }
    // The pool's destructor only queues its root for destruction, so the count falls back after a
    // frame.
    engine.Step();
    EXPECT_EQ(engine.ObjectCount(), before) << "a pool takes its root and waiting objects with it";
}

}  // namespace
