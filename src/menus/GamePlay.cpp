/*
 * Takes the entry off the list before destroying its object, so the emptiness test already counts
 * the current tap.
 */
#include "menus/GamePlay.h"

#include "platform/scene/World.h"

#include <algorithm>

void GamePlay::OnclickBtb(Ref<SceneObject> o) {
    if (auto it = std::find(mybtns.begin(), mybtns.end(), o); it != mybtns.end()) mybtns.erase(it);
    GetWorld().Destroy(*o);
    if (mybtns.empty()) {
        playpanel->SetActive(false);
        Finalpanel->SetActive(true);
    }
}
