#include "app/tests/window_fixture.hpp"

#include "app/lists/file_list_box.hpp"
#include "app/lists/folder_list_box.hpp"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

WindowFixture::WindowFixture(const QStringList& files) {
    for (const QString& name : files) {
        writeFile(folder_.filePath(name), name.toUtf8());
    }
    QDir::setCurrent(folder_.path());
    form_ = std::make_unique<tondril::MainWindow>(QStringLiteral(TONDRIL_TEST_HELP_FILE));
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

WindowFixture::~WindowFixture() {
    form_.reset();
    QDir::setCurrent(QDir::rootPath());
}

QStringList WindowFixture::fileLines() const {
    QStringList lines;
    const tondril::FileListBox& list = *control<tondril::FileListBox>("FileListBox1");
    for (int row = 0; row < list.lineCount(); ++row) {
        lines << QString::fromUtf8(list.line(row).data(),
                                   static_cast<qsizetype>(list.line(row).size()));
    }
    return lines;
}

QStringList WindowFixture::folderLines() const {
    QStringList lines;
    for (int row = 0; row < control<tondril::FolderListBox>("FolderListBox1")->count(); ++row) {
        lines << control<tondril::FolderListBox>("FolderListBox1")->item(row)->text().trimmed();
    }
    return lines;
}

void WindowFixture::selectAllFiles() const {
    control<tondril::FileListBox>("FileListBox1")->selectAll();
}

void WindowFixture::pressOk() const {
    control<QPushButton>("Button1")->click();
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
