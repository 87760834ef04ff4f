#include "inventory/listing_capture.h"

#include "common/folders.h"
#include "common/short_text.h"
#include "common/text_file.h"
#include "services/command_runner.h"

namespace glyphdesk {

std::string_view ListingCommand(SortOrder order) {
  switch (static_cast<int32_t>(order)) {
    case 0:
    case 1:
      return "dir >tmp.txt";
    case 11:
      return "dir /o:n >tmp.txt";
    case 12:
      return "dir /o:-n >tmp.txt";
    case 21:
      return "dir /o:s >tmp.txt";
    case 22:
      return "dir /o:-s >tmp.txt";
    case 31:
      return "dir /o:e >tmp.txt";
    case 32:
      return "dir /o:-e >tmp.txt";
    case 41:
      return "dir /o:d >tmp.txt";
    case 42:
      return "dir /o:-d >tmp.txt";
    default:
      return {};
  }
}

void CaptureListing(SortOrder order, Folder folder) {
  const bool fonts_folder = folder == Folder::kFonts;
  // The backup folder's name holds spaces, so its lines quote it; the fonts
  // folder's lines stand bare.
  const ShortText change_directory =
      fonts_folder ? ShortText("cd ") + kFontsFolder : ShortText("cd \"") + kBackupFolder + "\"";
  const ShortText move = fonts_folder ? ShortText("Move ") + kFontsFolder + "\\tmp.txt"
                                      : ShortText("Move \"") + kBackupFolder + "\\tmp.txt\"";

  TextFile batch;
  batch.Rewrite(kBatchFileName);
  batch.WriteLine("@echo off");
  // A line holding only a drive makes that drive current, so that the change
  // of directory below applies to the folder the listing is taken in.
  batch.WriteLine("%systemdrive%");
  batch.WriteLine(change_directory);
  if (const std::string_view listing = ListingCommand(order); !listing.empty()) {
    batch.WriteLine(listing);
  }
  batch.Close();
  RunBatchFile(kBatchFileName);

  // The listing lies in the listed folder; a move without a destination
  // brings it into the current directory. RunCommand's own batch file replaces
  // Open.bat and deletes itself.
  RunCommand(move);
}

}  // namespace glyphdesk
