#pragma once
// MoreGamesBtn: sets up the more-games button from a small remote record, once, at its
// first frame: its active state, then a click link, then its image.
//
// Created by the scene data; an ordinary scene component, destroyed with its scene. Keep it
// off the button's object and its parents: a record that hides the button would otherwise
// deactivate this component too and end the image fetch.
//
// Routine: LoadJson, owned by the component, from the first frame until the image has
// been handled (or the run gave up); it ends with the component. A failed request logs
// nothing of its own.

#include "platform/ui/Button.h"
#include "platform/scene/Component.h"
#include "platform/services/Json.h"

#include <string>
#include <tuple>

// The more-games record. Absent keys keep these defaults (so no `active` hides the button).
struct MoreGameButton {
    bool active = false;    // true shows the button's object, false hides it
    std::string objectName; // not read
    std::string imageUrl;   // the button's image
    std::string linkUrl;    // opened with the operating system on a click, as it stands

    static constexpr auto JsonFields() {
        return std::tuple{JsonField{"active", &MoreGameButton::active},
                          JsonField{"objectName", &MoreGameButton::objectName},
                          JsonField{"imageUrl", &MoreGameButton::imageUrl},
                          JsonField{"linkUrl", &MoreGameButton::linkUrl}};
    }
};

class MoreGamesBtn : public Component {
public:
    std::string jsonUrl = "https://config.example.invalid/gamesData.json"; // scene data: the record's address
    Ref<Button> MoreGameBtn; // scene data: the button the record configures; missing: nothing is applied

protected:
    void OnStart() override;

private:
    Routine LoadJson();
    // Active state and click link; the image follows in LoadJson.
    void Apply(const MoreGameButton& record);
};
