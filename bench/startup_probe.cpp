// Starts either the Tondril window or an empty main window and ends at its first paint,
// so that bench/run can time start-up to the first painted window as whole processes.
#include "app/window/main_window.hpp"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <memory>

namespace {

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit); // once this paint is done
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tondril"));
    FirstPaint firstPaint;
    application.installEventFilter(&firstPaint);
    std::unique_ptr<QMainWindow> window;
    if (argc > 1 && QByteArray(argv[1]) == "empty") {
        window = std::make_unique<QMainWindow>();
        window->resize(421, 416);
    } else {
        window = std::make_unique<tondril::MainWindow>(QString());
    }
    window->show();
    return QApplication::exec();
}
