#pragma once
// An in-game message box over the game: a title, a message and one or two buttons. The
// desktop's alerts and the privacy question are dialogs; each template names its own
// (found by name). Requests made while one is up wait their turn. Escape answers with
// the cancel button (or the only one). Dialogs run on unscaled time and hold the back
// key while they are up.
#include <deque>
#include <functional>
#include <string>

#include "framework/entities/Button.hpp"
#include "framework/entities/Text.hpp"
#include "framework/presentations/Popup.hpp"

namespace vantor::framework::services {

class Dialog : public Popup {
public:
    static constexpr const char* backKey = "Escape";
    static constexpr const char* fadeTweenName = "dialog.fade";

    struct Request {
        std::string title;
        std::string message;
        std::string confirm;  // empty: the template's label
        std::string cancel;   // empty: the template's label (ignored without a cancel button)
        // true when confirmed, false when cancelled (or dismissed with Escape).
        std::function<void(bool)> answered;
    };

    std::string_view TypeName() const override { return "Vantor.Framework.Services.Dialog"; }
    void VisitFields(engine::FieldVisitor& v) override;
    void Subscribe() override;

    Node* panel = nullptr;
    Text* titleText = nullptr;
    Text* messageText = nullptr;
    Button* confirmButton = nullptr;
    Text* confirmText = nullptr;
    Button* cancelButton = nullptr;
    Text* cancelText = nullptr;

    // Shows at once, or after the ones already waiting.
    void Open(Request request);
    // Answers the dialog that is up (as its buttons do).
    void Answer(bool confirmed);
    // Drops the one that is up without an answer, and every waiting one.
    void CloseAll();
    bool IsOpen() const { return open_; }
    size_t waiting() const { return queue_.size(); }
    const Request& current() const { return current_; }

    // The dialog whose object has that name (instantiated at load), or null.
    static Dialog* Find(std::string_view name);
    // Whether any dialog is up.
    static bool AnyOpen();

protected:
    void Update() override;
    void OnStartShowing() override;
    void OnStartHiding() override;
    void OnFinishHiding() override;

private:
    void ShowNext();
    std::deque<Request> queue_;
    Request current_;
    bool open_ = false;
    bool answering_ = false;
    bool answer_ = false;
    bool bound_ = false;
};

}  // namespace vantor::framework::services
