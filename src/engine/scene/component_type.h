#pragma once

namespace engine::detail {

// A small number for each component type, in the order the types are first added to an object;
// look-ups by type remember their answers by it.
int NextComponentTypeIndex();
template <class T>
int ComponentTypeIndex() {
    static const int index = NextComponentTypeIndex();
    return index;
}

}  // namespace engine::detail
