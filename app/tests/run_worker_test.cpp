// The run's worker and its input filter: which events a run drops and which pass, input
// to a box opened during a run, an exception of the steps carried across, and a wait that
// a quit cannot end early.
#include "app/run/run_input_filter.hpp"
#include "app/run/run_worker.hpp"
#include "app/run/status_line.hpp"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <semaphore>
#include <stdexcept>

Q_DECLARE_METATYPE(QEvent::Type)

namespace {

// Records the events that reach an object and keeps them from it.
class Reached : public QObject {
public:
    QList<QEvent::Type> types;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        types << event->type();
        return true;
    }
};

// Whether the event sent to the object gets past the application's filters.
bool passes(QObject& receiver, QEvent& event) {
    Reached reached;
    receiver.installEventFilter(&reached);
    QCoreApplication::sendEvent(&receiver, &event);
    return reached.types.contains(event.type());
}

bool passes(QObject& receiver, QEvent::Type type) {
    QEvent event(type);
    return passes(receiver, event);
}

// A key and a click as a window delivers them.
bool keyPasses(QWidget& receiver) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
    return passes(receiver, key);
}

bool clickPasses(QWidget& receiver) {
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), receiver.mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    return passes(receiver, click);
}

} // namespace

class RunWorkerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void inputIsDroppedAndTheRestPasses_data();
    void inputIsDroppedAndTheRestPasses();
    void aBoxOpenedDuringTheRunTakesItsInput();
    void anExceptionOfTheStepsIsRethrownAfterThem();
    void aQuitDuringTheStepsDoesNotEndTheWait();
};

void RunWorkerTest::inputIsDroppedAndTheRestPasses_data() {
    QTest::addColumn<QEvent::Type>("type");
    QTest::addColumn<bool>("dropped");
    const std::pair<const char*, std::pair<QEvent::Type, bool>> rows[] = {
        {"mouse press", {QEvent::MouseButtonPress, true}},
        {"mouse release", {QEvent::MouseButtonRelease, true}},
        {"double click", {QEvent::MouseButtonDblClick, true}},
        {"mouse move", {QEvent::MouseMove, true}},
        {"wheel", {QEvent::Wheel, true}},
        {"key press", {QEvent::KeyPress, true}},
        {"key release", {QEvent::KeyRelease, true}},
        {"shortcut override", {QEvent::ShortcutOverride, true}},
        {"shortcut", {QEvent::Shortcut, true}},
        {"context menu", {QEvent::ContextMenu, true}},
        {"touch begin", {QEvent::TouchBegin, true}},
        {"touch end", {QEvent::TouchEnd, true}},
        {"input method", {QEvent::InputMethod, true}},
        {"drop", {QEvent::Drop, true}},
        {"paint", {QEvent::Paint, false}},
        {"expose", {QEvent::Expose, false}},
        {"update request", {QEvent::UpdateRequest, false}},
        {"close", {QEvent::Close, false}},
        {"timer", {QEvent::Timer, false}},
        {"resize", {QEvent::Resize, false}},
        {"window activate", {QEvent::WindowActivate, false}},
        {"focus in", {QEvent::FocusIn, false}},
        {"queued call", {QEvent::MetaCall, false}},
    };
    for (const auto& [name, row] : rows) {
        QTest::newRow(name) << row.first << row.second;
    }
}

void RunWorkerTest::inputIsDroppedAndTheRestPasses() {
    QFETCH(QEvent::Type, type);
    QFETCH(bool, dropped);
    QObject receiver;
    QVERIFY(passes(receiver, type)); // before the run
    {
        const tondril::RunInputFilter run;
        QCOMPARE(passes(receiver, type), !dropped);
    }
    QVERIFY(passes(receiver, type)); // after it, nothing is dropped any more
}

// The question whether to quit a stalled run is such a box.
void RunWorkerTest::aBoxOpenedDuringTheRunTakesItsInput() {
    QWidget window;
    window.show();
    const tondril::RunInputFilter run;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tondril"), QStringLiteral("Quit?"),
                    QMessageBox::Yes | QMessageBox::No, &window);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    QTRY_COMPARE(QApplication::activeModalWidget(), &box);
    QVERIFY(keyPasses(*box.button(QMessageBox::Yes)));
    QVERIFY(clickPasses(*box.button(QMessageBox::Yes)));
    QVERIFY(!keyPasses(window));
    QVERIFY(!clickPasses(window));
    box.close();
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(!keyPasses(*box.button(QMessageBox::Yes)));
}

void RunWorkerTest::anExceptionOfTheStepsIsRethrownAfterThem() {
    QLineEdit box;
    tondril::StatusLine line(&box);
    tondril::RunWorker worker(line);
    bool thrown = false;
    try {
        worker.run([&] {
            worker.report("before", tondril::StatusPaint::now);
            throw std::runtime_error("step failed");
        });
    } catch (const std::runtime_error& error) {
        thrown = QByteArray(error.what()) == "step failed";
    }
    QVERIFY(thrown);
    QCOMPARE(box.text(), QStringLiteral("before"));
    QVERIFY(!worker.stalled());
}

// A quit that comes while the steps run is taken by the wait and ends nothing early: the
// steps go on until they are done, and only then does run() return.
void RunWorkerTest::aQuitDuringTheStepsDoesNotEndTheWait() {
    QLineEdit box;
    tondril::StatusLine line(&box);
    tondril::RunWorker worker(line);
    std::binary_semaphore quitSeen(0);
    bool quitBeforeTheSteps = false;
    bool runReturnedAfterTheSteps = false;
    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        QTimer::singleShot(0, [] { QCoreApplication::exit(3); });
        QTimer::singleShot(0, [&] { quitSeen.release(); }); // after the quit, in posting order
        std::atomic<bool> stepsDone = false;
        worker.run([&] {
            quitBeforeTheSteps = quitSeen.try_acquire_for(std::chrono::seconds(60));
            stepsDone = true;
        });
        runReturnedAfterTheSteps = stepsDone;
    });
    QCOMPARE(outer.exec(), 3); // the quit came during the run and was kept for after it
    QVERIFY(quitBeforeTheSteps);
    QVERIFY(runReturnedAfterTheSteps);
}

QTEST_MAIN(RunWorkerTest)
#include "run_worker_test.moc"
