#include "Scenario.h"

#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/World.h"

#include <cstdio>
#include <sstream>

namespace {

SceneObject* FindAny(const World& world, const std::string& name) {
    for (SceneObject* o : world.Objects()) {
        if (o->name == name) return o;
    }
    return nullptr;
}

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g", v);
    return buf;
}

void Step(const World& world, const std::string& text) {
    std::fflush(stderr);
    std::printf("[%9.3f] %-7s %s\n", world.time.time, "step", text.c_str());
    std::fflush(stdout);
}

} // namespace

bool ParseScenario(const std::string& text, Scenario& out, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    Scenario parsed;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::istringstream line(raw);
        ScenarioStep step;
        step.line = lineNo;
        if (!(line >> step.command) || step.command[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why + ": " + raw;
            return false;
        };
        const std::string& c = step.command;
        if (c == "wait" || c == "load") {
            if (!(line >> step.number)) return fail("expected a number");
            if (c == "wait" && step.number < 0) return fail("a wait can't be negative");
        } else if (c == "click" || c == "print") {
            if (!(line >> step.name)) return fail("expected an object name");
        } else if (c == "slider") {
            if (!(line >> step.name >> step.number)) return fail("expected an object name and a value");
        } else if (c == "say") {
            std::getline(line >> std::ws, step.name);
        } else if (c != "screen") {
            return fail("unknown command '" + c + "'");
        }
        std::string extra;
        if (c != "say" && line >> extra) return fail("unexpected '" + extra + "'");
        parsed.steps.push_back(step);
    }
    out = std::move(parsed);
    return true;
}

void PrintState(const World& world, const std::string& text) {
    std::fflush(stderr);
    std::printf("[%9.3f] %-7s %s\n", world.time.time, "state", text.c_str());
    std::fflush(stdout);
}

std::string DescribeObject(const World& world, const std::string& name) {
    SceneObject* o = FindAny(world, name);
    if (!o) return name + ": no such object";
    std::string s = name + ": " + (o->ActiveInHierarchy() ? "active" : "inactive");
    if (auto* t = o->GetComponent<Text>()) s += ", text \"" + t->text + "\"";
    if (auto* sl = o->GetComponent<Slider>()) s += ", slider " + Number(sl->Value());
    if (auto* b = o->GetComponent<Button>()) s += b->interactable ? ", button" : ", button (not interactable)";
    if (auto* a = o->GetComponent<AudioSource>()) {
        s += ", audio volume " + Number(a->volume);
        s += a->IsPlaying() ? " playing" : (a->IsPaused() ? " paused" : " stopped");
    }
    return s;
}

void RunScenario(World& world, const Scenario& scenario, double frameTime, double length) {
    double elapsed = 0;
    auto advance = [&](double seconds) {
        long frames = static_cast<long>(seconds / frameTime + 0.5);
        for (long i = 0; i < frames; ++i) world.Step(frameTime);
        elapsed += static_cast<double>(frames) * frameTime;
    };
    for (const ScenarioStep& step : scenario.steps) {
        const std::string& c = step.command;
        if (c == "wait") {
            advance(step.number);
        } else if (c == "say") {
            Step(world, step.name);
        } else if (c == "print") {
            PrintState(world, DescribeObject(world, step.name));
        } else if (c == "screen") {
            const Screen& sc = world.screen;
            PrintState(world, std::string("screen: ") + ScreenOrientationName(sc.Orientation()) +
                                  ", auto-rotation portrait " + (sc.autorotateToPortrait ? "on" : "off") +
                                  ", upside-down " + (sc.autorotateToPortraitUpsideDown ? "on" : "off") +
                                  ", landscape-left " + (sc.autorotateToLandscapeLeft ? "on" : "off") +
                                  ", landscape-right " + (sc.autorotateToLandscapeRight ? "on" : "off"));
        } else if (c == "load") {
            Step(world, "load scene " + Number(step.number));
            world.LoadScene(static_cast<int>(step.number));
            advance(frameTime);
        } else {
            SceneObject* o = world.Find(step.name);
            if (c == "click") {
                Button* b = o ? o->GetComponent<Button>() : nullptr;
                if (!b) {
                    world.log.Error("scenario line " + std::to_string(step.line) + ": no active button '" +
                                    step.name + "'");
                    continue;
                }
                Step(world, "click " + step.name);
                if (!b->Click()) Step(world, step.name + " ignored the click");
            } else if (c == "slider") {
                Slider* s = o ? o->GetComponent<Slider>() : nullptr;
                if (!s) {
                    world.log.Error("scenario line " + std::to_string(step.line) + ": no active slider '" +
                                    step.name + "'");
                    continue;
                }
                Step(world, "slider " + step.name + " to " + Number(step.number));
                s->SetValue(static_cast<float>(step.number));
            }
        }
    }
    if (length > elapsed) advance(length - elapsed);
}
