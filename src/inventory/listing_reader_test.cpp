#include "inventory/listing_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/font_table.h"
#include "inventory/listing_fixture.h"
#include "inventory/listing_parser.h"
#include "inventory/presence_check.h"
#include "support/screen.h"
#include "support/temp_dir.h"

namespace glyphdesk {
namespace {

using testing::GbkOf;
using testing::WithSeparators;

/// One entry of the sample folder, with its date and time as numbers.
struct Sample {
  std::string name;  // GBK
  int year, month, day, hour, minute;
  uint64_t size;
  bool folder;
};

std::string Pad(int value, int width) {
  std::string text = std::to_string(value);
  return std::string(text.size() < static_cast<size_t>(width) ? width - text.size() : 0, '0') +
         text;
}

std::string RightAligned(const std::string& text, size_t width) {
  return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
}

/// The listing layouts of the command interpreters the program meets.
enum class Layout { kDashes, kSlashes, kUsEnglish, kWine };

std::string EntryLine(Layout layout, const Sample& s) {
  std::string stamp;
  switch (layout) {
    case Layout::kDashes:
    case Layout::kSlashes: {
      const char separator = layout == Layout::kDashes ? '-' : '/';
      stamp = Pad(s.year, 4) + separator + Pad(s.month, 2) + separator + Pad(s.day, 2) + "  " +
              Pad(s.hour, 2) + ":" + Pad(s.minute, 2);
      break;
    }
    case Layout::kUsEnglish: {
      const int hour12 = s.hour % 12 == 0 ? 12 : s.hour % 12;
      stamp = Pad(s.month, 2) + "/" + Pad(s.day, 2) + "/" + Pad(s.year, 4) + "  " + Pad(hour12, 2) +
              ":" + Pad(s.minute, 2) + (s.hour < 12 ? " AM" : " PM");
      break;
    }
    case Layout::kWine: {
      const std::string date =
          std::to_string(s.year) + "/" + std::to_string(s.month) + "/" + std::to_string(s.day);
      const std::string time = Pad(s.hour, 2) + ":" + Pad(s.minute, 2);
      std::string line = RightAligned(date, 10) + "  " + RightAligned(time, 8) + "  ";
      line += s.folder ? "<DIR>         " : RightAligned(WithSeparators(s.size), 10) + "  ";
      return line + s.name;
    }
  }
  const std::string field =
      s.folder ? "    <DIR>         " : RightAligned(WithSeparators(s.size), 18);
  return stamp + field + " " + s.name;
}

std::string ListingOf(Layout layout, const std::vector<Sample>& samples) {
  std::string text;
  size_t files = 0, folders = 0;
  for (const Sample& s : samples) (s.folder ? folders : files)++;
  const std::string count = std::to_string(files), dirs = std::to_string(folders);
  if (layout == Layout::kUsEnglish || layout == Layout::kWine) {
    text =
        " Volume in drive C has no label.\r\n Volume Serial Number is 5C2A-91F0\r\n\r\n"
        " Directory of C:\\Windows\\Fonts\r\n\r\n";
  } else {
    text = testing::ListingHeading();
  }
  for (const Sample& s : samples) text += EntryLine(layout, s) + "\r\n";
  switch (layout) {
    case Layout::kDashes:
    case Layout::kSlashes:
      text += GbkOf("               " + count + " 个文件     10,524,633 字节\r\n" +
                    "               " + dirs + " 个目录  1,024 可用字节\r\n");
      break;
    case Layout::kUsEnglish:
      text += "               " + count + " File(s)     10,524,633 bytes\r\n" + "               " +
              dirs + " Dir(s)  1,024 bytes free\r\n";
      break;
    case Layout::kWine:
      text += "       " + count + " files               10,524,633 bytes\r\n" + "       " + dirs +
              " directories     81,128,853,504 bytes free\r\n\r\n";
      break;
  }
  return text;
}

/// A folder with its "." and "..", one-digit months and days, a morning and
/// an evening, a name with spaces, one that begins with a space, one longer
/// than a short text with Chinese characters where lines used to be cut,
/// names that hold the work file's name or a folder mark, and a size of more
/// than ten digits.
std::vector<Sample> SampleFolder() {
  const std::string long_name = std::string(216, 'L') + GbkOf("宋体宋体宋体宋体.ttf");
  return {
      {".", 2008, 4, 14, 20, 0, 0, true},
      {"..", 2008, 4, 14, 20, 0, 0, true},
      {"simsun.ttc", 2004, 8, 4, 12, 0, 10512288, false},
      {"My Font.ttf", 2006, 11, 2, 9, 30, 12345, false},
      {" lead.ttf", 2026, 1, 1, 0, 5, 7, false},
      {long_name, 2010, 12, 31, 23, 59, 1, false},
      {"my tmp.txt font.ttf", 2011, 5, 6, 7, 8, 0, false},
      {"old <DIR> list.fon", 2011, 5, 6, 7, 8, 99, false},
      {"sub folder", 2012, 2, 3, 4, 5, 0, true},
      {"huge.ttc", 2013, 10, 1, 13, 0, 12345678901ull, false},
  };
}

TEST(ListingReaderTest, TheFourLayoutsGiveTheSameEntries) {
  const std::vector<Sample> samples = SampleFolder();
  ASSERT_GT(samples[5].name.size(), 230u);
  for (const Layout layout :
       {Layout::kDashes, Layout::kSlashes, Layout::kUsEnglish, Layout::kWine}) {
    testing::TempDir dir;
    dir.Write("tmp.txt", ListingOf(layout, samples));
    TextFile file;
    file.Reset("tmp.txt");
    ListingReader reader(file);
    ListedEntry entry;
    for (const Sample& s : samples) {
      ASSERT_TRUE(reader.Next(&entry)) << static_cast<int>(layout) << " " << s.name;
      EXPECT_EQ(entry.name, s.name) << "layout " << static_cast<int>(layout);
      EXPECT_EQ(entry.is_folder, s.folder) << s.name;
      EXPECT_EQ(entry.date.Str(), Pad(s.year, 4) + "-" + Pad(s.month, 2) + "-" + Pad(s.day, 2))
          << static_cast<int>(layout) << " " << s.name;
      EXPECT_EQ(entry.size.Str(), s.folder ? "" : std::to_string(s.size)) << s.name;
    }
    EXPECT_FALSE(reader.Next(&entry));
    EXPECT_EQ(reader.End(), ListingEnd::kSummary) << static_cast<int>(layout);
    file.Close();
  }
}

TEST(ListingReaderTest, TheParserAndThePresenceCheckReadEveryLayoutAlike) {
  const std::vector<Sample> samples = SampleFolder();
  testing::TestScreen screen;
  std::vector<std::string> first_rows;
  for (const Layout layout :
       {Layout::kDashes, Layout::kSlashes, Layout::kUsEnglish, Layout::kWine}) {
    testing::TempDir dir;
    dir.Write("tmp.txt", ListingOf(layout, samples));
    TextFile file;
    file.Reset("tmp.txt");
    FontTable table;
    EXPECT_TRUE(ParseListing(file, Report::kNumbered, table));
    file.Close();
    std::vector<std::string> rows;
    for (int32_t code = 1; code <= table.count; ++code) {
      const FontRow row = table.Row(code);
      rows.push_back(std::string(row.name) + "|" + std::string(row.date.View()) + "|" +
                     std::string(row.size) + "|" + std::to_string(row.known_font));
    }
    ASSERT_EQ(rows.size(), 7u) << "every file, and no folder";
    if (first_rows.empty()) {
      first_rows = rows;
      EXPECT_EQ(rows[0], "simsun.ttc|2004-08-04|10512288|75");
    } else {
      EXPECT_EQ(rows, first_rows) << "layout " << static_cast<int>(layout);
    }

    // The one-name check reads the same lines: each file's line answers for
    // its name in any letter case, and for no other name.
    const std::string text = ListingOf(layout, samples);
    for (const Sample& s : samples) {
      std::string upper = s.name;
      for (char& byte : upper) {
        if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 'a' + 'A');
      }
      size_t answering = 0;
      for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        const std::string_view line = std::string_view(text).substr(at, end - at);
        at = end + 2;
        ListedEntry entry;
        if (!IsEntryOfFile(line, upper, &entry)) continue;
        ++answering;
        EXPECT_EQ(entry.name, s.name);
        EXPECT_EQ(entry.size.Str(), std::to_string(s.size));
      }
      // " lead.ttf" ends in "lead.ttf" too: the check asks "dir" of one name,
      // which lists that file alone.
      const size_t expected = s.folder ? 0 : 1;
      if (s.name != "lead.ttf") {
        EXPECT_EQ(answering, expected) << "layout " << static_cast<int>(layout) << ": " << s.name;
      }
    }
  }
}

TEST(ListingReaderTest, EachLineIsAnEntryASummaryOrNeither) {
  struct Case {
    const char* what;
    std::string line;
    ListingLine kind;
  } cases[] = {
      {"volume line", GbkOf(" 驱动器 C 中的卷没有标签。"), ListingLine::kOther},
      {"serial line", " Volume Serial Number is 5C2A-91F0", ListingLine::kOther},
      {"folder line", " Directory of C:\\Windows\\Fonts", ListingLine::kOther},
      {"empty", "", ListingLine::kOther},
      {"Chinese summary", GbkOf("               2 个文件     10,524,633 字节"),
       ListingLine::kSummary},
      {"US summary", "               1 File(s)     10,512,288 bytes", ListingLine::kSummary},
      {"Wine summary", "       3 files               10,513,522 bytes", ListingLine::kSummary},
      {"a count of thousands", "           1,500 File(s)  3 bytes", ListingLine::kSummary},
      {"a month past 12", "2008-13-01  20:00                 1 a.ttf", ListingLine::kOther},
      {"a two-digit year", "08-04-14  20:00                 1 a.ttf", ListingLine::kOther},
      {"mixed separators", "2008-04/14  20:00                 1 a.ttf", ListingLine::kOther},
      {"no time", "2008-04-14                  1 a.ttf", ListingLine::kOther},
      {"a time of one-digit hours", "04/14/2008  8:00 PM            1 a.ttf", ListingLine::kEntry},
      {"a time with seconds", "2008-04-14  20:00:01              1 a.ttf", ListingLine::kOther},
      {"no name", "2008-04-14  20:00                 1 ", ListingLine::kOther},
      {"a mark of no folder", "2008-04-14  20:00    <SYMLINK>      a.ttf [b.ttf]",
       ListingLine::kOther},
      {"a link to a folder", "2008-04-14  20:00    <JUNCTION>     Fonts [C:\\x]",
       ListingLine::kEntry},
      {"a file", "2008-04-14  20:00                 1 a.ttf", ListingLine::kEntry},
  };
  for (const Case& c : cases) {
    ListedEntry entry;
    EXPECT_EQ(ReadListingLine(c.line, &entry), c.kind) << c.what;
  }
}

TEST(ListingReaderTest, TheEndTellsAWholeListingFromACutOneAndAMissingFolder) {
  const std::string heading = testing::ListingHeading();
  const std::string entry = testing::FileLine("2008-04-14", "a.ttf", 1) + "\r\n";
  const std::string dot = testing::DirLine("2008-04-14", ".") + "\r\n";
  const std::string summary = GbkOf("               1 个文件              1 字节\r\n");
  struct Case {
    const char* what;
    std::string text;
    int entries;
    ListingEnd end;
    std::string next_line = "";  // what a read after the entries gives
  } cases[] = {
      {"whole", heading + dot + entry + summary + "after\r\n", 2, ListingEnd::kSummary, "after"},
      {"an empty line among the entries", heading + entry + "\r\n" + entry + summary, 2,
       ListingEnd::kSummary},
      {"cut before the summary", heading + dot + entry, 2, ListingEnd::kCut},
      {"cut inside an entry", heading + dot + entry.substr(0, 20), 1, ListingEnd::kCut},
      {"an empty file", "", 0, ListingEnd::kCut},
      {"the heading alone", heading, 0, ListingEnd::kNoFolder},
      {"the volume lines alone", heading.substr(0, heading.find("\r\n\r\n") + 4), 0,
       ListingEnd::kNoFolder},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    dir.Write("tmp.txt", c.text);
    TextFile file;
    file.Reset("tmp.txt");
    ListingReader reader(file);
    ListedEntry listed;
    int entries = 0;
    while (reader.Next(&listed)) ++entries;
    EXPECT_EQ(entries, c.entries) << c.what;
    EXPECT_EQ(reader.End(), c.end) << c.what;
    EXPECT_EQ(file.ReadLine().Str(), c.next_line)
        << "nothing after the summary is read: " << c.what;
    file.Close();
  }
}

}  // namespace
}  // namespace glyphdesk
