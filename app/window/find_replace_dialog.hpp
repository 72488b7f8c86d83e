#pragma once

#include "engine/rule/name_options.hpp"

#include <QDialog>
#include <string>

class QLineEdit;

namespace tondril {

// Options > Find and Replace: the text to find in every old name and the text to put in
// its place. A "/" or a NUL, which no name can hold, is refused with a message in the
// dialog, which stays open; an empty text to find replaces nothing.
class FindReplaceDialog : public QDialog {
    Q_OBJECT

public:
    FindReplaceDialog(const NameOptions& options, QWidget* parent);

    void accept() override;

Q_SIGNALS:
    void chosen(std::string find, std::string replaceWith);

private:
    QLineEdit* find_;
    QLineEdit* replaceWith_;
};

} // namespace tondril
