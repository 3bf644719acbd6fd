// Alerts on the desktop are in-game dialogs (the "AlertDialog" template); without one
// (a run with no interface) the alert goes to the log.
#include "engine/core/Log.hpp"
#include "framework/services/Alert.hpp"
#include "framework/services/Dialog.hpp"
#include "framework/services/native/NativeSettings.hpp"

namespace vantor::framework::services {

void FillAlertSlots() {
    Alert::show += [](const std::string& title, const std::string& message) {
        Dialog* dialog = Dialog::Find(NativeSettings::Get().notices.alertDialog);
        if (!dialog) {
            engine::Log::Info("Alert: " + title + ": " + message);
            return;
        }
        dialog->Open({title, message, {}, {}, nullptr});
    };
}

}  // namespace vantor::framework::services
