// A dir listing through the listing parser into the font table, and the
// table written as a report. An input is one listing, or two parted by two
// zero bytes, parsed one after the other into the same table (as a run lists
// the same folder again), each followed by its report.
// Properties, after each listing:
//   - the table holds, in order, every entry of the listing that is no
//     folder and not the work file tmp.txt, as a reader of its own reads it;
//   - the listing is whole exactly when the reader found its end;
//   - the report has its heading lines, one line per row (leading with its
//     font code in a numbered report, then the name, ending in the date)
//     and its closing line, and says the count.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "batch/listing_reader.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "common/version.h"
#include "fuzz_check.h"
#include "inventory/font_report.h"
#include "inventory/font_table.h"
#include "inventory/listing_parser.h"

namespace glyphdesk::fuzz {
namespace {

void WriteFile(const char* name, std::string_view bytes) {
  FILE* file = std::fopen(name, "wb");
  if (file == nullptr) Fail("the work folder takes files", name);
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::string ReadFile(const char* name) {
  std::string bytes;
  FILE* file = std::fopen(name, "rb");
  if (file == nullptr) return bytes;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  std::fclose(file);
  return bytes;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(text.substr(at, end - at));
  }
  lines.push_back(text.substr(at));
  return lines;
}

std::string Padded(int32_t code, int32_t width) {
  std::string digits = IntText(code);
  if (static_cast<int32_t>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

void CheckListing(FontInventory& inventory, std::string_view listing, Report report) {
  WriteFile("tmp.txt", listing);

  // The entries as a reader of their own reads them.
  std::vector<ListedEntry> expected;
  ListingEnd end;
  {
    TextFile file;
    file.Reset("tmp.txt");
    ListingReader reader(file);
    ListedEntry entry;
    while (reader.Next(&entry)) {
      // Folders and the work file stay out of the table, in any letter case.
      std::string upper = entry.name;
      for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
      if (!entry.is_folder && upper != "TMP.TXT") expected.push_back(entry);
    }
    end = reader.End();
    file.Close();
  }

  TextFile file;
  file.Reset("tmp.txt");
  const bool whole = ParseListing(file, report, inventory.table);
  file.Close();
  const FontTable& table = inventory.table;
  const std::string detail = "listing: " + Shown(listing);
  FUZZ_CHECK(whole == (end != ListingEnd::kCut), "a listing is whole when it reached its end",
             detail);
  FUZZ_CHECK(table.count == static_cast<int32_t>(expected.size()),
             "the table holds every file of the listing",
             detail + "\ncount " + std::to_string(table.count) + ", files " +
                 std::to_string(expected.size()));
  for (int32_t code = 1; code <= table.count; ++code) {
    const FontRow row = table.Row(code);
    const ListedEntry& entry = expected[static_cast<size_t>(code - 1)];
    FUZZ_CHECK(row.name == entry.name && row.size == entry.size.View() &&
                   row.date.View() == entry.date.View() && table.Name(code) == entry.name,
               "a row holds its entry's name, size and date",
               detail + "\nrow " + std::to_string(code) + ": [" + Shown(row.name) + "] [" +
                   Shown(row.size) + "] [" + Shown(row.date.View()) + "]\nentry: [" +
                   Shown(entry.name) + "] [" + Shown(entry.size.View()) + "] [" +
                   Shown(entry.date.View()) + "]");
  }

  TextFile out;
  out.Rewrite("Fonts.New");
  WriteReport(out, inventory, report, Folder::kFonts);
  out.Close();
  const std::vector<std::string> lines = Lines(ReadFile("Fonts.New"));
  const bool numbered = report == Report::kNumbered;
  const size_t first_row = numbered ? 5 : 4;
  FUZZ_CHECK(lines.size() == first_row + static_cast<size_t>(table.count) + 2,
             "the report has a line per row",
             detail + "\nreport lines " + std::to_string(lines.size()) + ", rows " +
                 std::to_string(table.count));
  FUZZ_CHECK(lines[first_row - 3].find(IntText(table.count)) != std::string::npos,
             "the report says the count", detail + "\nline: " + Shown(lines[first_row - 3]));
  for (int32_t code = 1; code <= table.count; ++code) {
    const std::string& line = lines[first_row + static_cast<size_t>(code) - 1];
    const FontRow row = table.Row(code);
    const std::string lead =
        (numbered ? Padded(code, table.widths.code) + "\t" : std::string()) + std::string(row.name);
    FUZZ_CHECK(line.starts_with(lead) && line.ends_with("\t" + std::string(row.date.View())),
               "a report line leads with the code and name and ends with the date",
               detail + "\nline: " + Shown(line));
  }
  FUZZ_CHECK(lines[first_row + static_cast<size_t>(table.count)].empty() &&
                 lines.back().find(kVersion) != std::string::npos,
             "the report closes with the version line", detail + "\nlast: " + Shown(lines.back()));
}

}  // namespace
}  // namespace glyphdesk::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The report and its work files are written in the current directory.
  const std::filesystem::path folder =
      glyphdesk::fuzz::RunFolder("/tmp/glyphdesk-fuzz-listing.XXXXXX");
  if (chdir(folder.c_str()) != 0) {
    std::perror("glyphdesk fuzz: work folder");
    std::exit(1);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glyphdesk;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // One inventory for the input: a second listing replaces the first's rows.
  FontInventory inventory{.table = {}, .computer_name = ShortText("FUZZ-PC")};
  const size_t split = input.find(std::string_view("\0\0", 2));
  // The first listing's report is numbered when its first byte is odd, so
  // that both kinds are written.
  const Report first = !input.empty() && (input[0] & 1) ? Report::kNumbered : Report::kPlain;
  if (split == std::string_view::npos) {
    fuzz::CheckListing(inventory, input, first);
  } else {
    fuzz::CheckListing(inventory, input.substr(0, split), first);
    fuzz::CheckListing(inventory, input.substr(split + 2),
                       first == Report::kPlain ? Report::kNumbered : Report::kPlain);
  }
  return 0;
}
