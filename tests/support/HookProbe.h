#pragma once
// A component that records the hooks it receives, in order, into a shared journal.

#include "platform/scene/Component.h"

#include <string>
#include <vector>

class HookProbe : public Component {
public:
    std::vector<std::string>* journal = nullptr; // where "<label>:<hook>" lines go
    std::string label = "probe";

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnFixedUpdate() override { Note("fixed"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* hook) {
        if (journal) journal->push_back(label + ":" + hook);
    }
};
