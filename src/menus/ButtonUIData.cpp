/*
 * Sets the overlay first and the flag second, so the two change as a pair.
 */
#include "menus/ButtonUIData.h"

void ButtonUIData::OpenGame() {
    LockPanel->SetActive(false);
    Close = false;
}

void ButtonUIData::CloseGame() {
    LockPanel->SetActive(true);
    Close = true;
}
