// Parse plus report of a 1000-row listing: the part of a listing the program
// does itself, between the capture and the opening of the report.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/text_file.h"
#include "inventory/catalogue.h"
#include "inventory/font_report.h"
#include "inventory/font_table.h"
#include "inventory/listing_parser.h"

namespace glyphdesk {
namespace {

constexpr int kRows = 1000;

std::string WithSeparators(uint64_t bytes) {
  std::string digits = std::to_string(bytes);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<size_t>(at), ",");
  }
  return digits;
}

/// File names the catalogue knows.
constexpr const char* kKnownNames[] = {"simsun.ttc", "SIMSUN.TTC", "MSYH.TTF", "simhei.ttf"};

/// A listing of `rows` files: as many known to the catalogue as it has rows
/// (its names over and over), then names it does not know, with sizes from
/// a few bytes to tens of megabytes.
std::string MakeListing(int rows) {
  std::string text =
      " Volume in drive C has no label.\r\n Volume Serial Number is 5C2A-91F0\r\n\r\n"
      " Directory of C:\\Windows\\Fonts\r\n\r\n"
      "2008-04-14  20:00    <DIR>          .\r\n"
      "2008-04-14  20:00    <DIR>          ..\r\n";
  uint64_t size = 7919;
  for (int row = 1; row <= rows; ++row) {
    const std::string name = row <= kCatalogueRows
                                 ? kKnownNames[static_cast<size_t>(row) % std::size(kKnownNames)]
                                 : "Font Family " + std::to_string(row) + ".ttf";
    size = size * 48271 % 40000000;
    std::string line = "2006-11-02  09:30";
    const std::string digits = WithSeparators(size);
    line.append(18 - digits.size(), ' ');
    line += digits + " " + name + "\r\n";
    text += line;
  }
  text += "2008-04-14  20:00                 0 tmp.txt\r\n";
  text += "            1000 File(s)    123,456,789 bytes\r\n";
  text += "               2 Dir(s)  1,024 bytes free\r\n";
  return text;
}

/// A folder of its own as the current directory, holding tmp.txt.
class BenchFolder {
 public:
  BenchFolder() {
    path_ =
        std::filesystem::temp_directory_path() / ("glyphdesk-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(path_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
    std::ofstream("tmp.txt", std::ios::binary) << MakeListing(kRows);
  }
  ~BenchFolder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }

 private:
  std::filesystem::path path_, previous_;
};

void Parse(FontInventory& inventory, Report report) {
  TextFile file;
  file.Reset("tmp.txt");
  const bool whole = ParseListing(file, report, inventory.table);
  benchmark::DoNotOptimize(whole);
  file.Close();
}

void WriteTheReport(const FontInventory& inventory, Report report) {
  TextFile file;
  file.Rewrite(ReportFileFor(report, Folder::kFonts).name);
  WriteReport(file, inventory, report, Folder::kFonts);
  file.Close();
}

void BM_ParseAndReport(benchmark::State& bench) {
  BenchFolder folder;
  const Report report = bench.range(0) != 0 ? Report::kNumbered : Report::kPlain;
  FontInventory inventory{.table = {}, .computer_name = ShortText("PC-01")};
  for (auto _ : bench) {
    Parse(inventory, report);
    WriteTheReport(inventory, report);
  }
  if (inventory.table.count != kRows) bench.SkipWithError("the listing did not give 1000 rows");
  bench.SetItemsProcessed(bench.iterations() * kRows);
}
BENCHMARK(BM_ParseAndReport)->Arg(0)->Arg(1)->ArgName("numbered")->Unit(benchmark::kMicrosecond);

void BM_Parse(benchmark::State& bench) {
  BenchFolder folder;
  FontInventory inventory;
  for (auto _ : bench) Parse(inventory, Report::kPlain);
  bench.SetItemsProcessed(bench.iterations() * kRows);
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMicrosecond);

void BM_Report(benchmark::State& bench) {
  BenchFolder folder;
  FontInventory inventory{.table = {}, .computer_name = ShortText("PC-01")};
  Parse(inventory, Report::kPlain);
  for (auto _ : bench) WriteTheReport(inventory, Report::kPlain);
  bench.SetItemsProcessed(bench.iterations() * kRows);
}
BENCHMARK(BM_Report)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glyphdesk

BENCHMARK_MAIN();
