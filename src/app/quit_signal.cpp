/*
 * Turns a termination signal into a flag that a component polls each frame, so quitting starts
 * from the frame loop and not inside the handler.
 */
#include "app/quit_signal.h"

#include <csignal>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace game {
namespace {

// A signal can interrupt any code, so the handler only stores to this type.
volatile std::sig_atomic_t receivedSignal = 0;

extern "C" void NoteQuitSignal(int signal) {
    receivedSignal = signal;
}

}  // namespace

void InstallQuitSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    // A slow write in progress finishes instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int QuitSignalReceived() {
    return receivedSignal;
}

void ResetQuitSignal() {
    receivedSignal = 0;
}

void QuitSignalWatch::Update() {
    if (QuitSignalReceived() != 0) Object().Owner().Quit();
}

}  // namespace game
