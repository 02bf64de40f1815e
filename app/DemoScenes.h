#pragma once
// The demo's scene data: the scenes by build index, their objects, fields and bindings.

class World;

void RegisterDemoScenes(World& world);
