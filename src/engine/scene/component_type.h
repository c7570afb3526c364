#pragma once
#include <cstdint>

namespace engine::detail {

// A small number for each component type, in the order the types are first added to an object;
// look-ups by type remember their answers by it.
int NextComponentTypeIndex();
template <class T>
int ComponentTypeIndex() {
    static const int index = NextComponentTypeIndex();
    return index;
}

// The per-frame callbacks a component type has a body of its own for; the frame calls only those.
enum FrameCallback : std::uint8_t { FIXED_UPDATE = 1 << 0, UPDATE = 1 << 1, LATE_UPDATE = 1 << 2 };

}  // namespace engine::detail
