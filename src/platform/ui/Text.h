#pragma once
// Text: a UI label. Added to a UI object by the scene data.

#include "platform/scene/Component.h"

#include <string>

class Text : public Component {
public:
    std::string text; // default empty: the string shown
};
