// The table of Kiv's verbs: a verb is its name, its usage lines for --help and the procedure
// that runs it. A new verb is a file of this folder and one row of the table.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/verbs/verb_support.h"

namespace kiv {

using VerbProc = int (*)(VerbContext& c, std::span<const std::string> arguments);

struct VerbRow {
    std::string_view name;
    std::string_view usage;  // the verb's lines of --help, each ending in a line end
    VerbProc run;
    std::string_view details = {};  // more lines for `kiv VERB --help`: its options, one a line
};

// The verbs' procedures, one file each.
int RunDueVerb(VerbContext& c, std::span<const std::string> arguments);
int RunListVerb(VerbContext& c, std::span<const std::string> arguments);
int RunAddVerb(VerbContext& c, std::span<const std::string> arguments);
int RunExportVerb(VerbContext& c, std::span<const std::string> arguments);
int RunImportVerb(VerbContext& c, std::span<const std::string> arguments);
int RunSyncVerb(VerbContext& c, std::span<const std::string> arguments);
int RunNotifyVerb(VerbContext& c, std::span<const std::string> arguments);
int RunFindVerb(VerbContext& c, std::span<const std::string> arguments);
int RunDeleteVerb(VerbContext& c, std::span<const std::string> arguments);
int RunConvertVerb(VerbContext& c, std::span<const std::string> arguments);

// What `kiv VERB --help` prints: the usage, the details and the exit status.
std::string VerbHelpText(const VerbRow& row);

std::span<const VerbRow> VerbTable();

}  // namespace kiv
