#pragma once

#include "app/rename.hpp"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A fresh folder with the given files, made the current folder, and the window opened
// in it as the program opens it.
class WindowFixture {
public:
    explicit WindowFixture(const QStringList& files = {});
    ~WindowFixture();

    [[nodiscard]] QString path(const QString& name) const { return folder_.filePath(name); }
    [[nodiscard]] QStringList fileLines() const;
    [[nodiscard]] QStringList folderLines() const;
    void selectAllFiles() const;

    TForm1& form() { return *form_; }

private:
    QTemporaryDir folder_;
    std::unique_ptr<TForm1> form_;
};

void writeFile(const QString& path, const QByteArray& content);
[[nodiscard]] QByteArray readFile(const QString& path);
