#include "app/shared/window_palette.hpp"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace tondril {
namespace {

const QColor olive(128, 128, 0);

double luminance(const QColor& colour) {
    const auto linear = [](float channel) {
        return channel <= 0.04045F ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

bool readableOnAll(const QColor& text, std::initializer_list<QColor> backgrounds) {
    return std::ranges::all_of(backgrounds, [&](const QColor& background) {
        return contrastRatio(text, background) >= readableContrast;
    });
}

double leastContrast(const QColor& text, std::initializer_list<QColor> backgrounds) {
    double least = 21;
    for (const QColor& background : backgrounds) {
        least = std::min(least, contrastRatio(text, background));
    }
    return least;
}

// The first candidate that stands out from every background; failing all, black or white,
// whichever stands out more (against one background, one of them always reaches 4.5:1).
QColor readableOn(std::initializer_list<QColor> backgrounds,
                  std::initializer_list<QColor> candidates) {
    for (const QColor& candidate : candidates) {
        if (readableOnAll(candidate, backgrounds)) {
            return candidate;
        }
    }
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return leastContrast(black, backgrounds) >= leastContrast(white, backgrounds) ? black : white;
}

bool isOrdinaryLight(const QPalette& palette) {
    const QColor light = palette.color(QPalette::Light);
    const QColor text = palette.color(QPalette::WindowText);
    return luminance(text) < luminance(palette.color(QPalette::Window)) &&
           readableOnAll(text, {light}) &&
           readableOnAll(palette.color(QPalette::ButtonText), {light});
}

// Each text role over the backgrounds it is drawn on: labels and the menu bar's titles on
// the window, the boxes' and lists' lines on their base, captions on buttons, selected
// lines, tooltips and the help viewer's links.
void makeReadable(QPalette& palette, QPalette::ColorGroup group) {
    const auto colour = [&](QPalette::ColorRole role) { return palette.color(group, role); };
    const auto keepReadable = [&](QPalette::ColorRole text,
                                  std::initializer_list<QColor> backgrounds) {
        palette.setColor(group, text,
                         readableOn(backgrounds, {colour(text), colour(QPalette::WindowText),
                                                  colour(QPalette::Text)}));
    };
    keepReadable(QPalette::WindowText, {colour(QPalette::Window)});
    keepReadable(QPalette::ButtonText, {colour(QPalette::Button), colour(QPalette::Window)});
    keepReadable(QPalette::Text, {colour(QPalette::Base)});
    // A selection keeps its text colour: its background goes darker or lighter instead.
    const QColor selected = colour(QPalette::HighlightedText);
    QColor selection = colour(QPalette::Highlight);
    const bool lightText = luminance(selected) > luminance(selection);
    while (contrastRatio(selected, selection) < readableContrast) {
        selection = lightText ? selection.darker(110) : selection.lighter(110);
        if (selection == Qt::black || selection == Qt::white) {
            break;
        }
    }
    palette.setColor(group, QPalette::Highlight, selection);
    keepReadable(QPalette::HighlightedText, {selection});
    keepReadable(QPalette::ToolTipText, {colour(QPalette::ToolTipBase)});
    keepReadable(QPalette::Link, {colour(QPalette::Base)});
}

QPalette readablePalette(const QPalette& base) {
    QPalette palette = base;
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        makeReadable(palette, group);
    }
    return palette;
}

QPalette windowPalette(const QPalette& base) {
    QPalette palette = base;
    if (isOrdinaryLight(base)) {
        palette.setColor(QPalette::Window, base.color(QPalette::Light));
    }
    return readablePalette(palette);
}

// An olive line where the palette is an ordinary light one, with its tooltip background
// as text where that stands out; otherwise the palette's tooltip colours.
QPalette statusPalette(const QPalette& base, bool ordinaryLight) {
    QPalette palette = base;
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        const QColor tipBase = base.color(group, QPalette::ToolTipBase);
        const QColor tipText = base.color(group, QPalette::ToolTipText);
        const QColor background = ordinaryLight ? olive : tipBase;
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(
            group, QPalette::Text,
            ordinaryLight
                ? readableOn({background}, {tipBase, tipText, base.color(QPalette::WindowText)})
                : readableOn({background}, {tipText, base.color(QPalette::WindowText)}));
    }
    return palette;
}

// Colours the window anew when the desktop's palette changes, and makes the application's
// palette readable for the windows that take it.
class WindowColours : public QObject {
public:
    WindowColours(QWidget& window, QLineEdit& statusLine)
        : QObject(&window), window_(window), statusLine_(&statusLine) {
        window.installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::ApplicationPaletteChange) {
            apply();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void apply() {
        // The menus, the help window and the boxes take the application's palette.
        if (const QPalette readable = readablePalette(QApplication::palette());
            readable != QApplication::palette()) {
            QApplication::setPalette(readable); // comes back here, then with nothing to change
        }
        const QPalette base = QApplication::palette(&window_);
        window_.setPalette(windowPalette(base));
        if (statusLine_ != nullptr) {
            statusLine_->setPalette(statusPalette(window_.palette(), isOrdinaryLight(base)));
        }
    }

    QWidget& window_;
    QPointer<QLineEdit> statusLine_;
};

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

void applyWindowColours(QWidget& window, QLineEdit& statusLine) {
    new WindowColours(window, statusLine); // owned by the window
}

QColor lineColour(const QPalette& palette, QPalette::ColorRole background) {
    // Styles shade a control lighter and darker than its own colour.
    constexpr int shade = 150;
    const QColor colour = palette.color(background);
    return readableOn({colour, colour.lighter(shade), colour.darker(shade)},
                      {palette.color(QPalette::WindowText), palette.color(QPalette::Text),
                       palette.color(QPalette::ButtonText)});
}

QColor quietTextColour(const QPalette& palette) {
    const QColor text = palette.color(QPalette::Text);
    const QColor base = palette.color(QPalette::Base);
    const auto blend = [&](double share) {
        const auto mix = [share](float from, float to) {
            return static_cast<float>(from + (to - from) * share);
        };
        return QColor::fromRgbF(mix(text.redF(), base.redF()), mix(text.greenF(), base.greenF()),
                                mix(text.blueF(), base.blueF()));
    };
    // Halfway at most, so that the line still looks like text.
    for (double share = 0.5; share > 0; share -= 0.05) {
        if (const QColor quiet = blend(share); contrastRatio(quiet, base) >= readableContrast) {
            return quiet;
        }
    }
    return text;
}

QColor edgeColour(const QPalette& palette) {
    constexpr double edgeContrast = 3; // what a control's boundary needs
    const QColor background = palette.color(QPalette::Window);
    for (const auto role : {QPalette::Dark, QPalette::Shadow}) {
        if (contrastRatio(palette.color(role), background) >= edgeContrast) {
            return palette.color(role);
        }
    }
    return lineColour(palette, QPalette::Window);
}

} // namespace tondril
