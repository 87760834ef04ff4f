#include "common/state.h"

namespace glyphdesk::state {

void ResetForTest() {
  computer_name = ShortText();
}

}  // namespace glyphdesk::state
