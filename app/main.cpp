#include "help_viewer.hpp"
#include "rename.hpp"
#include "tondril_config.hpp"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tondril"));

    TForm1 Form1(QString::fromUtf8(tondril::config::helpFile));
    Form1.show();
    const int result = QApplication::exec();
    if (tondril::HelpViewer* help = Form1.helpViewer()) {
        help->close();
    }
    return result;
}
