#pragma once
// ButtonUIData: the view of one game button with a lock overlay. OpenGame hides the overlay,
// CloseGame shows it; `Close` mirrors the last of the two.
//
// Added by the scene data, which wires it; lives and dies with its scene.

#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class ButtonUIData : public Component {
public:
    // Scene-set.
    Ref<Button> gameBtn;      // the game button; read by nothing
    Ref<Image> thumbnail;     // the button's picture; read by nothing
    Ref<Text> gameNameText;   // the game's name on the button; read by nothing
    Ref<SceneObject> LockPanel; // the lock overlay over the button
    bool Close = false;       // default false: true after CloseGame, false after OpenGame; read by nothing

    // Hides LockPanel, then sets Close to false.
    void OpenGame();
    // Shows LockPanel, then sets Close to true.
    void CloseGame();
};
