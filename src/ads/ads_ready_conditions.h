#pragma once
#include <functional>

#include "engine/base/event.h"

using IsAdsReadyCallback = std::function<bool()>;

// Listeners that must all agree before an ad shows. They are asked in the order they were added,
// and the asking stops at the first one that says no.
class AdsReadyConditions {
public:
    using Id = engine::Event<bool&>::Id;

    Id Add(IsAdsReadyCallback condition) {
        if (!condition) return listeners.Add(nullptr);
        return listeners.Add([condition = std::move(condition)](bool& ready) {
            if (ready) ready = condition();
        });
    }
    void Remove(Id id) { listeners.Remove(id); }
    void Clear() { listeners.Clear(); }
    bool Empty() const { return listeners.Empty(); }

    // True when every listener agrees (and when there is none).
    bool AllReady() {
        bool ready = true;
        listeners.Invoke(ready);
        return ready;
    }

private:
    engine::Event<bool&> listeners;
};
