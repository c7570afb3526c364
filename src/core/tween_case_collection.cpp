#include "core/tween_case_collection.h"

namespace Velnora {

void TweenCaseCollection::AddTween(const std::shared_ptr<TweenCase>& tweenCase) {
    tweenCase->onCompleteCallback.Add([collection = shared_from_this()] { collection->OnTweenCaseComplete(); });
    tweenCases.push_back(tweenCase);
    ++tweensCount;
}

void TweenCaseCollection::OnTweenCaseComplete() {
    ++completedTweensCount;
    if (completedTweensCount == tweensCount) onCompleteCallback.Invoke();
}

}  // namespace Velnora
