/*
 * Pins down the order in which the engine runs component hooks, frees objects, swaps scenes and
 * releases services. Most lifecycle tests attach recorders that append tagged hook names to one
 * shared list, step the engine, and compare the list with the expected sequence. Destroy and
 * LoadScene only queue work that a later Step carries out, so the tests look at the state both
 * before and after that Step. Further tests cover transforms, searches by name and walks over a
 * family's components.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;

// Kept outside the components so that entries survive their destruction. An engine torn down after
// a test can still add to it, which is why the fixture clears it before each test.
std::vector<std::string> g_calls;

struct Recorder : Component {
    std::string tag = "r";
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

struct Quiet : Component {};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Recorder* Add(GameObject* o, const std::string& tag) {
        // The callback sets the tag before Awake runs; otherwise the first entry would read
        // "r.Awake".
        return o->AddComponentWith<Recorder>([&](Recorder& r) { r.tag = tag; });
    }
    Engine engine;
};

TEST_F(Lifecycle, HooksRunInOrderAcrossFramesAndDestroyIsDeferred) {
    GameObject* o = engine.CreateObject("o");
    Add(o, "a");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    engine.Step();
    engine.Step();
    // Start runs once, ahead of the first Update, so the second Step adds only Update and
    // LateUpdate.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                 "a.LateUpdate", "a.Update", "a.LateUpdate"}));
    g_calls.clear();
    engine.Destroy(o);
    EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
    EXPECT_TRUE(o->IsDestroyed());
    engine.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}))
        << "a doomed object no longer updates";
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(Lifecycle, UpdatesFollowCreationOrderAndParentsDieBeforeChildrenAreFreed) {
    GameObject* parent = engine.CreateObject("parent");
    GameObject* child = engine.CreateObject("child", parent);
    // The child's recorder is added first although the parent object was created first. The
    // expected order therefore shows that updates follow the creation of components, not of
    // objects or the hierarchy.
    Add(child, "child");
    Add(parent, "parent");
    engine.Step();
    g_calls.clear();
    engine.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.Update", "parent.Update", "child.LateUpdate",
                                                 "parent.LateUpdate"}));
    g_calls.clear();
    // Taken while the child is alive. Only the parent is passed to Destroy, so an empty handle
    // afterwards shows that the child went with it.
    engine::Handle<GameObject> childHandle(child);
    engine.Destroy(parent);
    engine.Step();
    // Pre-order destruction: a parent's OnDestroy still sees its children.
    const std::vector<std::string> tail(g_calls.end() - 4, g_calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"parent.OnDisable", "parent.OnDestroy", "child.OnDisable",
                                              "child.OnDestroy"}));
    EXPECT_FALSE(childHandle) << "a handle reports a destroyed target as gone";
}

TEST_F(Lifecycle, InactiveObjectsWaitToStartAndToggleEnableHooks) {
    GameObject* o = engine.CreateObject("o");
    o->SetActive(false);
    Add(o, "a");
    engine.Step();
    // Awake does not wait for the object to be active, but OnEnable, Start and the frame hooks do.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake"}));
    o->SetActive(true);
    engine.Step();
    // No Step follows before the check, so OnDisable has to run inside SetActive itself.
    o->SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                 "a.LateUpdate", "a.OnDisable"}));
}

TEST_F(Lifecycle, ComponentWithoutFrameHooksIsNotScheduled) {
    static_assert(engine::HooksOf<Quiet>() == 0);
    // Checked at compile time. Recorder overrides seven hooks, but the mask covers only the two
    // that run each frame; a component with a mask of 0 needs no place in the frame loops.
    static_assert(engine::HooksOf<Recorder>() == (engine::HOOK_UPDATE | engine::HOOK_LATE_UPDATE));
}

TEST_F(Lifecycle, DestroyingFromOnDestroyAndFromUpdateIsSafe) {
    struct Killer : Component {
        GameObject* victim = nullptr;
        // Destroys the object whose component is running, so the object must stay valid until
        // Update has returned.
        void Update() override { Object().Owner().Destroy(&Object()); }
        void OnDestroy() override {
            if (victim) Object().Owner().Destroy(victim);
        }
    };
    GameObject* victim = engine.CreateObject("victim");
    Add(victim, "victim");
    GameObject* killer = engine.CreateObject("killer");
    killer->AddComponentWith<Killer>([&](Killer& k) { k.victim = victim; });
    // One Step has to free both objects: Update queues the killer, its OnDestroy queues the victim
    // while destruction is already under way, and the victim must be handled before the Step ends.
    engine.Step();
    EXPECT_EQ(engine.ObjectCount(), 0u);
    EXPECT_EQ(g_calls.back(), "victim.OnDestroy");
}

// Whatever order a family is queued in within one frame, hooks run parents first and every object is freed
// once, after all of them (under AddressSanitizer a wrong order shows as a use after free).
TEST_F(Lifecycle, FamilyDestroyedInOneFrameRunsParentsFirstInAnyQueueOrder) {
    struct Case {
        const char* name;
        std::vector<int> queue;  // indices into {parent, child, grandchild}
    };
    // The third case does not queue the child at all: it is reached through the parent, while the
    // grandchild, queued earlier by itself, must still come last and run its hooks once.
    const std::vector<Case> cases = {
        {"child then parent", {1, 0}},
        {"grandchild, child, parent", {2, 1, 0}},
        {"grandchild then parent", {2, 0}},
        {"parent then child", {0, 1}},
    };
    for (const Case& c : cases) {
        GameObject* parent = engine.CreateObject("parent");
        GameObject* child = engine.CreateObject("child", parent);
        GameObject* grandchild = engine.CreateObject("grandchild", child);
        const std::vector<GameObject*> family = {parent, child, grandchild};
        for (GameObject* o : family) Add(o, o->Name());
        engine.Step();
        // Drops the entries for waking, starting and the first frame, so the check below can
        // compare the whole list. That also shows that no member of a doomed family updates, even
        // one that was not queued itself.
        g_calls.clear();
        for (int i : c.queue) engine.Destroy(family[i]);
        engine.Step();
        EXPECT_EQ(g_calls, (std::vector<std::string>{"parent.OnDisable", "parent.OnDestroy",
                                                     "child.OnDisable", "child.OnDestroy",
                                                     "grandchild.OnDisable", "grandchild.OnDestroy"}))
            << c.name;
        EXPECT_EQ(engine.ObjectCount(), 0u) << c.name;
    }
}

// A hook that destroys an ancestor of its own object: the ancestor joins the running batch instead of
// freeing, in a batch of its own, the objects the first one still holds.
TEST_F(Lifecycle, OnDestroyThatDestroysItsParentFreesEachObjectOnce) {
    struct TakesParentAlong : Component {
        // The child's destruction has already begun when its parent is queued, so here the child's
        // hooks come before the parent's, the reverse of the usual order.
        void OnDestroy() override { Object().Owner().Destroy(Object().Parent()); }
    };
    GameObject* parent = engine.CreateObject("parent");
    GameObject* child = engine.CreateObject("child", parent);
    Add(parent, "parent");
    child->AddComponent<TakesParentAlong>();
    Add(child, "child");
    engine.Step();
    g_calls.clear();
    engine.Destroy(child);
    engine.Step();
    ASSERT_GE(g_calls.size(), 4u);
    // Only the last four entries count, because the parent is not doomed when the frame starts and
    // still logs its Update and LateUpdate.
    const std::vector<std::string> tail(g_calls.end() - 4, g_calls.end());  // after the parent's frame
    EXPECT_EQ(tail, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy", "parent.OnDisable",
                                              "parent.OnDestroy"}));
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST(Scenes, LoadReplacesSceneKeepsPersistentObjectsAndNotifies) {
    Engine engine;
    std::vector<std::string> changes;
    engine.Scenes().Register("A", [](Engine& e) { e.CreateObject("fromA"); });
    engine.Scenes().Register("B", [](Engine& e) { e.CreateObject("fromB"); });
    auto sub = engine.Scenes().ActiveSceneChanged.Subscribe(
        [&](const std::string& from, const std::string& to) { changes.push_back(from + ">" + to); });
    ASSERT_TRUE(engine.Scenes().LoadScene("A"));
    engine.Step();
    // Created while A is the active scene, so it would be swept away with fromA if it were not
    // marked as persistent.
    GameObject* registry = engine.CreateObject("registry");
    engine.DontDestroyOnLoad(registry);
    engine.Scenes().LoadScene("B");
    EXPECT_NE(engine.Find("fromA"), nullptr) << "the load happens at the end of the frame";
    engine.Step();
    EXPECT_EQ(engine.Find("fromA"), nullptr);
    EXPECT_NE(engine.Find("fromB"), nullptr);
    EXPECT_NE(engine.Find("registry"), nullptr);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "B");
    // The first load has no scene to leave, so its "from" name is empty and the entry starts with
    // ">".
    EXPECT_EQ(changes, (std::vector<std::string>{">A", "A>B"}));
    // A name that was not registered is refused by the return value.
    EXPECT_FALSE(engine.Scenes().LoadScene("Nowhere"));
}

TEST(Hierarchy, TransformsComposeAndFindFollowsNamesAndPaths) {
    Engine engine;
    GameObject* root = engine.CreateObject("root");
    root->SetPosition({10, 0});
    root->SetRotation(90);
    root->SetLocalScale(2);
    GameObject* panel = engine.CreateObject("Panel", root);
    GameObject* button = engine.CreateObject("PlayButton", panel);
    button->SetLocalPosition({1, 0});
    // Worked from the inside out: local (1, 0) is scaled by 2 to (2, 0), turned 90 degrees to (0,
    // 2), then moved by the root's (10, 0) to (10, 2). The panel adds nothing.
    const engine::Vec2 p = button->Position();
    // A tolerance is needed because the sine and cosine of 90 degrees are not exact in floating
    // point.
    EXPECT_NEAR(p.x, 10.0f, 1e-4);
    EXPECT_NEAR(p.y, 2.0f, 1e-4);
    // Takes a world position, so the parents' transforms must be undone: (0, 0) less (10, 0) is
    // (-10, 0), turned back it is (0, 10), and halved it gives local (0, 5).
    button->SetPosition({0, 0});
    EXPECT_NEAR(button->Position().x, 0.0f, 1e-4);
    // The button is a grandchild, so Find has to look deeper than direct children, while FindPath
    // goes down one name at a time.
    EXPECT_EQ(root->Find("PlayButton"), button);
    EXPECT_EQ(root->FindPath("Panel/PlayButton"), button);
    EXPECT_EQ(root->FindPath("Panel/Missing"), nullptr);
    // The button's own flag is untouched; it is skipped because its parent is inactive.
    panel->SetActive(false);
    EXPECT_EQ(engine.Find("PlayButton"), nullptr);
    EXPECT_EQ(engine.FindIncludingInactive("PlayButton"), button);
}

}  // namespace

namespace {

TEST(Destruction, QueuedObjectDestroyedImmediatelyIsFreedOnce) {
    engine::Engine engine;
    auto* parent = engine.CreateObject("parent");
    auto* child = engine.CreateObject("child", parent);
    engine.Destroy(child);  // queued for the end of the frame
    // Frees the child along with its parent while the child is still queued, so the following Step
    // must not free it again.
    engine.DestroyImmediate(parent);
    EXPECT_EQ(engine.ObjectCount(), 0u);
    engine.Step();
    auto* again = engine.CreateObject("again");
    engine.Destroy(again);
    // The engine goes away before the end of the frame that would have freed it.
}

TEST(Hierarchy, FindSkipsInactiveObjectsThatShareAName) {
    engine::Engine engine;
    // The hidden pair is created first, so a search that stopped at the first matching name would
    // return the wrong objects.
    auto* hidden = engine.CreateObject("Panel");
    engine.CreateObject("Button", hidden);
    hidden->SetActive(false);
    auto* shown = engine.CreateObject("Panel");
    auto* button = engine.CreateObject("Button", shown);
    EXPECT_EQ(engine.Find("Button"), button);
    EXPECT_EQ(engine.Find("Panel"), shown);
}

// The visit and the list must agree: the pool's spawn hooks and the battle's drawing use the visit.
TEST(Hierarchy, ComponentsInChildrenVisitedInTheOrderTheyAreListed) {
    engine::Engine engine;
    auto* root = engine.CreateObject("root");
    auto* first = engine.CreateObject("first", root);
    auto* hidden = engine.CreateObject("hidden", root);
    auto* underHidden = engine.CreateObject("underHidden", hidden);  // active itself, hidden by its parent
    auto* last = engine.CreateObject("last", root);
    // One component for each object; "first" gets another below, which is why its name is expected
    // twice in a row.
    for (GameObject* o : {root, first, hidden, underHidden, last}) o->AddComponent<Quiet>();
    first->AddComponent<Quiet>();
    // Destroys the extra component, not the object, so "last" is still listed once for the
    // component it got in the loop.
    engine.Destroy(last->AddComponent<Quiet>());  // pending destruction: no longer listed
    hidden->SetActive(false);

    auto visited = [](const GameObject& from, bool includeInactive) {
        std::vector<Quiet*> out;
        from.ForEachComponentInChildren<Quiet>([&](Quiet* q) { out.push_back(q); }, includeInactive);
        return out;
    };
    auto owners = [](const std::vector<Quiet*>& found) {
        std::vector<std::string> names;
        for (const Quiet* q : found) names.push_back(q->Object().Name());
        return names;
    };
    using Names = std::vector<std::string>;
    // Parents come before their children and siblings keep creation order. An inactive object
    // takes its whole subtree out, so underHidden is left out although its own flag is on.
    EXPECT_EQ(owners(visited(*root, false)), (Names{"root", "first", "first", "last"}));
    EXPECT_EQ(owners(visited(*root, true)),
              (Names{"root", "first", "first", "hidden", "underHidden", "last"}));
    EXPECT_TRUE(visited(*underHidden, false).empty());  // inactive through an ancestor
    EXPECT_EQ(owners(visited(*underHidden, true)), (Names{"underHidden"}));
    for (const bool includeInactive : {false, true}) {
        for (GameObject* from : {root, hidden, underHidden}) {
            // Compares pointers rather than names, so two components on one object cannot be
            // swapped unnoticed.
            EXPECT_EQ(visited(*from, includeInactive), from->GetComponentsInChildren<Quiet>(includeInactive))
                << from->Name() << (includeInactive ? " with inactive" : "");
        }
    }
}

}  // namespace

namespace {

struct CountingService {
    // The engine builds the service by passing itself, so this constructor signature is needed
    // even though the argument is not used.
    explicit CountingService(engine::Engine&) { ++alive; }
    ~CountingService() { --alive; }
    static inline int alive = 0;
};

TEST(Services, MadeOnceOnFirstUseAndReleasedAfterEveryObject) {
    struct Probe : engine::Component {
        bool* seen = nullptr;
        // Runs during the engine's destruction and records whether the service still exists then,
        // as objects may use services in their last hook.
        void OnDestroy() override { *seen = CountingService::alive == 1; }
    };
    // Declared outside the engine's scope because the probe writes to it while the engine is being
    // destroyed.
    bool seen = false;
    {
        engine::Engine engine;
        // FindService only looks and creates nothing, so it returns null until Service has been
        // called.
        EXPECT_EQ(engine.FindService<CountingService>(), nullptr);
        auto& first = engine.Service<CountingService>();
        EXPECT_EQ(&first, &engine.Service<CountingService>());
        engine.CreateObject("probe")->AddComponentWith<Probe>([&](Probe& p) { p.seen = &seen; });
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(CountingService::alive, 0);
}

}  // namespace
