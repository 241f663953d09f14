#pragma once

#include "engine/component.h"

namespace game {

// SIGINT and SIGTERM ask the game to end in order instead of killing it: the handler only notes the
// signal, and the frame loop reads it, quits and writes everything before the process ends.
void InstallQuitSignalHandlers();
// The signal that asked the game to end, or 0.
int QuitSignalReceived();
// Forgets a received signal (tests).
void ResetQuitSignal();

// Asks the engine to quit in the first frame after a signal arrived; lives on a persistent object.
class QuitSignalWatch : public engine::Component {
public:
    void Update() override;
};

}  // namespace game
