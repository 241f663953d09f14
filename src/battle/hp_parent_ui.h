#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/life.h"
#include "engine/math.h"
#include "engine/object_pool.h"
#include "shell/big_number.h"

namespace game {

class BattleCamera;
class CameraController;
class Character;
class HpUI;

// The creative look of the health labels; off unless creative mode turns it on.
struct HpCreativeLook {
    bool IsColorChanged = false;
    engine::Color HomeColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color EnemyColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool IsScaleChanged = false;
    float Scale = 1.0f;
};

// The floating health labels of every unit on the field: one pooled label per unit, handed out when the
// unit spawns, moved over it every frame and taken back when it dies.
class HpParentUI : public engine::Component {
public:
    // The kind that shows "$" instead of its health.
    static constexpr int GOLD_UNIT_ID = 5;

    engine::Prefab HpUITemplate;
    HpCreativeLook Creative;
    // The zoom ratio's source and the camera that maps world to screen; both taken from the open battle
    // when not set.
    game::CameraController* CameraController = nullptr;
    engine::Handle<BattleCamera> Camera;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void OnCharacterSpawned(Character* character);
    // Takes the unit's label back; a unit without one is logged.
    void OnCharacterDied(Character* character);

    bool Contains(const Character* character) const;
    HpUI* LabelOf(const Character* character) const;
    std::size_t Count() const { return HpUIs.size(); }

    // The text a label shows for the unit.
    static std::string HealthText(const Character& character);
    // The canvas point over a world point, for the battle camera, the render resolution and a canvas of
    // `referenceSize` fitted into it.
    engine::Vec2 WorldToCanvas(engine::Vec2 world, engine::Vec2 referenceSize) const;

private:
    struct LifeIdLess {
        bool operator()(engine::LifeId a, engine::LifeId b) const {
            return a.index != b.index ? a.index < b.index : a.generation < b.generation;
        }
    };
    struct Entry {
        engine::Handle<Character> character;
        engine::Handle<HpUI> label;
        // The health last written into the label: the text is formatted again only when it changes.
        bool hasText = false;
        BigNumber textHealth;
        const void* textUnitData = nullptr;
    };

    // Where labels go this frame: the canvas's reference size and this rect's corner in it.
    struct Placement {
        engine::Vec2 canvasSize;
        engine::Vec2 origin;
    };
    Placement CurrentPlacement() const;
    void Place(Entry& entry, std::optional<Placement> placement = std::nullopt);
    void Release(HpUI* label);
    engine::ObjectPool& Pool();
    const BattleCamera* ResolveCamera();
    engine::Vec2 CanvasSize() const;
    float ZoomChangeRatio();

    // Keyed by the unit's life id, so a unit that is gone never matches a new one at the same address.
    std::map<engine::LifeId, Entry, LifeIdLess> HpUIs;
    std::unique_ptr<engine::ObjectPool> pool;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
