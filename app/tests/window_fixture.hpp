#pragma once

#include "app/window/main_window.hpp"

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
    // Presses OK as a click does; returns once the run and its boxes are over.
    void pressOk() const;

    tondril::MainWindow& form() { return *form_; }
    // The window as a rename run sees it.
    tondril::RunHost& host() { return *form_; }

    // The control of that object name; a missing one ends the test.
    template <typename Control> [[nodiscard]] Control* control(const char* name) const {
        auto* found = form_->findChild<Control*>(QString::fromLatin1(name));
        if (found == nullptr) {
            qFatal("the window has no control named %s of that kind", name);
        }
        return found;
    }

private:
    QTemporaryDir folder_;
    std::unique_ptr<tondril::MainWindow> form_;
};

void writeFile(const QString& path, const QByteArray& content);
[[nodiscard]] QByteArray readFile(const QString& path);
