#pragma once
// A machine whose states are the screens and popups: every registered Screen and
// Popup class gets a UIState named after it, and LinkToState makes entering that
// state show the presentation and leaving it hide it. Popups stack over the current
// screen state.
#include <functional>
#include <string>
#include <vector>

#include "framework/managers/NodeTypes.hpp"
#include "framework/states/StateMachine.hpp"

namespace vantor::framework {

class Presentation;

class BaseUIStateMachine : public StateMachine<UIState> {
public:
    // `extraStates`: the UIState classes of the game, each registered under its class
    // name after the presentations' states (first registration wins).
    explicit BaseUIStateMachine(const StateClasses<UIState>& extraStates = {});
    std::string_view MachineName() const override { return "BaseUIStateMachine"; }

    // Told (current state, target popup or "null") before every screen or popup change.
    std::function<void(const std::string&, const std::string&)> stateChanging;

    const std::vector<std::string>& GetScreenNames() const { return screenNames_; }
    const std::vector<std::string>& GetPopupNames() const { return popupNames_; }
    const std::vector<UIState*>& popupsStack() const { return popupsStack_; }

    void OverrideState(std::unique_ptr<UIState> state);
    void LinkToState(Presentation& presentation);

    template <typename T>
    void ChangeScreen() {
        ChangeScreen(NameOf<T>());
    }
    void ChangeScreen(const std::string& name);
    template <typename T>
    void ShowPopup() {
        ShowPopup(NameOf<T>());
    }
    void ShowPopup(const std::string& name);
    void ClosePopup();
    void CloseAllPopups();
    void CloseScreen();
    void BackToPreviousScreen();

protected:
    void GatherPresentationStates(const StateClasses<UIState>& extraStates);

private:
    template <typename T>
    static std::string NameOf() {
        const NodeType* t = NodeTypes::Find(typeid(T));
        if (!t) throw std::logic_error(std::string("Presentation class <b>") + typeid(T).name() + "</b> is not registered.");
        return ShortName(t->name);
    }
    static std::string ShortName(const std::string& registered);
    void Tell(const std::string& from, const std::string& to) {
        if (stateChanging) stateChanging(from, to);
    }

    std::vector<std::string> screenNames_;
    std::vector<std::string> popupNames_;
    std::vector<UIState*> popupsStack_;
};

}  // namespace vantor::framework
