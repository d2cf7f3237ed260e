/*
 * Turns engine callbacks into text that tests can compare: a callback appends one line such as
 * "p:frame", so probes sharing a journal show the order between components. The line is written
 * before the hook runs, so whatever the hook causes is recorded after it. Only then picks out
 * lines by their ending.
 */
#pragma once
// A component that writes every callback it gets into a shared journal, with optional hooks.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace Brimwell::Engine::Testing {

using Journal = std::vector<std::string>;

class Probe : public Component {
public:
    Probe(Journal& journal, std::string tag, int order = ExecutionOrder::Default)
        : journal_(journal), tag_(std::move(tag)), order_(order) {}

    int ExecutionOrder() const override { return order_; }

    // An empty hook is skipped, since calling an empty std::function throws.
    std::function<void(Probe&)> onStart, onFrame, onLateFrame, onDestroyed;

protected:
    void OnCreate() override { Note("create"); }
    void OnEnabled() override { Note("enable"); }
    void OnStart() override {
        Note("start");
        if (onStart) onStart(*this);
    }
    void OnFrame() override {
        Note("frame");
        if (onFrame) onFrame(*this);
    }
    void OnLateFrame() override {
        Note("late");
        if (onLateFrame) onLateFrame(*this);
    }
    void OnDisabled() override { Note("disable"); }
    void OnDestroyed() override {
        Note("destroy");
        if (onDestroyed) onDestroyed(*this);
    }
    void OnAppPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnAppFocus(bool focused) override { Note(focused ? "focus" : "blur"); }
    void OnAppQuit() override { Note("quit"); }

private:
    void Note(const char* what) { journal_.push_back(tag_ + ":" + what); }

    // Held by reference, so the journal must outlive the probe, whose teardown still writes to it.
    Journal& journal_;
    std::string tag_;
    int order_;
};

// The journal lines with the given suffix, in order (e.g. every ":frame").
inline Journal Only(const Journal& journal, const std::string& suffix) {
    Journal out;
    // The size test comes first because the unsigned subtraction would wrap on a line shorter than
    // the suffix.
    for (const auto& line : journal)
        if (line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(line);
    return out;
}

}  // namespace Brimwell::Engine::Testing
