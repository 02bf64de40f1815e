#pragma once
// GamePlay: the tap-to-clear panel. Each listed button, when tapped, leaves the list and is
// destroyed; once the list is empty the play panel gives way to the final panel.
//
// Added by the scene data, which fills `mybtns` and binds each listed button's click to
// OnclickBtb with the button's own object; lives and dies with its scene.

#include "platform/scene/Component.h"

#include <vector>

class GamePlay : public Component {
public:
    // Scene-set.
    std::vector<Ref<SceneObject>> mybtns; // the buttons still on screen; emptied by OnclickBtb
    Ref<SceneObject> playpanel;           // the panel that holds the buttons
    Ref<SceneObject> Finalpanel;          // shown once the list is empty

    // Removes the first entry equal to `o` (none when it is not listed, without a message),
    // destroys `o`, then, when the list is empty, hides playpanel and shows Finalpanel: also
    // on every later call once it is empty.
    void OnclickBtb(Ref<SceneObject> o);
};
