#pragma once
// The one place that includes coroutine support. The web toolchain's libc++ still ships it as
// <experimental/coroutine>; everything else in the engine names Engine::coro only.

#if __has_include(<coroutine>)
#include <coroutine>
namespace Engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace Engine::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace Engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace Engine::coro
#else
#error "Korvan needs C++20 coroutines: neither <coroutine> nor <experimental/coroutine> exists"
#endif
