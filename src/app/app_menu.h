#pragma once
#include <string>
#include <string_view>

namespace zelvanor::host {
class App;
}

namespace zelvanor {

// Builds the menu bar (Zelvanor, Edit, Window) above the page; returns an error text or an
// empty text.
std::string setup_app_menu(host::App& app);

// "app-settings" sends "navigate" with "/app-settings"; every other id does nothing.
void handle_menu_event(host::App& app, std::string_view id);

}  // namespace zelvanor
