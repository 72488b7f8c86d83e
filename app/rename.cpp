/*
 * Builds the program's main window: a fixed-size canvas of placed controls inside a scroll area, a
 * menu bar, and the RunHost side that rename and undo runs work through. Runs read the file list's
 * lines, selection, pattern, start number and backup switch through the overrides here. They call
 * runFileSteps, which does the file work on a worker thread while a nested event loop keeps the
 * window painting. running_ keeps a second run from starting, and a close asked for during a run
 * waits in closeRequested_ until the run returns. The preview window and help viewer are made on
 * first use.
 */
#include "app/rename.hpp"

#include "app/byte_text.hpp"
#include "app/directory_list_box.hpp"
#include "app/drive_combo_box.hpp"
#include "app/edit_menu.hpp"
#include "app/error_box.hpp"
#include "app/file_list_box.hpp"
#include "app/help_viewer.hpp"
#include "app/journal_folder.hpp"
#include "app/locale_time_settings.hpp"
#include "app/preview_window.hpp"
#include "app/start_number_scroll_bar.hpp"
#include "app/tondril_config.hpp"
#include "engine/rename_run.hpp"
#include "engine/undo_run.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <filesystem>
#include <thread>

using namespace tondril;

namespace {

// The status line's background; its text takes the palette's tooltip base colour.
const QColor clOlive(128, 128, 0);
// Exactly the area the controls cover; scroll bars show only below this size.
constexpr QSize canvasSize(408, 365);
// The client area below the menu bar that the window had where it was first made, whatever
// the window manager's frame and the menu bar's height are here.
constexpr QSize clientSize(413, 370);
// Where the constructor moves the window on the screen.
constexpr QPoint windowPlace(213, 78);
// The help macro is cut to this many characters before it is run.
constexpr int helpCommandLimit = 255;

QFont windowFont() {
    // DejaVu Sans comes with the program, so the desktop's default face, often one with
    // taller lines, never stands in for the face the sizes were made for.
    QFont font;
    // A list of families: the first one present on the system is used, so DejaVu Sans is the
    // fallback.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    font.setStretch(QFont::Condensed);
    return font;
}

// Names a control and places it in its parent's coordinates, then returns the same pointer, so
// making, naming and storing a control take one statement.
template <typename Control> Control* place(Control* control, const char* name, QRect rect) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(rect);
    return control;
}

std::string currentFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    // If the current folder can't be read, the root folder is opened instead.
    return error ? std::string("/") : folder.string();
}

} // namespace

TForm1::TForm1(QString helpFile, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      timeSettings_(timeSettingsOf(QLocale::system())), helpFile_(std::move(helpFile)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tondril - visit %1 for more freeware")
                       .arg(QString::fromUtf8(config::webAddress)));
    setFont(windowFont());
    // The window's background is the palette's Light colour rather than its Window colour.
    QPalette framePalette = palette();
    framePalette.setColor(QPalette::Window, framePalette.color(QPalette::Light));
    setPalette(framePalette);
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
    // The menu must exist before the resize, whose height adds the menu bar's own height to the
    // client area: with a 20-pixel bar the window is 413 by 390.
    createMenu();
    resize(clientSize.width(), clientSize.height() + MainMenu1->sizeHint().height());
    DriveComboBox1->setFocus(); // the first control of the tab order starts with the focus
    // Runs last, once every control is made, to set the backup default and open the process's
    // current folder.
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::createControls(QWidget* canvas) {
    // The folder list is made before the drive box, which takes a reference to it.
    DirectoryListBox1 =
        place(new DirectoryListBox(fileSystem_, canvas), "DirectoryListBox1", {11, 54, 200, 235});
    DriveComboBox1 = place(new DriveComboBox(*DirectoryListBox1, mountedDrives(), canvas),
                           "DriveComboBox1", {11, 31, 200, 19});
    FileListBox1 = place(new FileListBox(fileSystem_, canvas), "FileListBox1", {219, 31, 189, 257});
    Edit1 = place(new QLineEdit(QStringLiteral("#-*"), canvas), "Edit1", {267, 5, 140, 21});
    // The pattern takes at most 10 characters and the filter at most 6.
    Edit1->setMaxLength(10);
    Edit2 = place(new QLineEdit(QStringLiteral("*.*"), canvas), "Edit2", {42, 5, 168, 21});
    Edit2->setMaxLength(6);
    Edit2->setFixedHeight(21);
    // Key releases in the filter reach eventFilter, which applies the mask after each one.
    Edit2->installEventFilter(this);
    Button1 = place(new QPushButton(QStringLiteral("OK"), canvas), "Button1", {10, 339, 395, 26});
    Button1->setAutoDefault(true); // Enter on the focused button presses it, as Space does

    Edit3 = place(new QLineEdit(canvas), "Edit3", {11, 292, 395, 17});
    Edit3->setFrame(false);
    Edit3->setFixedHeight(17);
    QPalette statusPalette = Edit3->palette();
    statusPalette.setColor(QPalette::Base, clOlive);
    statusPalette.setColor(QPalette::Text, statusPalette.color(QPalette::ToolTipBase));
    Edit3->setPalette(statusPalette);
    Edit3->setFont(windowFont());
    // Made on Edit3 and owned by it; runs write the status through this object.
    statusLine_ = new StatusLine(Edit3);

    ScrollBar1 = place(new StartNumberScrollBar(canvas), "ScrollBar1", {212, 318, 13, 16});
    Panel1 = place(new QLabel(QStringLiteral("1"), canvas), "Panel1", {167, 317, 42, 17});
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setLineWidth(1);
    Panel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Panel1->setAutoFillBackground(true);
    QPalette panelPalette = Panel1->palette();
    panelPalette.setColor(QPalette::Window, panelPalette.color(QPalette::Light));
    Panel1->setPalette(panelPalette);
    // Label3, placed just to its left as its buddy, carries the words shown beside it.
    CheckBox1 =
        place(new QCheckBox(QStringLiteral("CheckBox1"), canvas), "CheckBox1", {388, 315, 16, 21});

    Label1 = place(new QLabel(QStringLiteral("Filter:"), canvas), "Label1", {11, 8, 25, 13});
    Label1->setBuddy(Edit2);
    Label2 = place(new QLabel(QStringLiteral("Rename:"), canvas), "Label2", {219, 10, 43, 13});
    Label2->setBuddy(Edit1);
    Label4 = place(new QLabel(QStringLiteral("Change numbering start number:"), canvas), "Label4",
                   {12, 318, 153, 13});
    Label4->setBuddy(ScrollBar1);
    Label3 = place(new QLabel(QStringLiteral("Don't create a backup directory:"), canvas), "Label3",
                   {233, 318, 152, 13});
    Label3->setBuddy(CheckBox1);
    // Called only after every control exists, since it dereferences each pointer it describes.
    describeControls();

    QWidget* tabOrder[] = {DriveComboBox1, DirectoryListBox1, FileListBox1, Edit1, Edit2, Button1,
                           Edit3,          ScrollBar1,        CheckBox1};
    // Each pair sets one link in the chain, so nine controls take eight calls; the panel and the
    // labels stay out of it.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

    // A new folder in the folder list becomes the file list's folder.
    connect(DirectoryListBox1, &DirectoryListBox::folderChanged, FileListBox1,
            &FileListBox::setFolder);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm1::ScrollBar1Change);
    connect(CheckBox1, &QCheckBox::clicked, this, &TForm1::CheckBox1Click);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
}

// What a screen reader says of each control.
void TForm1::describeControls() {
    const std::pair<QWidget*, std::pair<const char*, const char*>> descriptions[] = {
        {DriveComboBox1, {"Drive", "The drive whose folders the folder list shows"}},
        {DirectoryListBox1,
         {"Folders", "The path of the current folder and its sub-folders; Enter opens one"}},
        {FileListBox1,
         {"Files", "The files of the current folder that the filter matches; "
                   "the selected ones are renamed"}},
        {Edit1, {"Rename pattern", "# is the running number, * the old name, the rest text"}},
        {Edit2, {"Filter", "Name patterns separated by ;, with * and ?"}},
        {Button1, {"OK", "Backs up and renames the selected files"}},
        {Edit3, {"Status", "The step the last run is at"}},
        {ScrollBar1, {"Change numbering start number", "Up lowers, Down raises the number"}},
        {Panel1, {"Start number", "The number the first renamed file gets"}},
        {CheckBox1, {"Don't create a backup directory", "Ticked, the files are not copied first"}},
    };
    // Each entry gives a short name for the control and a longer description.
    for (const auto& [control, text] : descriptions) {
        control->setAccessibleName(QString::fromUtf8(text.first));
        control->setAccessibleDescription(QString::fromUtf8(text.second));
    }
}

// Runs after createControls, since the edit menu follows DirectoryListBox1's folder changes.
void TForm1::createMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    File1 = MainMenu1->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    Quit1 = File1->addAction(QStringLiteral("&Quit"), this, &TForm1::Quit1Click);
    Quit1->setObjectName(QStringLiteral("Quit1"));
    editMenu_ = new EditMenu(journalFolder(), this);
    MainMenu1->addMenu(editMenu_);
    connect(editMenu_, &EditMenu::undoRequested, this, &TForm1::undoRun);
    connect(editMenu_, &EditMenu::previewRequested, this, &TForm1::showPreview);
    connect(DirectoryListBox1, &DirectoryListBox::folderChanged, editMenu_,
            &EditMenu::updateForCurrentFolder);
    Help1 = MainMenu1->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Instruction1 =
        Help1->addAction(QStringLiteral("&Instruction"), this, &TForm1::Instruction1Click);
    Instruction1->setObjectName(QStringLiteral("Instruction1"));
    Instruction1->setShortcut(QKeySequence::HelpContents);
}

void TForm1::FormCreate() {
    BackupEnabled = true;
    DriveComboBox1->openFolder(currentFolder());
}

// Runs on every key release in the filter, whatever the key, and sets the file list's mask to the
// whole text.
void TForm1::Edit2KeyUp() {
    FileListBox1->setMask(Edit2->text());
}

void TForm1::ScrollBar1Change(int position) {
    Panel1->setText(QString::number(position));
}

void TForm1::CheckBox1Click() {
    // Ticked means no backup, so the flag is the inverse of the box.
    BackupEnabled = !CheckBox1->isChecked();
}

void TForm1::Button1Click() {
    // A click or undo that reaches here during a run's nested event loop returns at once.
    if (running_) {
        return;
    }
    running_ = true;
    const RunOutcome outcome = runRename(*this, fileSystem_, timeSettings_, localTimeOfDay());
    running_ = false;
    // The edit menu looks at the current folder again once the run has ended, whether it failed or
    // not.
    editMenu_->updateForCurrentFolder();
    if (outcome.failureReport) {
        showErrorBox(this, *outcome.failureReport);
    }
    // A close asked for during the run was ignored then and is carried out now.
    if (closeRequested_) {
        close();
    }
}

// Takes the same steps as Button1Click, but shows its report whatever the outcome.
void TForm1::undoRun(JournalKind kind) {
    if (running_) {
        return;
    }
    running_ = true;
    const UndoOutcome outcome = runUndo(*this, fileSystem_, journalFolder(), kind);
    running_ = false;
    editMenu_->updateForCurrentFolder();
    showUndoReport(this, outcome);
    if (closeRequested_) {
        close();
    }
}

void TForm1::showPreview() {
    // Made once and tied to the controls once; later calls only show it and bring it to the front.
    if (preview_ == nullptr) {
        preview_ = new PreviewWindow(*this, this);
        preview_->follow(Edit1, ScrollBar1, FileListBox1);
    }
    preview_->show();
    preview_->raise();
    preview_->activateWindow();
}

void TForm1::Quit1Click() {
    close();
}

void TForm1::Instruction1Click() {
    if (helpViewer_ == nullptr) {
        helpViewer_ = new HelpViewer(this); // made when first asked for, not at start-up
    }
    // The macro runs only when the contents could be shown, and passes the topic IDH_Main in a
    // JumpID macro.
    if (helpViewer_->showContents(helpFile_)) {
        const QString macro = QStringLiteral("JumpID(\"\",\"%1\")").arg(QStringLiteral("IDH_Main"));
        helpViewer_->runMacro(macro.left(helpCommandLimit));
    }
}

std::string TForm1::journalFolder() const {
    return tondril::journalFolder();
}

int TForm1::selectedCount() const {
    return FileListBox1->selectedCount();
}

int TForm1::lineCount() const {
    return FileListBox1->lineCount();
}

// Passes on the file list's line as a view, without a copy made here.
std::string_view TForm1::line(int index) const {
    return FileListBox1->line(index);
}

bool TForm1::isSelected(int index) const {
    return FileListBox1->isSelected(index);
}

std::string TForm1::patternText() const {
    return bytesOf(Edit1->text());
}

int TForm1::startNumber() const {
    return ScrollBar1->value();
}

// The worker runs steps and then posts quit to the loop as a queued call. If steps end before exec
// starts, the call waits in the queue and still ends the loop. join comes after the loop, so what
// the worker captured by reference is alive while it runs.
void TForm1::runFileSteps(const std::function<void()>& steps) {
    // The window goes on painting and answering the window manager; user input waits.
    QEventLoop waiting;
    statusLine_->startFrames();
    std::thread worker([&] {
        steps();
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    statusLine_->stopFrames();
}

void TForm1::setStatusLine(std::string_view text, StatusPaint paint) {
    statusLine_->show(text, paint);
}

void TForm1::setOkEnabled(bool enabled) {
    // The focus goes to the window itself rather than on to the next control.
    if (!enabled && Button1->hasFocus()) {
        setFocus();
    }
    Button1->setEnabled(enabled);
}

// Pushes the wait cursor on Qt's override stack; each call needs one restoreCursor to pop it.
void TForm1::showBusyCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TForm1::restoreCursor() {
    QApplication::restoreOverrideCursor();
}

void TForm1::rereadFolderList() {
    DirectoryListBox1->reread();
}

bool TForm1::rereadFileList(FileLines lines) {
    return FileListBox1->reread(lines);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The event is never consumed here: the base class decides, so the filter box still gets its
    // key.
    if (watched == Edit2 && event->type() == QEvent::KeyRelease) {
        Edit2KeyUp();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        // The next run reads the locale's new time settings.
        timeSettings_ = timeSettingsOf(QLocale::system());
    }
    QMainWindow::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A run is never cut short: the window closes once it has ended.
    if (running_) {
        // The close is ignored now and carried out by Button1Click or undoRun when the run
        // returns.
        closeRequested_ = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
