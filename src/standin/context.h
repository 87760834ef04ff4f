// The state a batch file runs in, shared by the interpreter and its commands.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/drives.h"
#include "standin/environment.h"
#include "standin/kept_appends.h"
#include "standin/output.h"

namespace glyphdesk::standin {

struct Context {
  Context(Drives drives_in, Environment environment_in)
      : drives(std::move(drives_in)), environment(std::move(environment_in)) {}

  Drives drives;
  Environment environment;
  /// Standard output of the running command (the terminal or a redirection)
  /// and its error messages.
  Output* out = nullptr;
  Output* err = nullptr;
  bool echo = true;
  /// %errorlevel%: the exit status of the last command that set it.
  int errorlevel = 0;
  /// %0 to %9.
  std::vector<std::string> arguments;
  /// The opener of files and web addresses: program and leading arguments;
  /// empty when there is none.
  std::vector<std::string> opener;
  /// No opener was named: look for the desktop's own in PATH when needed.
  bool opener_from_path = false;
  /// Asks a yes-or-no question; true for yes.
  std::function<bool(std::string_view question)> confirm;
  /// The host file of the interpreter's registry.
  std::string registry_file;
  /// The files that ">>" redirections appended to, kept open.
  KeptAppends appends;
};

}  // namespace glyphdesk::standin
