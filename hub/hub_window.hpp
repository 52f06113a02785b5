// The application object that the window framework drives: the hub's frame update and its part
// of closing, every other operation the framework's default.
#pragma once

#include <utility>

#include "hub/create_hub_app.hpp"
#include "hub/hub_app.hpp"
#include "hub/update_frame.hpp"
#include "ui/app.hpp"

namespace sorvel::hub {

class HubWindow final : public ui::App {
public:
    explicit HubWindow(HubApp app) : app_(std::move(app)) {}
    ~HubWindow() override { drop_hub_app(app_); }
    HubWindow(const HubWindow&) = delete;
    HubWindow& operator=(const HubWindow&) = delete;
    void update(ui::Context& context) override { update_hub_frame(app_, context); }
    void on_exit() override { close_hub_app(app_); }

private:
    HubApp app_;
};

}  // namespace sorvel::hub
