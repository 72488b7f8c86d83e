/*
 * Turns a run's outcome into the words the user reads: a reason's forecast text, the count
 * sentence, and the report on the files that kept their names. textsOf is the one table that the
 * forecast and the report share. runReport groups keptNames by reason in a set order, names a few
 * files of each, and chooses its verbs by whether the outcome gives names back. It ends with the
 * retry sentence when retryCanGiveBack holds.
 */
#include "engine/run/run_outcome.hpp"

#include "engine/rule/name_options.hpp"

#include <algorithm>

namespace tondril {
namespace {

// At most this many files are named for each reason; with five taken, three pairs are shown and
// then an ellipsis.
constexpr std::size_t namedInReport = 3;

// The report's words for one kind of run: what befell a file that kept its name, and
// what the name it was to get is called.
struct KeptVerb {
    std::string_view one;
    std::string_view many;
    std::string_view target;
};

constexpr KeptVerb renameVerb{"file kept its name", "files kept their names", "new name"};
constexpr KeptVerb giveBackVerb{"file could not be given back its old name",
                                "files could not be given back their old names", "old name"};

// The one table of reasons: what a forecast says, and what a report says after "because"
// (target names the name the file was to get).
struct ReasonTexts {
    std::string_view forecast;
    std::string_view before; // the report's words before the target, or all of them
    std::string_view after;  // after the target; empty with no target
};

ReasonTexts textsOf(KeptReason reason) {
    switch (reason) {
    case KeptReason::none:
        break;
    case KeptReason::unchanged:
        return {"the name does not change", "the pattern gives the old name", {}};
    case KeptReason::taken:
        return {"the new name is taken", "the ", " was taken"};
    case KeptReason::gone:
        return {"listed twice or gone", "the file was no longer there", {}};
    case KeptReason::tooLong:
        return {"the new name is too long for this volume", "the ", " was too long for the volume"};
    case KeptReason::refused:
        return {"this volume does not take the new name", "the ", " could not be given"};
    case KeptReason::notTheRunsFile:
        return {
            "not the file the run renamed", "the file there is not the one the run renamed", {}};
    case KeptReason::noName:
        return {"the replaced text leaves no name", "the replaced text left no name", {}};
    }
    return {};
}

// With renameVerb, taken gives "because the new name was taken"; gone, whose after is empty, gives
// "because the file was no longer there".
std::string because(KeptReason reason, const KeptVerb& verb) {
    const ReasonTexts texts = textsOf(reason);
    std::string text("because ");
    text.append(texts.before);
    if (!texts.after.empty()) {
        text.append(verb.target).append(texts.after);
    }
    return text;
}

// With renameVerb, counted(2, verb.one, verb.many) gives "2 files kept their names"; only a count
// of 1 takes the one form, so 0 takes the many form.
std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count).append(" ").append(count == 1 ? one : many);
}

} // namespace

// Reads only the report number: any failure other than exists or notFound reads refused, so
// tooLong and failed never come from here.
KeptReason keptReasonOf(std::string_view oldName, std::string_view newName, Failure failure) {
    if (oldName == newName) {
        return KeptReason::unchanged;
    }
    if (isNoName(newName)) {
        return KeptReason::noName;
    }
    switch (failure.number()) {
    case Failure::exists:
        return KeptReason::taken;
    case Failure::notFound:
        return KeptReason::gone;
    default:
        return KeptReason::refused;
    }
}

std::string_view forecastText(KeptReason reason) {
    return textsOf(reason).forecast;
}

std::string_view caseTwinText() {
    return "differs only in case from another file's name: one name on FAT and exFAT";
}

std::optional<std::string> runReport(const RunOutcome& outcome) {
    // A give-back run reports even when every file moved, since its count sentence is then the
    // whole report.
    if (!outcome.ran || (outcome.keptNames.empty() && !outcome.givesBack())) {
        return std::nullopt;
    }
    const KeptVerb& verb = outcome.givesBack() ? giveBackVerb : renameVerb;
    std::string report;
    if (outcome.givesBack()) {
        report.append(countSentence(outcome)).append(".");
    }
    // The groups always come in this order, whatever order the files kept their names in.
    for (const KeptReason reason :
         {KeptReason::unchanged, KeptReason::taken, KeptReason::gone, KeptReason::tooLong,
          KeptReason::refused, KeptReason::notTheRunsFile, KeptReason::noName}) {
        std::size_t count = 0;
        std::string named;
        for (const KeptName& name : outcome.keptNames) {
            if (name.reason != reason) {
                continue;
            }
            if (++count <= namedInReport) {
                named.append(count == 1 ? "" : ", ").append(name.oldName);
                named.append(" \u2192 ").append(name.newName);
            }
        }
        if (count == 0) {
            continue;
        }
        if (count > namedInReport) {
            named.append(", \u2026");
        }
        // Take an undo with one file back and two taken. It gives "1 file has its old name back, 2
        // could not.", then on a new line "2 files could not be given back their old names because
        // the old name was taken: a → b, c → d", then the retry sentence.
        report.append(report.empty() ? "" : "\n").append(counted(count, verb.one, verb.many));
        report.append(" ").append(because(reason, verb)).append(": ").append(named);
    }
    if (retryCanGiveBack(outcome)) {
        report.append("\n").append(retrySentence());
    }
    return report;
}

std::string_view retrySentence() {
    return "Once those names are free, the same undo or redo again gives back the rest.";
}

// Only a give-back run qualifies, and only if some file kept its name for a reason other than gone
// or notTheRunsFile.
bool retryCanGiveBack(const RunOutcome& outcome) {
    return outcome.givesBack() && std::any_of(outcome.keptNames.begin(), outcome.keptNames.end(),
                                              [](const KeptName& name) {
                                                  return name.reason != KeptReason::gone &&
                                                         name.reason != KeptReason::notTheRunsFile;
                                              });
}

// Forecast and rename return with their own tail, as in "4 renamed, 1 kept its name". Undo and
// redo break to the shared tail, as in "3 files have their new names again, 2 could not".
std::string countSentence(RunKind kind, std::size_t moved, std::size_t kept) {
    std::string text;
    switch (kind) {
    case RunKind::forecast:
        text = counted(moved, "would be renamed", "would be renamed");
        return kept == 0 ? text
                         : text.append(", ").append(
                               counted(kept, "would keep its name", "would keep their names"));
    case RunKind::rename:
        text = counted(moved, "renamed", "renamed");
        return kept == 0
                   ? text
                   : text.append(", ").append(counted(kept, "kept its name", "kept their names"));
    case RunKind::undo:
        text = counted(moved, "file has its old name back", "files have their old names back");
        break;
    case RunKind::redo:
        text = counted(moved, "file has its new name again", "files have their new names again");
        break;
    }
    return kept == 0 ? text : text.append(", ").append(std::to_string(kept)).append(" could not");
}

// kept is the number of keptNames, whatever their reasons.
std::string countSentence(const RunOutcome& outcome) {
    return countSentence(outcome.kind, outcome.moved, outcome.keptNames.size());
}

} // namespace tondril
