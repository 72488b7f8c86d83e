#include "failure_report.hpp"

#include "error_numbers.hpp"

namespace tondril {
namespace {

std::string bareText(int number) {
    switch (number) {
    case fault::notFound:
        return "Datei nicht gefunden";
    case fault::badName:
        return "Ungültiger Dateiname";
    case fault::tooManyOpen:
        return "Zu viele geöffnete Dateien";
    case fault::accessDenied:
        return "Dateizugriff verweigert";
    case fault::readPastEnd:
        return "Versuch hinter dem Dateiende zu lesen";
    case fault::diskFull:
        return "Zu wenig Speicherplatz";
    case fault::badNumber:
        return "Ungültige numerische Eingabe";
    default:
        return "E/A-Fehler " + std::to_string(number);
    }
}

} // namespace

std::string failureText(int number) {
    std::string text = bareText(number);
    // A text that ends in a letter or a digit gets its full stop.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

std::optional<std::string> takeFailureReport(FailureRecord& record) {
    const int number = record.take();
    if (number == 0) {
        return std::nullopt;
    }
    return failureText(number);
}

} // namespace tondril
