// regedit /s FILE: merges a REGEDIT4 script into the interpreter's registry
// file, silently; a script that cannot be read changes nothing.
#include <fstream>
#include <iterator>

#include "host/gbk.h"
#include "standin/commands.h"
#include "standin/host_files.h"
#include "standin/registry.h"

namespace glyphdesk::standin {

namespace {

bool ReadWhole(const std::string& host, std::string* bytes) {
  std::ifstream in(host, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteWhole(const std::string& host, const std::string& bytes) {
  const std::string work = host + ".part";
  {
    std::ofstream out(work, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << bytes;
    if (!out.flush()) return false;
  }
  return MoveEntry(work, host) == 0;
}

int RunRegedit(Context& context, const Invocation& invocation) {
  const std::vector<Word> operands = invocation.Operands();
  if (operands.empty() || context.registry_file.empty()) return 0;
  const Resolved script_file = context.drives.Resolve(operands[0].text);
  std::string script;
  if (script_file.error != Resolved::Error::kNone || !script_file.exists || script_file.is_folder ||
      !ReadWhole(script_file.host, &script)) {
    return 0;
  }
  std::string store;
  ReadWhole(context.registry_file, &store);
  const std::string merged = MergeRegistry(store, host::GbkToUtf8(script));
  if (merged != store) WriteWhole(context.registry_file, merged);
  return 0;
}

}  // namespace

const Command kRegeditCommand = {"regedit", nullptr, RunRegedit};

}  // namespace glyphdesk::standin
