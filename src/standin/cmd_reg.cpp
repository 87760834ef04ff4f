// reg add, reg delete, reg query: one value of a key in the interpreter's
// registry file, as the tool registers and unregisters fonts:
//   reg add "KEY" /v "NAME" /t REG_SZ /d "DATA" /f
//   reg delete "KEY" /v "NAME" /f
//   reg query "KEY" /v "NAME"
// A value that is there is replaced only with /f; nothing is ever asked.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "host/file_clock.h"
#include "host/gbk.h"
#include "standin/commands.h"
#include "standin/host_files.h"
#include "standin/messages.h"
#include "standin/registry.h"
#include "standin/text.h"

namespace glyphdesk::standin {

namespace {

/// What a reg line asks for.
struct RegRequest {
  std::string action;  // ADD, DELETE, QUERY (as written)
  std::string key;     // the full key, its root spelled out
  std::optional<std::string> value;
  std::string type = "REG_SZ";
  std::string data;
  bool force = false;
};

/// "HKLM\x" as "HKEY_LOCAL_MACHINE\x"; "" for a key under no known root.
std::string FullKey(std::string_view key) {
  static const struct {
    const char* short_name;
    const char* full_name;
  } kRoots[] = {{"HKLM", "HKEY_LOCAL_MACHINE"},
                {"HKCU", "HKEY_CURRENT_USER"},
                {"HKCR", "HKEY_CLASSES_ROOT"},
                {"HKU", "HKEY_USERS"},
                {"HKCC", "HKEY_CURRENT_CONFIG"}};
  const size_t slash = key.find('\\');
  const std::string_view root = key.substr(0, slash);
  const std::string_view below = slash == std::string_view::npos ? "" : key.substr(slash);
  for (const auto& known : kRoots) {
    if (EqualIgnoringCase(root, known.short_name) || EqualIgnoringCase(root, known.full_name)) {
      return std::string(known.full_name) + std::string(below);
    }
  }
  return "";
}

/// Reads the words of a reg line; false when they do not make a request.
bool ParseRequest(const Invocation& invocation, RegRequest* request) {
  const std::vector<Word>& words = invocation.words;
  if (words.size() < 2) return false;
  request->action = words[0].text;
  request->key = FullKey(words[1].text);
  if (request->key.empty()) return false;
  for (size_t i = 2; i < words.size(); ++i) {
    const std::string& option = words[i].quoted ? std::string() : words[i].text;
    const bool has_next = i + 1 < words.size();
    if (EqualIgnoringCase(option, "/f")) {
      request->force = true;
    } else if (EqualIgnoringCase(option, "/v") && has_next) {
      request->value = words[++i].text;
    } else if (EqualIgnoringCase(option, "/t") && has_next) {
      request->type = words[++i].text;
    } else if (EqualIgnoringCase(option, "/d") && has_next) {
      request->data = words[++i].text;
    } else {
      return false;
    }
  }
  return request->value.has_value();
}

/// The script that sets (or, with no data, removes) the value.
std::string ScriptFor(const RegRequest& request, const std::optional<std::string>& data) {
  return "REGEDIT4\n\n[" + host::GbkToUtf8(request.key) + "]\n" +
         QuotedRegistryString(host::GbkToUtf8(*request.value)) + "=" + (data ? *data : "-") + "\n";
}

/// The registry file as a query last read it. A batch that asks for a
/// thousand values reads and parses the file once, not a thousand times: it
/// is taken again when the file's identity, size or times have moved, and
/// not kept at all when it was changed in the clock tick it was read in (a
/// second change in that tick would leave its times as they are).
struct ReadRegistry {
  std::string file;
  struct stat stamp = {};
  std::optional<RegistryValues> values;
};

ReadRegistry& LastRead() {
  static auto* read = new ReadRegistry();
  return *read;
}

bool SameStamp(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

/// The values read from `store`, the registry file's text as it was at
/// `stamp` (nullptr when the file is not there); kept for the queries to
/// come unless the file changed in this clock tick.
const RegistryValues& CurrentValues(const Context& context, const struct stat* stamp,
                                    const std::string& store) {
  ReadRegistry& read = LastRead();
  read.values.emplace(store);
  read.file.clear();
  if (stamp && !host::ChangedThisTick(*stamp)) {
    read.file = context.registry_file;
    read.stamp = *stamp;
  }
  return *read.values;
}

int Query(Context& context, const RegRequest& request, const RegistryValues& values) {
  std::string name;
  const std::optional<std::string> data =
      values.Find(host::GbkToUtf8(request.key), host::GbkToUtf8(*request.value), &name);
  if (!data) {
    context.err->Line(messages::RegistryNotFound());
    return 1;
  }
  std::string type = "REG_SZ";
  std::string shown = UnquotedRegistryString(*data);
  if (StartsWithIgnoringCase(*data, "dword:")) {
    type = "REG_DWORD";
    shown = "0x" + std::to_string(std::strtoul(data->c_str() + 6, nullptr, 16));
  }
  context.out->Line("");
  context.out->Line(request.key);
  context.out->Line("    " + host::Utf8ToGbk(name) + "    " + type + "    " +
                    host::Utf8ToGbk(shown));
  context.out->Line("");
  return 0;
}

/// Adds or deletes the value; `store` is the registry text as it is.
int Change(Context& context, const RegRequest& request, const std::string& store) {
  const bool add = EqualIgnoringCase(request.action, "add");
  const bool there =
      FindRegistryValue(store, host::GbkToUtf8(request.key), host::GbkToUtf8(*request.value))
          .has_value();
  if (!add && !there) {
    context.err->Line(messages::RegistryNotFound());
    return 1;
  }
  if (add && there && !request.force) {
    context.out->Line(messages::RegistryValueKept(*request.value));
    return 1;
  }
  std::optional<std::string> data;
  if (add) {
    if (!EqualIgnoringCase(request.type, "REG_SZ")) {
      context.err->Line(messages::RegistrySyntaxError());
      return 1;
    }
    data = QuotedRegistryString(host::GbkToUtf8(request.data));
  }
  // A registry that cannot be written (the disk full) fails the command,
  // in reg's words for the system's error, and leaves the file as it was.
  const int error =
      context.registry_file.empty()
          ? EACCES
          : ReplaceWholeFile(context.registry_file, MergeRegistry(store, ScriptFor(request, data)));
  if (error) {
    context.err->Line(messages::RegistryError(messages::ForErrno(error, true)));
    return 1;
  }
  context.out->Line(messages::OperationDone());
  return 0;
}

int RunReg(Context& context, const Invocation& invocation) {
  RegRequest request;
  const bool parsed = ParseRequest(invocation, &request);
  const bool query = parsed && EqualIgnoringCase(request.action, "query");
  if (!parsed || !(query || EqualIgnoringCase(request.action, "add") ||
                   EqualIgnoringCase(request.action, "delete"))) {
    context.err->Line(messages::RegistrySyntaxError());
    return 1;
  }
  // Taken before the file is read: a change while it is read moves the
  // times past the stamp, so the values read are not kept as current.
  struct stat stamp;
  const bool stamped =
      !context.registry_file.empty() && stat(context.registry_file.c_str(), &stamp) == 0;
  const ReadRegistry& last = LastRead();
  if (query && stamped && last.values && last.file == context.registry_file &&
      SameStamp(last.stamp, stamp)) {
    return Query(context, request, *last.values);
  }
  std::string store;
  // A registry file that is there but cannot be read is not an empty one:
  // writing it afresh would drop every other value in it.
  if (!context.registry_file.empty() && !ReadWholeFile(context.registry_file, &store) &&
      access(context.registry_file.c_str(), F_OK) == 0) {
    context.err->Line(messages::RegistryError(messages::AccessDenied()));
    return 1;
  }
  if (!query) return Change(context, request, store);
  return Query(context, request, CurrentValues(context, stamped ? &stamp : nullptr, store));
}

}  // namespace

const Command kRegCommand = {"reg", nullptr, RunReg};

}  // namespace glyphdesk::standin
