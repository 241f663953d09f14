#pragma once

namespace game {

struct CameraView;
class CharacterSpawner;
class EconomyController;

// The battle a unit fights in, as the unit sees it. The game controller implements it and is Current
// while its battle is open; a unit takes its collaborators from it when it is created.
class UnitBattle {
public:
    static inline UnitBattle* Current = nullptr;

    virtual ~UnitBattle() = default;
    virtual CharacterSpawner* Spawner() const = 0;
    virtual EconomyController* Economy() const = 0;
    virtual const CameraView* Camera() const = 0;
};

}  // namespace game
