/*
 * Registers the analytics resets during static initialisation; order 6 runs after app (12) and
 * battle (11).
 */
#include "analytics/analytics_controller.h"
#include "analytics/game_events.h"
#include "support/game_statics.h"

namespace {
const test::StaticsReset analyticsStatics(6, [] {
    game::AnalyticsController::ResetStatics();
    game::GameEvents::ResetStatics();
});
}  // namespace
