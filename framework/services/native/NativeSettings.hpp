#pragma once
// The desktop package's settings, from the YAML text "Settings/settings.native": the
// addresses the store, review, social and mail links open (with {id}, {name} and
// {package} filled in), and the in-game notices. Addresses are authored, none built in.
#include <string>

#include "engine/core/Fields.hpp"

namespace vantor::framework::services {

struct NativeSettings : engine::Fields {
    struct Links : engine::Fields {
        std::string store;
        std::string review;
        std::string twitter;
        std::string facebook;
        std::string instagram;
        std::string youtube;
        std::string mail;
        void VisitFields(engine::FieldVisitor& v) override;
    };
    struct Notices : engine::Fields {
        // The screen whose first showing brings up the notifications that fell due.
        std::string showOnScreen = "Menu";
        std::string title = "NEWS";
        // The dialogs' object names.
        std::string alertDialog = "AlertDialog";
        void VisitFields(engine::FieldVisitor& v) override;
    };

    Links links;
    Notices notices;
    void VisitFields(engine::FieldVisitor& v) override;

    // Read once; without the text every link stays empty (and opens nothing).
    static const NativeSettings& Get();
    static NativeSettings FromYaml(std::string_view text, const std::string& label);
    static void Override(const NativeSettings& s);

    // `pattern` with "{id}", "{name}" and "{package}" replaced by the values, each
    // percent-encoded but for letters, digits, "-._~" and "/".
    static std::string Fill(const std::string& pattern, const std::string& id, const std::string& name = {},
                            const std::string& package = {});
};

// The desktop's own slots, one function per service (each file of this folder).
void FillMediaSlots();
void FillAlertSlots();
void FillNotificationsSlots();

}  // namespace vantor::framework::services
