// Starts either the Tondril window or an empty main window and ends at its first paint,
// so that bench/run can time start-up to the first painted window as whole processes;
// with "full", the Tondril window ends once its lists are full instead. At its end it
// prints its peak memory in KiB to stderr.
#include "app/lists/folder_reader.hpp"
#include "app/window/main_window.hpp"
#include "bench/references.hpp"
#include "engine/fs/posix_file_system.hpp"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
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
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray("window");
    FirstPaint firstPaint;
    if (mode != "full") {
        application.installEventFilter(&firstPaint);
    }
    // the one of the program, as main.cpp makes it
    const auto fileSystem = std::make_shared<tondril::PosixFileSystem>();
    std::unique_ptr<QMainWindow> window;
    if (mode == "empty") {
        window = std::make_unique<QMainWindow>();
        window->resize(421, 416);
    } else {
        window = std::make_unique<tondril::MainWindow>(fileSystem, QString());
        const auto* reader = window->findChild<tondril::FolderReader*>("FolderReader");
        QObject::connect(reader, &tondril::FolderReader::readingChanged, qApp, [](bool reading) {
            if (!reading) {
                QTimer::singleShot(0, qApp, &QCoreApplication::quit); // once the lines show
            }
        });
    }
    window->show();
    const int status = QApplication::exec();
    std::fprintf(stderr, "%ld\n", tondril::bench::peakKiB());
    return status;
}
