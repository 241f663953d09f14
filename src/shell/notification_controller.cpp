/*
 * Keeps pending notifications in memory, at most one per Id, beside a growing record of cancelled
 * Ids.
 */
#include "shell/notification_controller.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"

namespace game {

void NotificationController::Schedule(LocalNotification notification) {
    engine::Log::Debug("Notification {} scheduled in {} s: {}", notification.Id, notification.DelaySeconds,
                       notification.Title);
    // Erasing before appending moves a rescheduled notification to the end of the order.
    std::erase_if(scheduled_, [&](const LocalNotification& n) { return n.Id == notification.Id; });
    scheduled_.push_back(std::move(notification));
}

void NotificationController::Cancel(int id) {
    engine::Log::Debug("Notification {} cancelled", id);
    std::erase_if(scheduled_, [id](const LocalNotification& n) { return n.Id == id; });
    // Recorded even if nothing with this Id was pending.
    cancelled_.push_back(id);
}

void NotificationController::CancelAll() {
    engine::Log::Debug("All notifications cancelled");
    // The Ids must be copied before the list is cleared.
    for (const LocalNotification& n : scheduled_) cancelled_.push_back(n.Id);
    scheduled_.clear();
}

}  // namespace game
