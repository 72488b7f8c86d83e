#pragma once

#include "engine/fs/file_system.hpp"
#include "engine/rule/rename_rule.hpp"
#include "engine/run/run_forecast.hpp"
#include "engine/run/run_request.hpp"

#include <QAbstractTableModel>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tondril {

// The rows of the preview: for each selected line, in the run's order, the old name, the
// new name the rule gives it, and why the run would leave it as it is (or a note when the
// new name differs from another file's only in case). A row is made when
// it is shown: the new name comes from the rule and the line's number alone, and what a
// run would do is foreseen in the run's order only as far as the rows shown so far reach,
// so a million selected lines cost a number each until they are looked at.
class PreviewModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { oldNameColumn, newNameColumn, noteColumn, columnCount_ };

    // request reads what a run would read of the window.
    // The file system outlives the model; the folder is read through it.
    PreviewModel(FileSystem& fileSystem, std::function<RunRequest()> request,
                 QObject* parent = nullptr);

    // Reads the selection, the pattern and the start number again.
    void refresh();
    // The lines selected, whether or not a run would start.
    [[nodiscard]] int selectedCount() const { return static_cast<int>(request_.names.size()); }
    // Lets go of the lines, for as long as nobody looks.
    void clear();

    [[nodiscard]] KeptReason outcome(int row) const;
    // The new name differs from another file's name in the folder only in case.
    [[nodiscard]] bool caseTwin(int row) const;
    [[nodiscard]] std::string newName(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    [[nodiscard]] std::string_view oldName(int row) const;
    void foreseeUpTo(int row) const;
    // What the forecast says of a row, without its new name, which the rule gives again.
    struct Mark {
        KeptReason kept = KeptReason::none;
        bool caseTwin = false;
    };
    [[nodiscard]] Mark foreseen(int row) const;

    FileSystem& fileSystem_;
    std::function<RunRequest()> read_;
    RunRequest request_;
    int rows_ = 0; // none when no run would start
    PreparedPattern pattern_;
    // The folder as the forecast reads it, once for each set of lines.
    mutable std::optional<FolderFacts> folder_;
    // What the run would do to the rows foreseen so far, and the state of the names then.
    mutable std::vector<Mark> foreseen_;
    mutable std::optional<RunForecast> forecast_;
};

} // namespace tondril
