#include "engine/run/failure_report.hpp"

#include <array>

namespace tondril {
namespace {

// The texts of the report numbers; a number without a text of its own is shown as
// "E/A-Fehler N".
std::string bareText(Failure failure) {
    switch (failure) {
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

constexpr std::size_t namedInReport = 3;

enum class KeptReason { unchanged, taken, gone, refused };

KeptReason reasonOf(const KeptName& name) {
    if (name.oldName == name.newName) {
        return KeptReason::unchanged;
    }
    switch (name.why) {
    case Failure::exists:
        return KeptReason::taken;
    case Failure::notFound:
        return KeptReason::gone;
    default:
        return KeptReason::refused;
    }
}

std::string_view because(KeptReason reason) {
    switch (reason) {
    case KeptReason::unchanged:
        return "because the pattern gives the old name";
    case KeptReason::taken:
        return "because the new name was taken";
    case KeptReason::gone:
        return "because the file was no longer there";
    case KeptReason::refused:
        break;
    }
    return "because the new name could not be given";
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

std::optional<std::string> takeFailureReport(FailureRecord& record) {
    const Failure failure = record.take();
    if (failure == Failure::none) {
        return std::nullopt;
    }
    return failureText(failure);
}

std::optional<std::string> keptNamesReport(const std::vector<KeptName>& kept) {
    if (kept.empty()) {
        return std::nullopt;
    }
    std::string report;
    for (const KeptReason reason :
         {KeptReason::unchanged, KeptReason::taken, KeptReason::gone, KeptReason::refused}) {
        std::size_t count = 0;
        std::string named;
        for (const KeptName& name : kept) {
            if (reasonOf(name) != reason) {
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
        report.append(report.empty() ? "" : "\n").append(std::to_string(count));
        report.append(count == 1 ? " file kept its name " : " files kept their names ");
        report.append(because(reason)).append(": ").append(named);
    }
    return report;
}

} // namespace tondril
