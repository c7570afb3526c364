/*
 * Counts completions of the added tweens and calls back when they match the number added, such as
 * 3 of 3.
 */
#include "core/tween_case_collection.h"

namespace Velnora {

void TweenCaseCollection::AddTween(TweenCase& tweenCase) {
    // Needs an existing shared_ptr owner, or shared_from_this throws.
    tweenCase.OnComplete([collection = shared_from_this()] { collection->OnTweenCaseComplete(); });
    tweenCases.emplace_back(tweenCase);
    ++tweensCount;
}

void TweenCaseCollection::OnTweenCaseComplete() {
    ++completedTweensCount;
    if (completedTweensCount == tweensCount) onCompleteCallback.Invoke();
}

}  // namespace Velnora
