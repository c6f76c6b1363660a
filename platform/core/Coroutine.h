#pragma once
// The one place that names the coroutine header, so a standard library that only ships
// <experimental/coroutine> can be served from here.
#if __has_include(<coroutine>)
#include <coroutine>
namespace outpost::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace outpost::coro
#else
#include <experimental/coroutine>
namespace outpost::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace outpost::coro
#endif
