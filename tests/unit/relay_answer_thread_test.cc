// A connection's answers run on the thread of the main loop, also when that loop is not being run
// at the moment the worker finishes (the window tests, and the program before its loop starts).
#include "global/relay/mysql_connection.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

TEST(RelayAnswerThread, AnswerWaitsForTheMainLoopAndRunsOnItsThread) {
  auto conn = vr::relay::MysqlConnection::create(vr::relay::Variant::Mysql5, {"127.0.0.1", 1, "", ""});
  std::atomic<bool> worked{false};
  bool answered = false;
  std::thread::id answered_on;
  conn->post(
      [&](vr::relay::Session&) {
        worked = true;
        return std::string("done");
      },
      [&](std::string result) {
        answered = true;
        answered_on = std::this_thread::get_id();
        EXPECT_EQ(result, "done");
      });
  // The worker is done, and the main loop has not run since: the answer must still wait.
  for (int i = 0; i < 200 && !worked; ++i) std::this_thread::sleep_for(5ms);
  ASSERT_TRUE(worked);
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(answered);

  const auto until = std::chrono::steady_clock::now() + 5s;
  while (!answered && std::chrono::steady_clock::now() < until) g_main_context_iteration(nullptr, FALSE);
  EXPECT_TRUE(answered);
  EXPECT_EQ(answered_on, std::this_thread::get_id());
}
