#include "app/window/main_window.hpp"

#include "app/lists/drive_combo_box.hpp"
#include "app/lists/file_list_box.hpp"
#include "app/lists/folder_list_box.hpp"
#include "app/lists/folder_reader.hpp"
#include "app/lists/list_edges.hpp"
#include "app/preview/preview_window.hpp"
#include "app/run/control_hold.hpp"
#include "app/run/run_worker.hpp"
#include "app/shared/byte_text.hpp"
#include "app/shared/character_limit.hpp"
#include "app/shared/error_box.hpp"
#include "app/shared/locale_time_settings.hpp"
#include "app/shared/state_folder_path.hpp"
#include "app/shared/window_palette.hpp"
#include "app/tondril_config.hpp"
#include "app/window/edit_menu.hpp"
#include "app/window/help_viewer.hpp"
#include "app/window/name_choices.hpp"
#include "app/window/options_menu.hpp"
#include "app/window/settings_file.hpp"
#include "app/window/start_number_scroll_bar.hpp"
#include "engine/rule/rule_limits.hpp"
#include "engine/run/rename_run.hpp"
#include "engine/run/run_report.hpp"
#include "engine/run/undo_run.hpp"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <utility>

namespace tondril {
namespace {

// Exactly the area the controls cover; scroll bars show only below this size.
constexpr QSize canvasSize(408, 365);
// The client area below the menu bar that the window opens with, whatever the window
// manager's frame and the menu bar's height.
constexpr QSize clientSize(413, 370);
constexpr QPoint windowPlace(213, 78);
// The widest the choices in effect stand beside the four menus.
constexpr int choicesInLimit = 220;

QFont windowFont() {
    // DejaVu Sans comes with the program, so the desktop's default face, often one with
    // taller lines, never stands in for the face the sizes were made for.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    font.setStretch(QFont::Condensed);
    return font;
}

template <typename Control> Control* place(Control* control, const char* name, QRect rect) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(rect);
    return control;
}

// Asked when the user wants to close while a run has not moved for a while.
bool userQuitsStalledRun(QWidget* parent) {
    QMessageBox question(
        QMessageBox::Question, QCoreApplication::applicationName(),
        QStringLiteral("The run has been waiting on one file for a few seconds; its drive "
                       "may not be answering.\n\nQuit now? The files renamed so far keep "
                       "their new names, and the rest keep their old ones. The program may "
                       "stay in the process list until the drive answers."),
        QMessageBox::Yes | QMessageBox::No, parent);
    question.setObjectName(QStringLiteral("QuitQuestion"));
    question.setDefaultButton(QMessageBox::No);
    return question.exec() == QMessageBox::Yes;
}

// Ctrl+Z and Ctrl+Shift+Z in a text box undo and redo its own typing while it has some
// to undo or redo, and go on to the Edit menu once it has none.
bool leavesKeyToMenu(const QLineEdit& box, const QKeyEvent& key) {
    if (key.matches(QKeySequence::Undo)) {
        return !box.isUndoAvailable();
    }
    if (key.matches(QKeySequence::Redo)) {
        return !box.isRedoAvailable();
    }
    return false;
}

// Forgets what was typed into a text box, keeping its text, cursor and selection.
void forgetTyping(QLineEdit& box) {
    if (!box.isUndoAvailable() && !box.isRedoAvailable()) {
        return;
    }
    const int cursor = box.cursorPosition();
    const int start = box.selectionStart();
    const auto length = static_cast<int>(box.selectedText().size());
    box.setText(box.text()); // a text set anew has no history
    if (length > 0 && cursor == start) {
        box.setSelection(start + length, -length);
    } else if (length > 0) {
        box.setSelection(start, length);
    } else {
        box.setCursorPosition(cursor);
    }
}

} // namespace

MainWindow::MainWindow(std::shared_ptr<FileSystem> fileSystem, QString helpFile, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      fileSystem_(*fileSystem), timeSettings_(timeSettingsOf(QLocale::system())),
      helpFile_(std::move(helpFile)), reader_(new FolderReader(std::move(fileSystem), this)) {
    setObjectName(QStringLiteral("Form1"));
    reader_->setObjectName(QStringLiteral("FolderReader"));
    setWindowTitle(QStringLiteral("Tondril - visit %1 for more freeware")
                       .arg(QString::fromUtf8(config::webAddress)));
    setFont(windowFont());
    move(windowPlace);

    auto* scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("ScrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setFocusPolicy(Qt::NoFocus); // no tab stop without a control to show it
    auto* canvas = new QWidget;
    canvas->setFixedSize(canvasSize);
    createControls(canvas);
    scrollArea->setWidget(canvas);
    setCentralWidget(scrollArea);
    createMenu();
    const SettingsRead settings = readSettings(fileSystem_, configFolderPath());
    optionsMenu_->setChoices(settings.choices);
    fileList_->setOrder(settings.choices.order);
    showChoices();
    statusBox_->setText(settings.note); // a settings file that could not be taken, if any
    resize(clientSize.width(), clientSize.height() + menuBar()->sizeHint().height());
    // No larger than what shows every control, so that tiling window managers and a
    // maximise keep it so; it can still be made smaller, with scroll bars.
    setMaximumSize(size());
    driveList_->setFocus(); // the first control of the tab order starts with the focus
    connect(reader_, &FolderReader::readingChanged, this, &MainWindow::holdWhileReading);
    // When the folder cannot be entered again, the file list has told what went wrong,
    // and the names a failed copy's box would speak of are gone: that box goes.
    connect(reader_, &FolderReader::finished, this,
            [this](const std::shared_ptr<FolderRead>& read) {
                if (untold_ && read->again && read->enterFailure != Failure::none) {
                    untold_->backupFailure = Failure::none;
                }
            });
    connect(reader_, &FolderReader::readingChanged, this, [this](bool reading) {
        if (!reading && untold_ && !running_) {
            tellRun();
        }
    });
    const std::string folder = fileSystem_.currentFolderPath();
    driveList_->openFolder(folder.empty() ? "/"
                                          : folder); // read behind the window, which shows at once
}

MainWindow::~MainWindow() {
    holdWhileReading(false);
}

void MainWindow::createControls(QWidget* canvas) {
    folderList_ =
        place(new FolderListBox(*reader_, canvas), "DirectoryListBox1", {11, 54, 200, 235});
    driveList_ =
        place(new DriveComboBox(fileSystem_, *folderList_, mountedDrives(fileSystem_), canvas),
              "DriveComboBox1", {11, 31, 200, 19});
    fileList_ = place(new FileListBox(*reader_, canvas), "FileListBox1", {219, 31, 189, 257});
    drawListEdges({driveList_, folderList_, fileList_});
    patternEdit_ = place(new QLineEdit(QString::fromLatin1(defaultPattern), canvas), "Edit1",
                         {267, 5, 140, 21});
    limitCharacters(*patternEdit_, patternLimit);
    filterEdit_ =
        place(new QLineEdit(QString::fromLatin1(defaultFilter), canvas), "Edit2", {42, 5, 168, 21});
    limitCharacters(*filterEdit_, filterLimit);
    filterEdit_->setFixedHeight(21);
    filterEdit_->installEventFilter(this);
    patternEdit_->installEventFilter(this);
    okButton_ = place(new QPushButton(QStringLiteral("OK"), canvas), "Button1", {10, 339, 395, 26});
    okButton_->setAutoDefault(true); // Enter on the focused button presses it, as Space does

    statusBox_ = place(new StatusLineBox(canvas), "Edit3", {11, 292, 395, 17});
    statusBox_->setFrame(false);
    statusBox_->setFixedHeight(17);
    applyWindowColours(*this, *statusBox_);
    statusBox_->setFont(windowFont());
    statusLine_ = new StatusLine(statusBox_);
    worker_ = std::make_unique<RunWorker>(*statusLine_);

    startNumberBar_ = place(new StartNumberScrollBar(canvas), "ScrollBar1", {212, 318, 13, 16});
    startNumberPanel_ =
        place(new QLabel(QStringLiteral("1"), canvas), "Panel1", {167, 317, 42, 17});
    startNumberPanel_->setFrameStyle(QFrame::Box | QFrame::Plain);
    startNumberPanel_->setLineWidth(1);
    startNumberPanel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    startNumberPanel_->setAutoFillBackground(true);
    startNumberPanel_->installEventFilter(this); // a click on the number goes to the arrows
    backupOffCheckBox_ =
        place(new QCheckBox(QStringLiteral("CheckBox1"), canvas), "CheckBox1", {388, 315, 16, 21});

    filterLabel_ = place(new QLabel(QStringLiteral("Filter:"), canvas), "Label1", {11, 8, 25, 13});
    filterLabel_->setBuddy(filterEdit_);
    patternLabel_ =
        place(new QLabel(QStringLiteral("Rename:"), canvas), "Label2", {219, 10, 43, 13});
    patternLabel_->setBuddy(patternEdit_);
    startNumberLabel_ = place(new QLabel(QStringLiteral("Change numbering start number:"), canvas),
                              "Label4", {12, 318, 153, 13});
    startNumberLabel_->setBuddy(startNumberBar_);
    backupOffLabel_ = place(new QLabel(QStringLiteral("Don't create a backup directory:"), canvas),
                            "Label3", {233, 318, 152, 13});
    backupOffLabel_->setBuddy(backupOffCheckBox_);
    backupOffLabel_->installEventFilter(this); // a click on the text toggles the switch
    describeControls();
    settingsHold_ =
        std::make_unique<ControlHold>(std::vector<QLineEdit*>{patternEdit_, filterEdit_},
                                      std::vector<QAbstractButton*>{backupOffCheckBox_},
                                      std::vector<QAbstractSlider*>{startNumberBar_});

    QWidget* tabOrder[] = {driveList_, folderList_, fileList_,       patternEdit_,      filterEdit_,
                           okButton_,  statusBox_,  startNumberBar_, backupOffCheckBox_};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

    // The lists say what went wrong; the window tells the user, as it does after a run.
    connect(driveList_, &DriveComboBox::failed, this, &MainWindow::showFailure);
    connect(folderList_, &FolderListBox::failed, this, &MainWindow::showFailure);
    connect(fileList_, &FileListBox::failed, this, &MainWindow::showFailure);
    connect(startNumberBar_, &QScrollBar::valueChanged, this, &MainWindow::showStartNumber);
    connect(okButton_, &QPushButton::clicked, this, [this] {
        runMoves([this] {
            return runRename(runRequest(), *this, fileSystem_, timeSettings_, localTimeOfDay());
        });
    });
}

// What a screen reader says of each control.
void MainWindow::describeControls() {
    const std::pair<QWidget*, std::pair<const char*, const char*>> descriptions[] = {
        {driveList_, {"Drive", "The drive whose folders the folder list shows"}},
        {folderList_,
         {"Folders", "The path of the current folder and its sub-folders; Enter opens one"}},
        {fileList_,
         {"Files", "The files of the current folder that the filter matches; "
                   "the selected ones are renamed"}},
        {patternEdit_,
         {"Rename pattern", "# is the running number, * the old name, the rest text"}},
        {filterEdit_, {"Filter", "Name patterns separated by ;, with * and ?"}},
        {okButton_, {"OK", "Backs up and renames the selected files"}},
        {statusBox_, {"Status", "The step the last run is at"}},
        {startNumberBar_, {"Change numbering start number", "Up lowers, Down raises the number"}},
        {startNumberPanel_, {"Start number", "The number the first renamed file gets"}},
        {backupOffCheckBox_,
         {"Don't create a backup directory", "Ticked, the files are not copied first"}},
    };
    for (const auto& [control, text] : descriptions) {
        control->setAccessibleName(QString::fromUtf8(text.first));
        control->setAccessibleDescription(QString::fromUtf8(text.second));
    }
}

void MainWindow::createMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    fileMenu_ = bar->addMenu(QStringLiteral("&File"));
    fileMenu_->setObjectName(QStringLiteral("File1"));
    quitAction_ = fileMenu_->addAction(QStringLiteral("&Quit"), this, &MainWindow::quit);
    quitAction_->setObjectName(QStringLiteral("Quit1"));
    editMenu_ = new EditMenu(fileSystem_, stateFolderPath(), this);
    bar->addMenu(editMenu_);
    connect(editMenu_, &EditMenu::giveBackRequested, this, [this](RunKind kind) {
        runMoves([this, kind] { return runUndo(*this, fileSystem_, stateFolderPath(), kind); });
    });
    connect(editMenu_, &EditMenu::previewRequested, this, &MainWindow::showPreview);
    connect(folderList_, &FolderListBox::folderChanged, editMenu_,
            &EditMenu::updateForCurrentFolder);
    optionsMenu_ = new OptionsMenu(this);
    bar->addMenu(optionsMenu_);
    connect(optionsMenu_, &OptionsMenu::choicesChanged, this, &MainWindow::keepChoices);
    choicesInEffect_ = new QLabel(bar);
    choicesInEffect_->setObjectName(QStringLiteral("ChoicesInEffect"));
    choicesInEffect_->setTextFormat(Qt::PlainText);
    choicesInEffect_->setContentsMargins(4, 0, 4, 0);
    bar->setCornerWidget(choicesInEffect_, Qt::TopRightCorner);
    helpMenu_ = bar->addMenu(QStringLiteral("&Help"));
    helpMenu_->setObjectName(QStringLiteral("Help1"));
    helpAction_ = helpMenu_->addAction(QStringLiteral("&Instruction"), this, &MainWindow::showHelp);
    helpAction_->setObjectName(QStringLiteral("Instruction1"));
    helpAction_->setShortcut(QKeySequence::HelpContents);

    // During a run every entry but Quit waits: none opens a window over it, not even one
    // that assistive technology chose.
    std::vector<QAction*> held;
    for (const QAction* top : bar->actions()) {
        for (QAction* entry : top->menu()->actions()) {
            if (entry != quitAction_ && !entry->isSeparator()) {
                held.push_back(entry);
            }
        }
    }
    settingsHold_->holdActions(std::move(held));
}

void MainWindow::applyFilter() {
    fileList_->setMask(filterEdit_->text());
}

void MainWindow::holdWhileReading(bool reading) {
    okButton_->setEnabled(!reading);
    editMenu_->holdRuns(reading);
    if (reading != readingCursor_) {
        readingCursor_ = reading;
        if (reading) {
            QApplication::setOverrideCursor(Qt::BusyCursor);
        } else {
            QApplication::restoreOverrideCursor();
        }
    }
}

void MainWindow::showFailure(Failure failure) {
    showErrorBox(this, failureText(failure));
}

void MainWindow::showStartNumber(int position) {
    startNumberPanel_->setText(QString::number(position));
}

void MainWindow::runMoves(const std::function<RunOutcome()>& moves) {
    if (running_ || untold_) {
        return;
    }
    running_ = true;
    untold_ = moves();
    running_ = false;
    // The boxes come over the lists as the run left them: once they are read again.
    if (!reader_->reading()) {
        editMenu_->updateForCurrentFolder();
        tellRun();
    }
}

void MainWindow::tellRun() {
    const RunOutcome outcome = *std::exchange(untold_, std::nullopt);
    if (outcome.backupFailure != Failure::none) {
        showErrorBox(this, failureText(outcome.backupFailure));
    }
    if (const std::optional<std::string> report = runReport(outcome)) {
        showInformationBox(this, *report);
    }
    // Another run held the folder and nothing moved; or the moves stand, but cannot be
    // taken back by Undo (which then offers nothing of this run).
    if (const std::optional<JournalFailure>& failure = outcome.journalFailure) {
        const std::string text = journalFailureText(*failure, outcome.kind);
        if (failure->busy()) {
            showErrorBox(this, text);
        } else {
            showInformationBox(this, text);
        }
    }
    if (closeRequested_) {
        close();
    }
}

void MainWindow::keepChoices(const NameChoices& choices) {
    fileList_->setOrder(choices.order);
    showChoices();
    if (const Failure failure = writeSettings(fileSystem_, configFolderPath(), choices);
        failure != Failure::none) {
        showErrorBox(this, "The options are in effect, but cannot be kept for the next start: " +
                               failureText(failure));
    }
}

void MainWindow::showChoices() {
    const QStringList said = choicesInEffect(optionsMenu_->choices());
    // Beside the menus, the whole on hover; none while the program is as without a choice.
    const QString text =
        said.isEmpty() ? QString() : QStringLiteral("Options: ") + said.join(u", ");
    choicesInEffect_->setToolTip(text);
    choicesInEffect_->setAccessibleName(text);
    choicesInEffect_->setText(
        choicesInEffect_->fontMetrics().elidedText(text, Qt::ElideRight, choicesInLimit));
    choicesInEffect_->setVisible(!said.isEmpty());
    if (preview_ != nullptr) {
        preview_->showChoices(said);
        preview_->scheduleRefresh(); // the new names the choices make
    }
}

void MainWindow::showPreview() {
    if (preview_ == nullptr) {
        preview_ = new PreviewWindow(
            fileSystem_, [this] { return runRequest(); }, this);
        preview_->follow(patternEdit_, startNumberBar_, fileList_);
        preview_->showChoices(choicesInEffect(optionsMenu_->choices()));
    }
    preview_->show();
    preview_->raise();
    preview_->activateWindow();
}

void MainWindow::quit() {
    close();
}

void MainWindow::showHelp() {
    if (helpViewer_ == nullptr) {
        helpViewer_ = new HelpViewer(this); // made when first asked for, not at start-up
    }
    helpViewer_->showTopic(helpFile_, QStringLiteral("IDH_Main"));
}

RunRequest MainWindow::runRequest() const {
    RunRequest request;
    request.names.reserve(static_cast<std::size_t>(fileList_->selectedCount()));
    for (int index = 0, count = fileList_->lineCount(); index < count; ++index) {
        if (fileList_->isSelected(index)) {
            request.names.push_back(fileList_->line(index));
        }
    }
    request.pattern = bytesOf(patternEdit_->text());
    request.startNumber = startNumberBar_->value();
    request.backup = !backupOffCheckBox_->isChecked();
    request.stateFolder = stateFolderPath();
    request.journal = true;
    request.nameOptions = optionsMenu_->choices().names;
    return request;
}

void MainWindow::runFileSteps(const std::function<void()>& steps) {
    worker_->run(steps);
}

void MainWindow::phaseBegun(RunPhase phase, std::size_t count) {
    statusTexts_.phaseBegun(phase, count);
}

void MainWindow::step(std::string_view from, std::string_view to) {
    const StatusText line = statusTexts_.step(from, to);
    worker_->report(line.text, line.paint);
}

// The files that kept their names are told in one box once the run is done.
void MainWindow::fileMoved(std::string_view /*from*/, std::string_view /*to*/, KeptReason /*kept*/,
                           Failure /*failure*/) {}

void MainWindow::runEnded(const RunOutcome& /*outcome*/) {
    worker_->report(StatusTexts::done, StatusPaint::now);
}

void MainWindow::setOkEnabled(bool enabled) {
    // A run starts: what was typed before it is part of it, so Ctrl+Z now undoes the run.
    if (!enabled) {
        forgetTyping(*patternEdit_);
        forgetTyping(*filterEdit_);
        settingsHold_->hold();
    } else {
        settingsHold_->release();
    }
    // The focus goes to the window itself rather than on to the next control.
    if (!enabled && okButton_->hasFocus()) {
        setFocus();
    }
    okButton_->setEnabled(enabled);
}

void MainWindow::showBusyCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void MainWindow::restoreCursor() {
    QApplication::restoreOverrideCursor();
}

void MainWindow::rereadLists(FileLines lines) {
    reader_->readAgain(lines);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == filterEdit_ && event->type() == QEvent::KeyRelease) {
        applyFilter();
    }
    if ((watched == patternEdit_ || watched == filterEdit_) &&
        event->type() == QEvent::ShortcutOverride &&
        leavesKeyToMenu(*static_cast<QLineEdit*>(watched), *static_cast<QKeyEvent*>(event))) {
        event->ignore(); // not claimed by the box: the menu's shortcut takes the key
        return true;
    }
    if (watched == backupOffLabel_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        backupOffLabel_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        backupOffCheckBox_->click(); // as a click on the box itself: refused while it is held
    }
    if (watched == startNumberPanel_ && event->type() == QEvent::MouseButtonPress) {
        startNumberBar_->setFocus(Qt::MouseFocusReason); // where typed digits set the number
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        timeSettings_ = timeSettingsOf(QLocale::system());
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A run is not cut short while it moves: the window closes once it has ended. One that
    // has stalled, waiting on a drive that does not answer, may be given up.
    if (running_) {
        if (!askingToQuit_ && worker_->stalled()) {
            const QScopedValueRollback asking(askingToQuit_, true);
            if (userQuitsStalledRun(this)) {
                RunWorker::abandon();
            }
        }
        closeRequested_ = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace tondril
