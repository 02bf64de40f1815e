#pragma once
// ScriptedProbe: a HookProbe whose hooks also run actions set by the test, so a test can
// make a component misbehave (destroy itself, fail, start routines) at a chosen hook.
// Created with AddComponent<ScriptedProbe>(&journal, "label"), so even the hooks that run
// inside AddComponent are journaled.

#include "support/HookProbe.h"
#include "support/TestWorld.h"

#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using Journal = std::vector<std::string>;

class ScriptedProbe : public HookProbe {
public:
    using Action = std::function<void(ScriptedProbe&)>;

    ScriptedProbe() = default;
    ScriptedProbe(Journal* j, std::string l) {
        journal = j;
        label = std::move(l);
    }

    // Run after the hook is journaled; empty: nothing.
    Action onCreate, onEnable, onStart, onFixedUpdate, onUpdate, onDisable, onDestroy;

protected:
    void OnCreate() override { HookProbe::OnCreate(); Run(onCreate); }
    void OnEnable() override { HookProbe::OnEnable(); Run(onEnable); }
    void OnStart() override { HookProbe::OnStart(); Run(onStart); }
    void OnFixedUpdate() override { HookProbe::OnFixedUpdate(); Run(onFixedUpdate); }
    void OnUpdate() override { HookProbe::OnUpdate(); Run(onUpdate); }
    void OnDisable() override { HookProbe::OnDisable(); Run(onDisable); }
    void OnDestroy() override { HookProbe::OnDestroy(); Run(onDestroy); }

private:
    void Run(const Action& action) {
        if (action) action(*this);
    }
};

// A fixture with a journal of hooks and a world whose probes write into it.
class ProbeFixture : public ::testing::Test {
protected:
    ScriptedProbe& Probe(SceneObject& object, const std::string& label) {
        return object.AddComponent<ScriptedProbe>(&journal, label);
    }
    // Journal lines from here on.
    Journal Take() {
        Journal out;
        out.swap(journal);
        return out;
    }

    Journal journal; // outlives the world, whose destruction still runs hooks
    TestWorld w;
};
