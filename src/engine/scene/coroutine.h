#pragma once
// The coroutine types routines are built on. libc++ 13 (the browser build) has them only in
// <experimental/coroutine>; everything else takes them from <coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine
#else
#include <experimental/coroutine>
namespace engine {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine
#endif
