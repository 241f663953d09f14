#pragma once

#include <string>
#include <vector>

#include "engine/component.h"

namespace game {

// A reminder the device would show while the app is closed.
struct LocalNotification {
    int Id = 0;
    std::string Title;
    std::string Text;
    double DelaySeconds = 0.0;
};

// The registry's place for local notifications. The game schedules none today; on a desktop this
// stand-in only records and logs what it was asked, so a future reminder has its home and its test.
class NotificationController : public engine::Component {
public:
    // A notification with the Id of a scheduled one replaces it.
    void Schedule(LocalNotification notification);
    void Cancel(int id);
    void CancelAll();

    // Still pending, in scheduling order.
    const std::vector<LocalNotification>& Scheduled() const { return scheduled_; }
    // Ids passed to Cancel, oldest first.
    const std::vector<int>& Cancelled() const { return cancelled_; }

private:
    std::vector<LocalNotification> scheduled_;
    std::vector<int> cancelled_;
};

}  // namespace game
