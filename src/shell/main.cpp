#include "shell/entry.h"

int main() {
  return glyphdesk::ProgramEntry();
}
