#pragma once
// DescribeRenderState: the World's render data as text, for the headless host to print (and
// for people reading a run's output). Not for parsing: the wording may change.
//
// One line for the render settings, then one a camera, a light and a renderer (every kind,
// inactive objects too, in creation order), each with what a drawing host would read: the
// lens; the light's type, colour, intensity, shadow strength and range; the renderer's kind
// details, material slots (name, shader, colours; "missing" for an empty or destroyed slot),
// per-renderer overrides and shadow switches.

#include <string>

class World;

[[nodiscard]] std::string DescribeRenderState(const World& world);
