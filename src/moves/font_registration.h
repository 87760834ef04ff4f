// A font the system knows: registered under the fonts key of the registry,
// loaded into the session and announced to the running programs. Adding
// writes the value only when no font has it yet; deleting takes back the
// session's hold before the move and removes the value only once the file
// is gone, and only when the value names that file. Every question and
// change of the registry is a line of the move's own batch files: a "reg"
// line, or for restoring everything one "regedit /s" of a script.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/registry_lines.h"
#include "common/font_scope.h"
#include "moves/font_moves.h"
#include "platform/font_files.h"

namespace glyphdesk {

/// The key every installed font has its value under.
inline constexpr char kFontsKey[] = "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

/// The name the system gives the value of a font file: the full names of its
/// faces joined by " & ", then " (TrueType)", or " (OpenType)" when its
/// outlines are CFF; for a bitmap font file (.fon) the description of its
/// resource module as it stands (such as "Courier 10,12,15"), or its first
/// face's name when it has none. Nothing when the file is no loadable font,
/// or when a name holds a character that a command line cannot carry
/// exactly (a bitmap font's name is ASCII for that).
std::optional<std::string> RegistryValueName(const platform::FontFileFacts& facts);

using batch::RegistryValue;

/// The lines that write the registry's answer about `value` into Reg.Txt.
std::vector<std::string> QueryLines(std::string_view value);
/// The same for several values, their answers one after the other.
std::vector<std::string> QueryLines(const std::vector<std::string>& values);
/// Reads that answer from the text of Reg.Txt: kUnknown when the answer did
/// not arrive whole.
RegistryValue ReadQueryAnswer(std::string_view text, std::string_view value);
/// The answers to the queries of `values`, in their order: kUnknown for each
/// that did not arrive whole.
std::vector<RegistryValue> ReadQueryAnswers(std::string_view text,
                                            const std::vector<std::string>& values);

/// Each works on the fonts folder, backup folder and key of `scope`; a
/// user's font has its file's full path as its value's data. A user's font
/// whose value name a machine font has already is not put in, as the system
/// would show the machine's font under that name.

/// Copies the font file at `path` into the fonts folder (see AddFontFile)
/// and registers it, the value asked with the checks before the copy and
/// written with the copy's "ren". A file that is no loadable font, a value
/// name some font has already, or a fonts folder or key this program may
/// not change refuses it before anything is copied. Moved only when the file
/// is whole in the fonts folder and its value is there. The system is not
/// told: the caller does that once its action ends (AnnounceFontChanges).
MoveOutcome AddRegisteredFont(CommandRunner& runner, std::string_view path, std::string_view name,
                              std::string_view progress, const FontScope& scope = MachineFonts());

/// A file of a drop to add: its path as the user gave it, its file name,
/// the progress line shown while it is copied, and a refusal the screen
/// found already.
struct AddedFile {
  std::string path;
  std::string name;
  std::string progress;
  std::optional<ShortText> refusal;
};

/// Adds the files of one drop as one plan, in a number of batch files that
/// does not grow with theirs; each succeeds or fails on its own, as
/// AddRegisteredFont says. Gives their outcomes in their order.
std::vector<MoveOutcome> AddRegisteredFonts(CommandRunner& runner,
                                            const std::vector<AddedFile>& files,
                                            const FontScope& scope = MachineFonts());

/// Unloads the font `name` from the session, moves it into the backup
/// folder (see DeleteFont) and removes its value. When the move fails the
/// session's loads are put back and the value stays; a file in use says
/// that a restart frees it.
MoveOutcome DeleteRegisteredFont(CommandRunner& runner, std::string_view name,
                                 const FontScope& scope = MachineFonts());

/// Moves the font `name` back into the fonts folder (see RestoreFont) and
/// registers it again.
MoveOutcome RestoreRegisteredFont(CommandRunner& runner, std::string_view name,
                                  const FontScope& scope = MachineFonts());

/// Moves every font `names` of the backup folder back into the fonts folder
/// (see RestoreAllFonts) and registers each again, in a number of batch
/// files that does not grow with their number. A font whose value another
/// file holds (or an earlier font of the list) stays kept; one that moved
/// but did not get its value counts as not restored.
RestoreAllOutcome RestoreAllRegisteredFonts(CommandRunner& runner,
                                            const std::vector<std::string>& names,
                                            const FontScope& scope = MachineFonts());

}  // namespace glyphdesk
