#include "common/state.h"

namespace glyphdesk::state {

void ResetForTest() {
  computer_name = ShortText();
  status_line_shown = false;
}

}  // namespace glyphdesk::state
