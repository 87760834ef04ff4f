#include "batch/listing_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/checks.h"
#include "inventory/font_table.h"
#include "inventory/listing_fixture.h"
#include "inventory/listing_parser.h"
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
enum class Layout { kDashes, kSlashes, kUsEnglish, kWine, kWineEnglish };
constexpr Layout kLayouts[] = {Layout::kDashes, Layout::kSlashes, Layout::kUsEnglish, Layout::kWine,
                               Layout::kWineEnglish};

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
    case Layout::kWine:
    case Layout::kWineEnglish: {
      // Unpadded numbers; the date right-aligned in 10, the time in 8.
      std::string date, time;
      if (layout == Layout::kWine) {
        date = std::to_string(s.year) + "/" + std::to_string(s.month) + "/" + std::to_string(s.day);
        time = Pad(s.hour, 2) + ":" + Pad(s.minute, 2);
      } else {
        date = std::to_string(s.month) + "/" + std::to_string(s.day) + "/" + std::to_string(s.year);
        time = std::to_string(s.hour % 12 == 0 ? 12 : s.hour % 12) + ":" + Pad(s.minute, 2) +
               (s.hour < 12 ? " AM" : " PM");
      }
      std::string line = RightAligned(date, 10) + "  " + RightAligned(time, 8);
      line +=
          s.folder ? "  <DIR>         " : "    " + RightAligned(WithSeparators(s.size), 10) + "  ";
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
  if (layout == Layout::kUsEnglish || layout == Layout::kWine || layout == Layout::kWineEnglish) {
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
    case Layout::kWineEnglish:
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

TEST(ListingReaderTest, EveryLayoutGivesTheSameEntries) {
  const std::vector<Sample> samples = SampleFolder();
  ASSERT_GT(samples[5].name.size(), 230u);
  for (const Layout layout : kLayouts) {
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
  for (const Layout layout : kLayouts) {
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
      EXPECT_EQ(answering, s.folder ? 0u : 1u)
          << "layout " << static_cast<int>(layout) << ": " << s.name;
    }
  }
}

TEST(ListingReaderTest, EachLineTellsWhereItsNameBegins) {
  const std::string long_name = std::string(200, 'L') + GbkOf("宋体.pfm");
  struct Case {
    const char* what;
    std::string line;
    std::string name;
    std::string size;                           // empty for a folder
    EntryLayout known = EntryLayout::kUnknown;  // told by the lines before
  } cases[] = {
      // Windows: one space between the size and the name.
      {"Windows", "2008/04/14  20:00        10,512,288 simsun.ttc", "simsun.ttc", "10512288"},
      {"Windows, a leading space", "2008-04-14  20:00                 7  lead.ttf", " lead.ttf",
       "7"},
      {"Windows, a GBK name", GbkOf("2008/04/14  20:00             2,000 字体.otf"),
       GbkOf("字体.otf"), "2000"},
      {"Windows, a folder", "2008/04/14  20:00    <DIR>           sub", " sub", ""},
      {"Windows US", "04/14/2008  08:00 PM        10,512,288 simsun.ttc", "simsun.ttc", "10512288"},
      {"Windows, eleven digits", "2008/04/14  20:00    12,345,678,901 huge.ttc", "huge.ttc",
       "12345678901"},
      {"Windows, eleven digits and a leading space",
       "2008/04/14  20:00    12,345,678,901  lead.ttf", " lead.ttf", "12345678901",
       EntryLayout::kWindows},
      // Wine in Chinese: two spaces, whatever the date and the time.
      {"Wine", "  2004/8/4     12:00           300  b.ttf", "b.ttf", "300"},
      {"Wine, a full date", "2019/10/10     00:00        12,345  A Font.ttc", "A Font.ttc",
       "12345"},
      {"Wine, a leading space", "  2010/1/5     14:30             7   lead.ttf", " lead.ttf", "7"},
      {"Wine, a GBK name", GbkOf("  2001/3/9     12:00         2,000  字体.otf"), GbkOf("字体.otf"),
       "2000"},
      {"Wine, a folder", "  2027/1/1     14:35  <DIR>          sp", " sp", ""},
      {"Wine, nine digits", "2019/10/10     12:00    123,456,789  s.ttf", "s.ttf", "123456789"},
      {"Wine, eleven digits", "2019/10/10     12:00    12,345,678,901  huge.ttc", "huge.ttc",
       "12345678901"},
      {"Wine, thirteen digits", "2019/10/10     12:00    1,234,567,890,123   lead.ttf", " lead.ttf",
       "1234567890123"},
      // Wine in English: a full date and a time of two-digit hours leave the
      // same two blanks before the time as Windows does.
      {"Wine US", "10/10/2019  12:00 AM        12,345  A Font.ttc", "A Font.ttc", "12345"},
      {"Wine US, a short date", "  8/4/2004  12:00 PM           300  b.ttf", "b.ttf", "300"},
      {"Wine US, a leading space", "  1/5/2010   2:30 PM             7   lead.ttf", " lead.ttf",
       "7"},
      {"Wine US, the folder itself", "  1/1/2027   2:30 PM  <DIR>         .", ".", ""},
      {"Wine US, a long GBK name", "10/10/2019  12:00 AM             1  " + long_name, long_name,
       "1"},
      {"Wine US, eleven digits and a leading space",
       "10/10/2019  12:00 PM    12,345,678,901   lead.ttf", " lead.ttf", "12345678901",
       EntryLayout::kWine},
      // A layout of neither: the name behind the spaces.
      {"other", "04/14/2008  8:00 PM            1 a.ttf", "a.ttf", "1"},
  };
  for (const Case& c : cases) {
    EntryLayout layout = c.known;
    ListedEntry entry;
    ASSERT_EQ(ReadListingLine(c.line, &entry, &layout), ListingLine::kEntry) << c.what;
    EXPECT_EQ(entry.name, c.name) << c.what;
    EXPECT_EQ(entry.size.Str(), c.size) << c.what;
    EXPECT_EQ(entry.is_folder, c.size.empty()) << c.what;
    // The one-name check reads the same name: the line answers for it and
    // not for the name without its leading space.
    if (c.known != EntryLayout::kUnknown || c.size.empty()) continue;
    EXPECT_TRUE(IsEntryOfFile(c.line, c.name, &entry)) << c.what;
    if (c.name[0] == ' ') {
      EXPECT_FALSE(IsEntryOfFile(c.line, c.name.substr(1), &entry)) << c.what;
    }
  }
}

TEST(ListingReaderTest, ALineOfEitherLayoutIsReadInTheOneTheListingShowed) {
  // The folder's own entry shows the layout; a size that ends in the same
  // place in both is read in it.
  const std::string windows =
      "2008/04/14  20:00    <DIR>          .\r\n"
      "2008/04/14  20:00    12,345,678,901  lead.ttf\r\n";
  const std::string wine =
      " 2008/4/14     20:00  <DIR>         .\r\n"
      " 2008/4/14     20:00    12,345,678,901  lead.ttf\r\n";
  const std::string summary = "       2 files               12,345,678,901 bytes\r\n";
  for (const auto& [text, name] : {std::pair{windows, " lead.ttf"}, std::pair{wine, "lead.ttf"}}) {
    testing::TempDir dir;
    dir.Write("tmp.txt", text + summary);
    TextFile file;
    file.Reset("tmp.txt");
    ListingReader reader(file);
    ListedEntry entry;
    ASSERT_TRUE(reader.Next(&entry));
    EXPECT_EQ(entry.name, ".");
    ASSERT_TRUE(reader.Next(&entry));
    EXPECT_EQ(entry.name, name);
    EXPECT_FALSE(reader.Next(&entry));
    file.Close();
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
