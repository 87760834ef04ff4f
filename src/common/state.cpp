#include "common/state.h"

namespace glyphdesk::state {

void ResetForTest() {
  CH = 0;
  C2 = 0;
  NAME = ShortText();
  P = 0;
  TMP = ShortText();
  deletion_mode = 0;
  B1 = false;
  B2 = false;
  OKTMP = false;
}

}  // namespace glyphdesk::state
