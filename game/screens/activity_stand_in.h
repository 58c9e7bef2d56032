#pragma once

#include "game/activities/common/setting_playarea.h"
#include "game/app/screen.h"

// What an activity shows until its own scene is built: its background, its settings panel and the
// back key to the hub.
class ActivityStandIn : public Screen {
  public:
    struct Look {
        const char* background;
        int panelZ;
        bool opensGate;  // entered while input may be off
    };

    bool init() override;
    Setting_Playarea* panel() const { return panel_; }

  protected:
    explicit ActivityStandIn(Look look) : look_(look) {}
    void onBackKey() override;

  private:
    Look look_;
    Setting_Playarea* panel_ = nullptr;
};
