// Linked into glyphdesk_without_rights.exe beside the tool's own main.cpp:
// the tool as a standard user's run finds it, for tests under Wine, where
// every process has every right. Only this program counts itself so; the
// tool's own program has no way to.
#include "platform/system.h"

namespace {

const bool kWithoutRights = [] {
  glyphdesk::platform::CountAsWithoutAdministratorRights();
  return true;
}();

}  // namespace
