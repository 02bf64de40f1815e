/*
 * Turns a scenario's text into checked steps and plays them against the host's World.
 * ParseScenario rejects malformed lines up front, so RunScenario can use a step's fields without
 * checking them again. Most steps print a line, feed input into the World and advance it by whole
 * frames, since input takes effect only when a frame runs. DescribeObject and DescribeTree supply
 * the text for the print and tree commands. What lies outside the World, such as the window, the
 * network or a relaunch, is reached through the host's optional hooks.
 */
#include "Scenario.h"

#include "backends/ConsoleLog.h"

#include "platform/audio/Audio.h"
#include "platform/input/InputAxes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/scene/World.h"
#include "wheel/FortuneSpinWheel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Goes through the whole object list, so it also finds inactive objects, which print and tree need
// to show. When several share a name, the first in the list wins.
SceneObject* FindAny(const World& world, const std::string& name) {
    for (SceneObject* o : world.Objects()) {
        if (o->name == name) return o;
    }
    return nullptr;
}

// Keeps four significant digits: 1.23456 prints as 1.235 and 123456 as 1.235e+05.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

// "(x, y, z)" with no "-0".
std::string Vec(Vector3 v) {
    // Float noise near 0 (and -0) prints as 0.
    auto c = [](float f) { return Number(std::fabs(f) < 5e-4f ? 0.0 : static_cast<double>(f)); };
    return "(" + c(v.x) + ", " + c(v.y) + ", " + c(v.z) + ")";
}

std::string Rgba(Color c) {
    return "(" + Number(c.r) + ", " + Number(c.g) + ", " + Number(c.b) + ", " + Number(c.a) + ")";
}

// One printed line in the log's format.
void Print(const World& world, const char* kind, const std::string& text) {
    ConsoleLog::Print(stdout, world.time.time, kind, text);
}

} // namespace

// Stops at the first bad line and returns false with that line quoted in `error`. The steps gather
// in a local Scenario, so `out` is left untouched on failure.
bool ParseScenario(const std::string& text, Scenario& out, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    Scenario parsed;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Each line gets a stream of its own, so a missing operand fails here and can't be taken
        // from the next line.
        std::istringstream line(raw);
        ScenarioStep step;
        step.line = lineNo;
        // Blank lines and # comments make no step, but they have already been counted, so the
        // numbers in messages match the text.
        if (!(line >> step.command) || step.command[0] == '#') continue;
        // Always returns false, so that `return fail(...)` both sets the message and ends the
        // parse.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why + ": " + raw;
            return false;
        };
        const std::string& c = step.command;
        if (c == "wait" || c == "load") {
            if (!(line >> step.number)) return fail("expected a number");
            if (c == "wait" && step.number < 0) return fail("a wait can't be negative");
        } else if (c == "pref") {
            std::string value;
            if (!(line >> step.name >> value)) return fail("expected a preference's key and an int or none");
            char* end = nullptr;
            // `end` shows how much of the word was a number. "12x" stops at the x and is refused,
            // "-3" passes, and "none" is sorted out just below before the test for leftovers.
            step.number = std::strtol(value.c_str(), &end, 10);
            if (value == "none") {
                // A negative frame count is the mark for deletion, which RunScenario tests; the
                // number itself can't serve, since any int is a valid value.
                step.frames = -1; // delete the key
            } else if (end == value.c_str() || *end != '\0') {
                return fail("expected an int or none");
            }
        } else if (c == "click" || c == "print" || c == "show" || c == "tree" || c == "review" || c == "screenshot") {
            if (!(line >> step.name)) return fail("expected a name");
        } else if (c == "slider") {
            if (!(line >> step.name >> step.number)) return fail("expected an object name and a value");
        } else if (c == "tap") {
            std::string first;
            if (!(line >> first)) return fail("expected an object name or a point");
            char* end = nullptr;
            // The first word decides the form. "tap 960 540" is a point because 960 is wholly a
            // number, while "tap 3Button" is a name because the conversion stops at the B. An
            // object whose whole name is a number therefore can't be tapped by name.
            step.x = std::strtod(first.c_str(), &end);
            if (end != first.c_str() && *end == '\0') {
                if (!(line >> step.y)) return fail("expected the point's y");
            } else {
                step.name = first;
            }
        } else if (c == "drag") {
            // At least one frame, because RunScenario divides by this count.
            if (!(line >> step.name >> step.x >> step.y >> step.frames) || step.frames < 1) {
                return fail("expected an object name, a movement in pixels and a number of frames");
            }
        } else if (c == "hold") {
            if (!(line >> step.name >> step.x >> step.y)) return fail("expected an object name and a movement in pixels");
        } else if (c == "release") {
            if (!(line >> step.name)) return fail("expected the held object's name");
        } else if (c == "stick") {
            if (!(line >> step.name >> step.x >> step.y >> step.number) || step.number < 0) {
                return fail("expected an object name, a movement in pixels and the seconds to hold");
            }
        } else if (c == "axis") {
            if (!(line >> step.name >> step.number)) return fail("expected an axis name and a value");
            if (!InputAxes::IsAxis(step.name)) return fail("the axes are Horizontal and Vertical");
        } else if (c == "say") {
            // Takes the rest of the line, spaces included, after skipping the blanks that follow
            // the command. Nothing after it is an error, so the text may be empty.
            std::getline(line >> std::ws, step.name);
        } else if (c == "network") {
            if (!(line >> step.name) || (step.name != "up" && step.name != "down")) return fail("expected up or down");
        } else if (c != "relaunch") {
            // relaunch has no operands, so it passes the whole chain and needs naming only here to
            // be accepted. A new command needs a branch above and one in RunScenario.
            return fail("unknown command '" + c + "'");
        }
        std::string extra;
        // Catches leftovers of every other command: "wait 2 3" fails on 3, and "wait 2s" on the s
        // left after the number.
        if (c != "say" && line >> extra) return fail("unexpected '" + extra + "'");
        parsed.steps.push_back(step);
    }
    out = std::move(parsed);
    return true;
}

// Each component the object has adds its own piece to one line, always in this order, and those it
// lacks add nothing. An unknown name gives a message instead of an error, so a scenario can print
// an object that has gone.
std::string DescribeObject(const World& world, const std::string& name) {
    SceneObject* o = FindAny(world, name);
    if (!o) return name + ": no such object";
    std::string s = name + ": " + (o->ActiveInHierarchy() ? "active" : "inactive");
    if (auto* t = o->GetComponent<Text>()) s += ", text \"" + t->text + "\"";
    if (auto* sl = o->GetComponent<Slider>()) s += ", slider " + Number(sl->Value());
    if (auto* b = o->GetComponent<Button>()) s += b->interactable ? ", button" : ", button (not interactable)";
    if (auto* r = o->GetComponent<RectTransform>()) {
        const Vector3 k = o->transform.localScale;
        s += ", at (" + Number(r->anchoredPosition.x) + ", " + Number(r->anchoredPosition.y) + "), scale ";
        // An even scale prints as one number, so (1, 1, 1) gives "scale 1" and (1, 2, 1) gives
        // "scale 1 2 1".
        s += k.x == k.y && k.y == k.z ? Number(k.x) : Number(k.x) + " " + Number(k.y) + " " + Number(k.z);
    }
    if (auto* a = o->GetComponent<AudioSource>()) {
        s += ", audio volume " + Number(a->volume);
        s += a->IsPlaying() ? " playing" : (a->IsPaused() ? " paused" : " stopped");
    }
    if (auto* j = o->GetComponent<Joystick>()) {
        s += ", stick " + Number(j->Horizontal()) + ", " + Number(j->Vertical());
        if (j->Held()) s += " (held)";
    }
    if (auto* body = o->GetComponent<Rigidbody>()) {
        s += ", body at " + Vec(o->transform.Position()) + ", velocity " + Vec(body->Velocity());
    }
    if (o->GetComponent<Camera>()) s += ", camera angles " + Vec(o->transform.LocalEulerAngles());
    if (auto* line = o->GetComponent<LineRenderer>()) {
        s += line->Enabled() ? ", line on" : ", line off";
        s += ", width " + Number(line->startWidth) + ", colour " + Rgba(line->startColor);
        // Only the two ends are shown, leaving out points between them. With fewer than two points
        // there is no segment to describe.
        if (line->PositionCount() >= 2) {
            s += ", from " + Vec(line->GetPosition(0)) + " to " + Vec(line->GetPosition(line->PositionCount() - 1));
        }
    }
    if (auto* wheel = o->GetComponent<FortuneSpinWheel::FortuneSpinWheel>()) {
        s += wheel->m_IsSpinning ? ", spinning at " + Number(wheel->m_SpinSpeed) : ", still";
        s += ", angle " + Number(wheel->m_Rotation) + ", segment " + std::to_string(wheel->m_RewardNumber);
        const int won = wheel->m_RewardNumber;
        // The sign is tested before the cast, since -1 as an unsigned size would become a huge
        // number. A segment without a picture skips this part.
        if (won >= 0 && static_cast<std::size_t>(won) < wheel->m_RewardPictures.size() && wheel->m_RewardPictures[won]) {
            s += ", its picture at scale " + Number(wheel->m_RewardPictures[won]->Owner().transform.localScale.x);
        }
    }
    return s;
}

namespace {
// "Name", "(inactive)" when its own flag is off, then its children in brackets.
void AppendSubtree(const SceneObject& o, std::string& out) {
    // Walks depth first and adds to one shared string, giving for example "Panel (inactive)
    // [Title, Button [Label]]".
    out += o.name;
    // Tests the object's own flag, so a child hidden only by its parent carries no mark; the
    // parent's mark comes before it.
    if (!o.ActiveSelf()) out += " (inactive)";
    if (o.ChildCount() == 0) return;
    out += " [";
    for (int i = 0; i < o.ChildCount(); ++i) {
        if (i > 0) out += ", ";
        AppendSubtree(o.Child(i), out);
    }
    out += "]";
}
} // namespace

// Puts the object's own description first, then its descendants. For the shooter's win panel the
// second part is "; 2 children: WinPanelTitle, WinRestartButton [WinRestartButtonLabel]".
std::string DescribeTree(const World& world, const std::string& name) {
    std::string s = DescribeObject(world, name);
    const SceneObject* o = FindAny(world, name);
    // DescribeObject has already written "no such object" into the text.
    if (!o) return s;
    const int count = o->ChildCount();
    if (count == 0) return s + "; no children";
    s += "; " + std::to_string(count) + (count == 1 ? " child: " : " children: ");
    for (int i = 0; i < count; ++i) {
        if (i > 0) s += ", ";
        AppendSubtree(o->Child(i), s);
    }
    return s;
}

// Plays the steps in order on the calling thread. A step that can't find its object or take its
// screenshot logs an error and the run goes on; only the host's `running` hook ends it early.
void RunScenario(const Scenario& scenario, ScenarioHost& host) {
    const double frameTime = host.frameTime;
    double elapsed = 0;
    auto advance = [&](double seconds) {
        // Rounds to the nearest whole frame, so a division that lands just under 6 still gives 6.
        // At 60 frames a second, wait 0.1 steps 6 frames and wait 0.005 steps none, as 0.3 + 0.5
        // truncates to 0.
        long frames = static_cast<long>(seconds / frameTime + 0.5);
        for (long i = 0; i < frames; ++i) {
            // Asked before every frame, so closing the window cuts a long wait short; the same
            // test at the top of the step loop then ends the run.
            if (host.running && !host.running()) return;
            if (host.beforeFrame) host.beforeFrame();
            host.world->Step(frameTime);
        }
        // Adds the time of the frames stepped, not the seconds asked for, so rounding doesn't
        // build up against host.length.
        elapsed += static_cast<double>(frames) * frameTime;
    };
    Vector2 heldAt{}; // where `hold` pulled the pointer to
    for (const ScenarioStep& step : scenario.steps) {
        if (host.running && !host.running()) return;
        // Fetched again for each step. After an advance the code below also goes back to
        // host.world, so it works on the World the host holds at that moment.
        World& world = *host.world;
        const std::string& c = step.command;
        auto missing = [&](const char* what) {
            world.log.Error("scenario line " + std::to_string(step.line) + ": no active " + what + " '" + step.name + "'");
        };
        if (c == "wait") {
            advance(step.number);
        } else if (c == "say") {
            Print(world, "step", step.name);
        } else if (c == "screenshot") {
            std::string error;
            // An empty hook means a run without a window. That is a skipped step, not an error, so
            // one scenario serves both kinds of run.
            if (!host.screenshot) {
                Print(world, "step", "screenshot " + step.name + " skipped: no window in a headless run");
            } else if (host.screenshot(step.name, error)) {
                Print(world, "step", "screenshot " + step.name);
            } else {
                world.log.Error("scenario line " + std::to_string(step.line) + ": screenshot " + step.name + ": " + error);
            }
        } else if (c == "print") {
            Print(world, "state", DescribeObject(world, step.name));
        } else if (c == "tree") {
            Print(world, "state", DescribeTree(world, step.name));
        } else if (c == "axis") {
            Print(world, "step", "axis " + step.name + " to " + Number(step.number));
            world.input.SetAxis(step.name, static_cast<float>(step.number));
            // One frame passes before the axes are read back, so the printed values are those the
            // game sees after the change.
            advance(frameTime);
            const InputAxes& axes = host.world->input.axes;
            Print(*host.world, "state", "axes: Horizontal " + Number(axes.GetAxis(InputAxes::kHorizontal)) +
                                            ", Vertical " + Number(axes.GetAxis(InputAxes::kVertical)));
        } else if (c == "show") {
            auto it = host.reports.find(step.name);
            // The report is a function called now, so it describes the state at this step.
            Print(world, "state", step.name + ": " + (it != host.reports.end() ? it->second() : "no such report"));
        } else if (c == "network") {
            Print(world, "step", "network " + step.name);
            if (host.network) host.network(step.name == "up");
        } else if (c == "review") {
            Print(world, "step", "the store's next review answer: " + step.name);
            if (host.review) host.review(step.name);
        } else if (c == "pref") {
            Preferences& prefs = world.Prefs();
            if (step.frames < 0) {
                Print(world, "step", "pref " + step.name + " deleted (a tester's edit of the saved data)");
                prefs.DeleteKey(step.name);
            } else {
                const int value = static_cast<int>(step.number);
                Print(world, "step", "pref " + step.name + " = " + std::to_string(value) + " (a tester's edit of the saved data)");
                prefs.SetInt(step.name, value);
            }
        } else if (c == "relaunch") {
            Print(world, "step", "relaunch");
            // `world` isn't used after this call, because the host may have put another World in
            // its place. The next step fetches the current one.
            if (host.relaunch) host.relaunch();
        } else if (c == "load") {
            Print(world, "step", "load scene " + Number(step.number));
            world.LoadScene(static_cast<int>(step.number));
            advance(frameTime);
        } else if (c == "click") {
            // Input steps look the object up with Find and report a miss as "no active" object,
            // unlike print, which can describe a hidden one.
            SceneObject* o = world.Find(step.name);
            Button* b = o ? o->GetComponent<Button>() : nullptr;
            if (!b) {
                missing("button");
                continue;
            }
            Print(world, "step", "click " + step.name);
            // Delivered in the next frame's input phase, after its first-frame hooks.
            world.input.Click(*b, [&world, name = step.name](bool clicked) {
                if (!clicked) Print(world, "step", name + " ignored the click");
            });
            // Without this frame the click would still be waiting when the next step starts.
            advance(frameTime);
        } else if (c == "release") {
            Print(world, "step", "release " + step.name);
            // The pointer goes up where the last hold pulled it; the name serves only the printed
            // line. One position is remembered, so a second hold before the release replaces the
            // first.
            world.input.PointerUp(heldAt);
            advance(frameTime);
        } else if (c == "tap" || c == "drag" || c == "stick" || c == "hold") {
            // For a tap without a name these are the point itself. With a name, the object's
            // centre takes their place, and for drag, stick and hold x and y are then the movement
            // from it.
            Vector2 at{static_cast<float>(step.x), static_cast<float>(step.y)};
            if (!step.name.empty()) {
                SceneObject* o = world.Find(step.name);
                RectTransform* rect = o ? o->GetComponent<RectTransform>() : nullptr;
                if (!rect) {
                    missing("UI object");
                    continue;
                }
                at = rect->WorldRect().Center();
            }
            if (c == "tap") {
                Print(world, "step", "tap " + (step.name.empty() ? "at " + Number(at.x) + ", " + Number(at.y) : step.name));
                // Down and up are both sent before the frame runs, with no movement between them.
                world.input.PointerDown(at);
                world.input.PointerUp(at);
                advance(frameTime);
                continue;
            }
            // A stick centred at (220, 220) and pulled by 100, 0 ends at (320, 220).
            const Vector2 to{at.x + static_cast<float>(step.x), at.y + static_cast<float>(step.y)};
            if (c == "hold") {
                Print(world, "step", "hold " + step.name + " pulled by " + Number(step.x) + ", " + Number(step.y));
                world.input.PointerDown(at);
                world.input.PointerMove(to);
                // The pointer stays down after this step, so the point is kept for the later
                // release.
                heldAt = to;
                advance(frameTime);
                Print(*host.world, "state", DescribeObject(*host.world, step.name));
                continue;
            }
            if (c == "stick") {
                Print(world, "step", "stick " + step.name + " by " + Number(step.x) + ", " + Number(step.y) + " for " +
                                         Number(step.number) + " s");
                world.input.PointerDown(at);
                world.input.PointerMove(to);
                advance(frameTime);
                // Printed while the pointer is still down; after the release the stick's
                // deflection would no longer show.
                Print(*host.world, "state", DescribeObject(*host.world, step.name));
                // The frame above counts towards the hold: 1 second at 60 frames a second is that
                // frame and 59 more. A time of 0 still holds for one frame.
                if (step.number > frameTime) advance(step.number - frameTime);
                host.world->input.PointerUp(to);
                advance(frameTime);
                continue;
            }
            Print(world, "step", "drag " + step.name + " by " + Number(step.x) + ", " + Number(step.y));
            world.input.PointerDown(at);
            for (int i = 1; i <= step.frames; ++i) {
                // Spreads the movement evenly, one part per frame: 200 pixels over 4 frames moves
                // to 50, 100, 150 and 200. The fraction is exactly 1 at the last, so the pointer
                // goes up where it already is.
                const float f = static_cast<float>(i) / static_cast<float>(step.frames);
                host.world->input.PointerMove({at.x + static_cast<float>(step.x) * f, at.y + static_cast<float>(step.y) * f});
                advance(frameTime);
            }
            host.world->input.PointerUp({at.x + static_cast<float>(step.x), at.y + static_cast<float>(step.y)});
            advance(frameTime);
        } else if (c == "slider") {
            SceneObject* o = world.Find(step.name);
            Slider* s = o ? o->GetComponent<Slider>() : nullptr;
            if (!s) {
                missing("slider");
                continue;
            }
            Print(world, "step", "slider " + step.name + " to " + Number(step.number));
            world.input.SetSlider(*s, static_cast<float>(step.number));
            advance(frameTime);
        }
    }
    // Runs on to the host's length if the steps took less: 12 seconds of steps with a length of 20
    // adds 8. A longer scenario isn't cut off.
    if (host.length > elapsed) advance(host.length - elapsed);
}
