#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/tween_case.h"
#include "core/tween_handle.h"

namespace Velnora {

// A group of tweens that calls back once every one of them has completed. A killed tween never
// completes, so it keeps its collection from calling back.
//
// The member tweens own the collection (through their completion callbacks) and the collection
// only watches them, so a collection lives exactly as long as someone still waits on it.
class TweenCaseCollection : public std::enable_shared_from_this<TweenCaseCollection> {
public:
    void AddTween(TweenCase& tweenCase);
    void OnTweenCaseComplete();
    // Adds a callback run when the last tween completes.
    void OnComplete(TweenCallback callback) { onCompleteCallback.Add(std::move(callback)); }

    std::vector<TweenHandle<>> tweenCases;
    TweenCallbacks onCompleteCallback;
    std::int32_t completedTweensCount = 0;
    std::int32_t tweensCount = 0;
};

}  // namespace Velnora
