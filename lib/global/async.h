// Running work later on the main loop, and guarding callbacks against the object that asked.
//
// Every asynchronous step of the program arrives on the GLib main loop, never on the caller's
// stack: `run_later` is the one way to get there (from the main thread or a worker thread).
// A screen or notifier that hands out callbacks owns one `Lifetime`; callbacks it wraps with
// `guard` do nothing once the owner is gone.
#pragma once

#include <functional>
#include <memory>
#include <utility>

// Queues `fn` on the default main context; it runs after the current callback has returned.
// Safe to call from any thread.
void run_later(std::function<void()> fn);

class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  // A copied or assigned owner is a new owner: callbacks of the original are not its own.
  Lifetime(const Lifetime&) : Lifetime() {}
  Lifetime& operator=(const Lifetime&) { return *this; }

  // Wraps `f` so that a call after the owner's end does nothing (and returns nothing).
  template <class F>
  auto guard(F f) const {
    return [weak = std::weak_ptr<char>(token_), f = std::move(f)](auto&&... args) mutable {
      auto still = weak.lock();
      if (!still) return;
      f(std::forward<decltype(args)>(args)...);
    };
  }

  // Ends the owner's callbacks early (before its destructor), e.g. when a screen is hidden
  // for good; later `guard`s start a new life.
  void end() { token_ = std::make_shared<char>(0); }

 private:
  std::shared_ptr<char> token_;
};
