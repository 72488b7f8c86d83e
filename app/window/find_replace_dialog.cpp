/*
 * Shows two text boxes filled from the current NameOptions. On OK it converts both texts to bytes
 * and refuses them if either cannot fit in a name; otherwise it emits chosen and closes. The
 * dialog deletes itself once closed, so its owner gets the texts only through the signal.
 */
#include "app/window/find_replace_dialog.hpp"

#include "app/shared/byte_text.hpp"
#include "app/shared/error_box.hpp"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace tondril {

FindReplaceDialog::FindReplaceDialog(const NameOptions& options, QWidget* parent)
    : QDialog(parent), find_(new QLineEdit(displayText(options.find), this)),
      replaceWith_(new QLineEdit(displayText(options.replaceWith), this)) {
    setObjectName(QStringLiteral("FindReplaceDialog"));
    setWindowTitle(QStringLiteral("Tondril - Find and Replace"));
    // A pointer kept to the dialog is dangling once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    find_->setObjectName(QStringLiteral("FindText"));
    replaceWith_->setObjectName(QStringLiteral("ReplaceWithText"));
    find_->setToolTip(QStringLiteral("Found in every old name, case counted; empty finds nothing"));
    replaceWith_->setToolTip(QStringLiteral("Put in its place; may be empty"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("&Find:"), find_);
    layout->addRow(QStringLiteral("&Replace with:"), replaceWith_);
    layout->addRow(buttons);
}

void FindReplaceDialog::accept() {
    std::string find = bytesOf(find_->text());
    std::string replaceWith = bytesOf(replaceWith_->text());
    // The check is made on the same bytes that are emitted.
    if (!fitsInName(find) || !fitsInName(replaceWith)) {
        showErrorBox(this,
                     "A name cannot hold a / or a NUL character, so neither text may have one");
        // Skipping QDialog::accept keeps the dialog open with the user's text for correction.
        return;
    }
    // Emitted before closing, while the dialog still exists for any receiver.
    Q_EMIT chosen(std::move(find), std::move(replaceWith));
    QDialog::accept();
}

} // namespace tondril
