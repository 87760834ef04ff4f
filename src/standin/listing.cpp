#include "standin/listing.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "standin/messages.h"
#include "standin/text.h"
#include "standin/windows_order.h"

namespace glyphdesk::standin {

namespace {

std::string_view Extension(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot + 1);
}

int CompareTimes(const struct timespec& a, const struct timespec& b) {
  if (a.tv_sec != b.tv_sec) return a.tv_sec < b.tv_sec ? -1 : 1;
  if (a.tv_nsec != b.tv_nsec) return a.tv_nsec < b.tv_nsec ? -1 : 1;
  return 0;
}

int CompareBy(const SortKey& key, const EntryView& a, const EntryView& b) {
  int result = 0;
  switch (key.key) {
    case 'N':
      result = CompareAsWindows(a.name, b.name);
      break;
    case 'S':
      result = a.size == b.size ? 0 : (a.size < b.size ? -1 : 1);
      break;
    case 'E':
      // "TTC" and "ttc" are one extension, and the names decide between them.
      result = CompareAsWindows(Extension(a.name), Extension(b.name));
      break;
    case 'D':
      result = CompareTimes(a.modified, b.modified);
      break;
    case 'G':
      result = a.is_folder == b.is_folder ? 0 : (a.is_folder ? -1 : 1);
      break;
  }
  return key.reversed ? -result : result;
}

}  // namespace

bool ParseSortOrder(std::string_view letters, std::vector<SortKey>* order) {
  order->clear();
  if (!letters.empty() && letters[0] == ':') letters.remove_prefix(1);
  if (letters.empty()) {
    *order = {{'G', false}, {'N', false}};
    return true;
  }
  bool reversed = false;
  for (const char c : letters) {
    if (c == '-') {
      reversed = true;
      continue;
    }
    const char key = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (key != 'N' && key != 'S' && key != 'E' && key != 'D' && key != 'G') return false;
    order->push_back({key, reversed});
    reversed = false;
  }
  return !order->empty();
}

void ListingEntries::Add(std::string_view name, bool is_folder, uint64_t size,
                         const struct timespec& modified) {
  Record record{};
  record.size = is_folder ? 0 : size;
  record.seconds = modified.tv_sec;
  record.nanoseconds = static_cast<uint32_t>(modified.tv_nsec);
  record.name_at = static_cast<uint32_t>(names_.size());
  record.name_length = static_cast<uint16_t>(std::min<size_t>(name.size(), UINT16_MAX));
  record.is_folder = is_folder;
  names_.append(name.substr(0, record.name_length));
  records_.push_back(record);
}

EntryView ListingEntries::View(const Record& record) const {
  EntryView view;
  view.name = std::string_view(names_).substr(record.name_at, record.name_length);
  view.is_folder = record.is_folder;
  view.size = record.size;
  view.modified.tv_sec = static_cast<time_t>(record.seconds);
  view.modified.tv_nsec = static_cast<long>(record.nanoseconds);
  return view;
}

EntryView ListingEntries::operator[](size_t i) const {
  return View(records_[i]);
}

void ListingEntries::Sort(const std::vector<SortKey>& order) {
  // One sort, in place: the records are small, the names stay where they are.
  std::sort(records_.begin(), records_.end(), [&](const Record& a, const Record& b) {
    const EntryView x = View(a);
    const EntryView y = View(b);
    for (const SortKey& key : order) {
      const int result = CompareBy(key, x, y);
      if (result != 0) return result < 0;
    }
    // Names Windows' order holds equal (in letter case alone) go by their
    // bytes, so that every listing of a folder is the same.
    const int by_order = CompareAsWindows(x.name, y.name);
    if (by_order != 0) return by_order < 0;
    const int by_name = CompareNames(x.name, y.name);
    if (by_name != 0) return by_name < 0;
    return a.name_at < b.name_at;
  });
}

std::string EntryLine(const ListingEntry& entry) {
  std::string line;
  AppendEntryLine(EntryView{entry.name, entry.is_folder, entry.size, entry.modified}, &line);
  return line;
}

void AppendEntryLine(const EntryView& entry, std::string* line) {
  // Entries of one folder mostly share a few minutes; keep the last one's
  // local time rather than working it out a thousand times.
  // (A zone whose offset is not whole minutes is worked out every time.)
  static time_t last_minute = -1;
  static char stamp[18];  // yyyy-mm-dd  hh:mm
  const time_t seconds = entry.modified.tv_sec;
  if (seconds < 0 || seconds / 60 != last_minute) {
    struct tm local = {};
    const bool known = localtime_r(&seconds, &local) != nullptr;
    const long year = known ? local.tm_year + 1900L : 0;
    // The line has four digits for the year. A time before the first one a
    // Windows file can carry (1601), or after the year 9999, shows as the
    // first or the last minute the line can hold.
    const bool in_range = known && year >= 1601 && year <= 9999;
    if (!in_range) {
      const bool early = known ? year < 1601 : seconds < 0;
      local = {};
      local.tm_year = (early ? 1601 : 9999) - 1900;
      local.tm_mon = early ? 0 : 11;
      local.tm_mday = early ? 1 : 31;
      local.tm_hour = early ? 0 : 23;
      local.tm_min = early ? 0 : 59;
    }
    const auto put = [](char* at, int value, int digits) {
      for (int i = digits - 1; i >= 0; --i, value /= 10)
        at[i] = static_cast<char>('0' + value % 10);
    };
    put(stamp, local.tm_year + 1900, 4);
    stamp[4] = '-';
    put(stamp + 5, local.tm_mon + 1, 2);
    stamp[7] = '-';
    put(stamp + 8, local.tm_mday, 2);
    stamp[10] = ' ';
    stamp[11] = ' ';
    put(stamp + 12, local.tm_hour, 2);
    stamp[14] = ':';
    put(stamp + 15, local.tm_min, 2);
    last_minute = in_range && local.tm_gmtoff % 60 == 0 ? seconds / 60 : -1;
  }
  line->append(stamp, 17);
  if (entry.is_folder) {
    line->append("    <DIR>         ");
  } else {
    const std::string size = WithSeparators(entry.size);
    line->append(size.size() < 18 ? 18 - size.size() : 0, ' ');
    line->append(size);
  }
  line->push_back(' ');
  line->append(entry.name);
}

std::vector<std::string> HeadingLines(const ListingHeading& heading) {
  return {messages::VolumeLine(heading.drive), messages::SerialLine(heading.serial), "",
          messages::FolderLine(heading.folder), ""};
}

std::vector<std::string> SummaryLines(const ListingEntries& entries, uint64_t free_bytes) {
  uint64_t files = 0, bytes = 0, folders = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const EntryView entry = entries[i];
    if (entry.is_folder) {
      ++folders;
    } else {
      ++files;
      bytes += entry.size;
    }
  }
  return {messages::FilesLine(files, bytes), messages::FoldersLine(folders, free_bytes)};
}

uint32_t VolumeSerial(char drive, std::string_view root_host) {
  uint32_t hash = 2166136261u;
  auto mix = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 16777619u;
  };
  mix(static_cast<unsigned char>(drive));
  for (const char c : root_host) mix(static_cast<unsigned char>(c));
  return hash;
}

}  // namespace glyphdesk::standin
