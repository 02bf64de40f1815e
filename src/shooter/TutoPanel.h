#pragma once
// TutoPanel: an empty marker on the tutorial's panel objects; nothing looks it up. Added by
// the scene data; destroyed with its panel.

#include "platform/scene/Component.h"

class TutoPanel : public Component {};
