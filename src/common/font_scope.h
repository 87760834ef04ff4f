// Whose fonts the program looks after: the machine's (the fonts folder and
// the fonts key of HKLM), or, for a user without administrator rights, the
// current user's own (a folder in the user's local application data and the
// fonts key of HKCU). Everything that differs between the two is chosen here.
#pragma once

#include <string>
#include <string_view>

namespace glyphdesk {

struct FontScope {
  enum class Kind { kMachine, kUser };
  Kind kind = Kind::kMachine;
  /// The fonts folder, as the command interpreter expands it.
  const char* fonts_folder;
  /// The fonts key, as "reg" names it.
  const char* fonts_key;
  /// The root of that key, as a registry script names it.
  const char* script_root;
  /// The folder the fonts deleted from this scope are kept in.
  const char* backup_folder;
  /// The words row 1 names these fonts by, UTF-8.
  const char8_t* library_name;

  bool IsUser() const { return kind == Kind::kUser; }

  /// The data of the value of the font file `name`: the bare file name for
  /// the machine, the file's full path for the user (the folder's variables
  /// expanded). "" when the folder cannot be expanded exactly.
  std::string ValueData(std::string_view name) const;
};

/// The machine's fonts: the scope of a run with administrator rights.
const FontScope& MachineFonts();
/// The current user's fonts.
const FontScope& UserFonts();

}  // namespace glyphdesk
