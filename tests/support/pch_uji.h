// The precompiled header of the unit and database tests (tests/CMakeLists.txt): the GTK-free
// code's own, and GoogleTest. Nothing includes it by name.
#pragma once

#include "pch_inti.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
