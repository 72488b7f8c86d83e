/*
 * Builds the texts the user is shown when a file step or a run's journal fails. failureText takes
 * the bare text of a failure's report number and adds its full stop. The short journalFailureText
 * passes the stored state folder and failureText's words to the long form, which picks the
 * sentence by the failure's reason.
 */
#include "engine/run/failure_report.hpp"

namespace tondril {
namespace {

// The texts of the report numbers; a number without a text of its own is shown as
// "E/A-Fehler N".
std::string bareText(Failure failure) {
    // Only the report number picks the text, so failures that differ only in their system error
    // read alike.
    switch (failure.number()) {
    case Failure::notFound:
        return "Datei nicht gefunden";
    case Failure::badName:
        return "Ungültiger Dateiname";
    case Failure::tooManyOpen:
        return "Zu viele geöffnete Dateien";
    case Failure::accessDenied:
        return "Dateizugriff verweigert";
    case Failure::readPastEnd:
        return "Versuch hinter dem Dateiende zu lesen";
    case Failure::diskFull:
        return "Zu wenig Speicherplatz";
    case Failure::badNumber:
        return "Ungültige numerische Eingabe";
    default:
        return "E/A-Fehler " + std::to_string(numberOf(failure));
    }
}

} // namespace

std::string failureText(Failure failure) {
    std::string text = bareText(failure);
    // A text that ends in a letter or a digit gets its full stop.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

std::string journalFailureText(const JournalFailure& failure, JournalKind after) {
    return journalFailureText(failure, after, failure.stateFolder, failureText(failure.failure));
}

std::string journalFailureText(const JournalFailure& failure, JournalKind after,
                               std::string_view shownFolder, std::string_view shownFailure) {
    // Only the foreign, nowhere and unwritable sentences open with this lead; the others stand
    // alone whatever ran before.
    const std::string lead = after == JournalKind::rename ? "This run cannot be undone: "
                                                          : "This undo cannot be redone: ";
    switch (failure.reason) {
    case JournalFailure::Reason::busy:
        return "Another run is renaming files in this folder.";
    case JournalFailure::Reason::foreign:
        return lead + "the state folder " + std::string(shownFolder) +
               " is not ours, so it is never used.";
    case JournalFailure::Reason::nowhere:
        return lead + "no folder is known to keep its journal in, since neither XDG_STATE_HOME "
                      "nor HOME is an absolute path.";
    case JournalFailure::Reason::damaged:
        return "The journal of this folder's last run in " + std::string(shownFolder) +
               " is damaged, so that run cannot be undone or redone.";
    case JournalFailure::Reason::newer:
        return "The journal of this folder's last run in " + std::string(shownFolder) +
               " was recorded by a newer version of Tondril, which this one cannot read; it "
               "is left as it is.";
    // Falls to the sentence below, as does any reason the switch does not list.
    case JournalFailure::Reason::unwritable:
        break;
    }
    return lead + "its journal could not be written in " + std::string(shownFolder) + ": " +
           std::string(shownFailure);
}

} // namespace tondril
