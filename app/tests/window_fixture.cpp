/*
 * Gives the window tests a temporary folder holding the named files, each file's content being its
 * own name in UTF-8, and makes it the current folder before the window is built, so the window
 * opens in it. Every list query first waits until the folder reader is idle, so it sees fully read
 * lists; the destructor closes the window and then leaves the folder.
 */
#include "app/tests/window_fixture.hpp"

#include <QDir>
#include <QFile>
#include <QTest>

WindowFixture::WindowFixture(const QStringList& files) {
    for (const QString& name : files) {
        writeFile(folder_.filePath(name), name.toUtf8());
    }
    QDir::setCurrent(folder_.path());
    form_ = std::make_unique<tondril::MainWindow>(std::make_shared<tondril::PosixFileSystem>(),
                                                  QStringLiteral(TONDRIL_TEST_HELP_FILE));
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    waitForLists();
}

void WindowFixture::waitForLists() const {
    const tondril::FolderReader& lists = *reader();
    // Polls for up to 60 seconds, so a reader that never finishes fails the test instead of
    // hanging it.
    QVERIFY(QTest::qWaitFor([&] { return !lists.reading(); }, 60'000));
}

void WindowFixture::rereadLists() const {
    reader()->readAgain(tondril::FileLines::readAgain);
    waitForLists();
}

WindowFixture::~WindowFixture() {
    // The window goes first, while its folder still exists; the current folder then moves away
    // before folder_, the temporary folder, is destroyed.
    form_.reset();
    QDir::setCurrent(QDir::rootPath());
}

QStringList WindowFixture::fileLines() const {
    waitForLists();
    QStringList lines;
    const tondril::FileListBox& list = *fileList();
    for (int row = 0; row < list.lineCount(); ++row) {
        lines << QString::fromUtf8(list.line(row).data(),
                                   static_cast<qsizetype>(list.line(row).size()));
    }
    return lines;
}

QStringList WindowFixture::folderLines() const {
    waitForLists();
    QStringList lines;
    const tondril::FolderListBox& list = *folderList();
    for (int row = 0; row < list.count(); ++row) {
        lines << list.item(row)->text().trimmed();
    }
    return lines;
}

void WindowFixture::selectAllFiles() const {
    waitForLists();
    fileList()->selectAll();
}

void WindowFixture::pressOk() const {
    waitForLists();
    okButton()->click();
    waitForLists(); // read again after the run, and then its boxes
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
