// regedit /s FILE: merges a REGEDIT4 script into the interpreter's registry
// file, silently; a script that cannot be read changes nothing.
#include "host/gbk.h"
#include "standin/commands.h"
#include "standin/host_files.h"
#include "standin/registry.h"

namespace glyphdesk::standin {

namespace {

int RunRegedit(Context& context, const Invocation& invocation) {
  const std::vector<Word> operands = invocation.Operands();
  if (operands.empty() || context.registry_file.empty()) return 0;
  const Resolved script_file = context.drives.Resolve(operands[0].text);
  std::string script;
  if (script_file.error != Resolved::Error::kNone || !script_file.exists || script_file.is_folder ||
      !ReadWholeFile(script_file.host, &script)) {
    return 0;
  }
  std::string store;
  ReadWholeFile(context.registry_file, &store);
  const std::string merged = MergeRegistry(store, host::GbkToUtf8(script));
  // regedit /s says nothing; a registry it could not write fails it.
  if (merged != store && ReplaceWholeFile(context.registry_file, merged) != 0) return 1;
  return 0;
}

}  // namespace

const Command kRegeditCommand = {"regedit", nullptr, RunRegedit};

}  // namespace glyphdesk::standin
