#include "common/state.h"

namespace glyphdesk::state {

void ResetForTest() {
  last_key = 0;
  order_key = 0;
  computer_name = ShortText();
  status_line_shown = 0;
  path_line = ShortText();
  deletion_mode = 0;
  permanent_marker_found = false;
  recoverable_marker_found = false;
}

}  // namespace glyphdesk::state
