#pragma once

namespace engine {

class RectTransform;

// Brings the layout of a UI subtree up to date at once: every rectangle is re-placed in its
// parent, then every enabled layout group on an active element arranges its children, parents
// before children.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace engine
