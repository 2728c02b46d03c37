/*
 * Calls the core library's version function and pins its text.
 */
#include <gtest/gtest.h>

namespace vr { const char* core_version(); }

TEST(Core, LinksWithoutDisplay) { EXPECT_STREQ(vr::core_version(), "0.1.0"); }
