#include "cli/outlet.h"

#include <cstdio>

#include "platform/encoding.h"

#if defined(_WIN32)
#include <windows.h>
// windows.h comes first.
#include <shellapi.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace glyphdesk::cli {

namespace {

#if defined(_WIN32)

void WriteHandle(HANDLE handle, std::string_view bytes) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  while (!bytes.empty()) {
    DWORD wrote = 0;
    if (!::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) ||
        wrote == 0) {
      return;
    }
    bytes.remove_prefix(wrote);
  }
}

std::string Utf8OfWide(const wchar_t* wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return "";
  std::string text(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
  text.pop_back();  // the closing zero
  return text;
}

#else  // POSIX

void WriteDescriptor(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(wrote));
  }
}

/// A copy of `fd` above the standard ones, closed in the commands' children.
int Keep(int fd) {
  const int kept = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  return kept < 0 ? fd : kept;
}

#endif

/// The length of the UTF-8 character at `at`, 0 when none starts there.
size_t Utf8Length(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(at);
  size_t length = 0;
  unsigned long lowest = 0;
  if (first < 0x80) return 1;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2, lowest = 0x80;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3, lowest = 0x800;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4, lowest = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  unsigned long code = first & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
  std::vector<std::string> args;
#if defined(_WIN32)
  (void)argc;
  (void)argv;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(Utf8OfWide(wide[i]));
  LocalFree(wide);
#else
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
#endif
  return args;
}

Outlet Outlet::TakeStandardStreams() {
#if defined(_WIN32)
  // A child started without handles of its own is given this process's
  // standard ones: they become the null device, and the program keeps the
  // real ones for its lines.
  const Outlet outlet(GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_ERROR_HANDLE));
  const HANDLE null =
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, 0, nullptr);
  if (null == INVALID_HANDLE_VALUE) return outlet;
  SetStdHandle(STD_INPUT_HANDLE, null);
  SetStdHandle(STD_OUTPUT_HANDLE, null);
  SetStdHandle(STD_ERROR_HANDLE, null);
#else
  const Outlet outlet(Keep(STDOUT_FILENO), Keep(STDERR_FILENO));
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) return outlet;
  // The commands' input is nothing: none of them can wait for a key.
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(null, fd);
  if (null > STDERR_FILENO) close(null);
#endif
  return outlet;
}

void Outlet::WriteOut(std::string_view bytes) const {
#if defined(_WIN32)
  WriteHandle(out_, bytes);
#else
  WriteDescriptor(out_, bytes);
#endif
}

void Outlet::WriteErr(std::string_view bytes) const {
#if defined(_WIN32)
  WriteHandle(err_, bytes);
#else
  WriteDescriptor(err_, bytes);
#endif
}

std::string ForTheUser(std::string_view utf8) {
#if defined(_WIN32)
  return platform::Utf8ToGbk(utf8);
#else
  return std::string(utf8);
#endif
}

std::string JsonString(std::string_view utf8) {
  std::string json = "\"";
  for (size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const size_t length = Utf8Length(utf8, i);
    if (length == 0) {
      json += "\xEF\xBF\xBD";  // U+FFFD
      ++i;
      continue;
    }
    if (byte == '"' || byte == '\\') {
      json += '\\';
      json += static_cast<char>(byte);
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      json += escape;
    } else {
      json.append(utf8.substr(i, length));
    }
    i += length;
  }
  return json + "\"";
}

}  // namespace glyphdesk::cli
