// The failure an action throws, for the tests of code whose failures end the
// run in the run-time error stop.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "common/runtime_error.h"

namespace glyphdesk::testing {

/// The RunFailure `action` throws. When it throws none, the test fails and
/// the failure given has the error -1.
inline RunFailure FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunFailure& failure) {
    return failure;
  }
  ADD_FAILURE() << "no RunFailure was thrown";
  return RunFailure(-1, "");
}

}  // namespace glyphdesk::testing
