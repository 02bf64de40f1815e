#pragma once
// Layers and layer masks.
//
//   kLayerCount   32 layers: SceneObject::layer is 0-31
//   LayerMask     a set of layers as bits; Everything(), Nothing(), Layer(n), Layers({...}),
//                 Contains(n), union with |
//
// A layer outside 0-31 is in no mask. A default mask is empty: a raycast with it hits nothing.

#include <cstdint>
#include <initializer_list>

inline constexpr int kLayerCount = 32;

// A plain value: bit n set means layer n is in the mask.
struct LayerMask {
    std::uint32_t bits = 0; // default: no layer

    [[nodiscard]] static constexpr LayerMask Everything() { return {0xffffffffu}; }
    [[nodiscard]] static constexpr LayerMask Nothing() { return {0}; }
    // The mask of one layer; empty for a layer outside 0-31.
    [[nodiscard]] static constexpr LayerMask Layer(int layer) {
        return {IsLayer(layer) ? (1u << layer) : 0u};
    }
    // The mask of several layers; those outside 0-31 are left out.
    [[nodiscard]] static constexpr LayerMask Layers(std::initializer_list<int> layers) {
        LayerMask mask;
        for (int layer : layers) mask = mask | Layer(layer);
        return mask;
    }
    [[nodiscard]] static constexpr bool IsLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

    [[nodiscard]] constexpr bool Contains(int layer) const { return (bits & Layer(layer).bits) != 0; }
    [[nodiscard]] constexpr bool IsEmpty() const { return bits == 0; }

    friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return {a.bits | b.bits}; }
    friend constexpr bool operator==(LayerMask a, LayerMask b) { return a.bits == b.bits; }
};
