#pragma once
// Makes its object's whole subtree one layer in the draw order. The scene (and each group) orders its
// members - drawers and groups - by `order`, ties by hierarchy position (pre-order, earlier first);
// a group's members are drawn together at the group's place, ordered among themselves the same way.
// Groups nest. A drawer on the same object as the group belongs to the group. An inactive or disabled
// group orders nothing: its subtree then sorts with the enclosing group.
#include "engine/core/Component.h"

namespace Brimwell::Engine {

class SortGroup : public Component {
public:
    int order = 0;
};

}  // namespace Brimwell::Engine
