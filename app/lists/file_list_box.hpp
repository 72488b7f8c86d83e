#pragma once

#include "app/lists/file_list_model.hpp"
#include "app/shared/locale_order.hpp"
#include "engine/fs/file_system.hpp"
#include "engine/rule/rule_limits.hpp"
#include "engine/run/run_host.hpp"

#include <QListView>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tondril {

class FolderReader;
struct FolderRead;

// The file list: the regular files of its folder that the filter mask matches, sorted,
// with extended selection. Reading it first makes its folder the current folder. Its lines
// are always those of the current folder, or none. The reader fills it; until it has, a
// line in its place says what the read is at.
class FileListBox : public QListView {
    Q_OBJECT

public:
    FileListBox(FolderReader& reader, QWidget* parent = nullptr);

    // Has the reader read the list again only when the text differs from the mask it has.
    void setMask(const QString& mask);
    // Has the reader read the list again in this order, when it is another.
    void setOrder(NameOrder order);
    [[nodiscard]] int lineCount() const { return model_.rowCount(); }
    [[nodiscard]] std::string_view line(int row) const { return model_.line(row); }
    [[nodiscard]] bool isSelected(int row) const {
        return selected_[static_cast<std::size_t>(row)] != 0;
    }
    [[nodiscard]] int selectedCount() const { return selectedCount_; }

Q_SIGNALS:
    // The folder could not be entered or not be read to its end; the window tells the user.
    void failed(tondril::Failure failure);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void takeRead(const std::shared_ptr<FolderRead>& read);
    void trackSelection(const QItemSelection& selected, const QItemSelection& deselected);
    void clearSelectionFlags();

    FolderReader& reader_;
    FileListModel model_;
    std::string folder_;
    QString mask_ = QString::fromLatin1(defaultFilter);
    // One flag per line, kept in step with the view's selection, so that asking a line's
    // state costs nothing however large the selection.
    std::vector<char> selected_;
    int selectedCount_ = 0;
    std::size_t listedCount_ = 0; // of the read under way, once listed
    bool waiting_ = false;        // for a volume that does not answer
};

} // namespace tondril
