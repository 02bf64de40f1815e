#pragma once
// ParticleSystemRenderer: the renderer of a particle effect. It adds nothing to Renderer; it is
// a kind of its own so that code walking every renderer can tell effects apart. Added by scene
// data; destroyed with its object.

#include "platform/render/Renderer.h"

class ParticleSystemRenderer : public Renderer {};
