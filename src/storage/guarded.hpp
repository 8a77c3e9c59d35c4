#pragma once

#include <exception>
#include <type_traits>
#include <utility>

// Where a public storage function turns an exception into the failure its
// declaration promises. The libraries under storage throw (the JSON library
// on input it refuses, the standard library on a failed allocation or a
// file system error), and no caller of storage ever sees one: each public
// function is noexcept and runs its body through guarded.
//
// fallback is the result when fn throws: a value, or a callable taking the
// exception or nothing (for a fallback that costs something to make, or
// that reports what went wrong).
template <class Fn, class Fallback>
auto guarded(Fn&& fn, Fallback&& fallback) noexcept -> decltype(fn()) {
    try {
        return std::forward<Fn>(fn)();
    } catch (const std::exception& e) {
        if constexpr (std::is_invocable_v<Fallback&, const std::exception&>) {
            return fallback(e);
        } else if constexpr (std::is_invocable_v<Fallback&>) {
            return fallback();
        } else {
            return std::forward<Fallback>(fallback);
        }
    }
}
