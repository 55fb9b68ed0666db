/*
 * Builds and runs the skin editor window around one TSkinDocument and the TEditorContext it shares
 * with the design controls. The constructor fills any dialog callbacks left unset in the
 * dependencies with Qt dialogs, then BuildWindow lays out the menu, the element tree, the scrolled
 * surface panel, the inspector, the status bar, the popup menu and the Ctrl+arrow shortcuts.
 * Prepare must run before the window is useful: it writes the default skin if the configured file
 * is missing, then loads it. Opening a skin reads the file first, then ClearJSkin releases the old
 * views and ShowJSkin builds the surface, one design control per element, and the matching tree
 * nodes. Document changes reach the views through OnChanged, and tree clicks and ticks go back to
 * the document through nodeData_.
 */
#include "launcher/skin_editor/ui/main_form.h"

#include "launcher/configurator/inspector_prop_names.h"
#include "launcher/configurator/ui/replace_asking_save_dialog.h"
#include "common/ui/qt_boxes.h"
#include "launcher/skin_editor/default_skin_resource.h"
#include "launcher/skin_editor/editor_texts.h"
#include "launcher/skin_editor/ui/default_skin_file.h"

#include "common/paths.h"
#include "common/ui/screen_fit.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace launchsmith::skin {
namespace {

constexpr int kWindowWidth = 1512;
constexpr int kWindowHeight = 780;
constexpr int kSideGroupWidth = 185;
constexpr int kStatusPanel0Width = 300;
constexpr int kStatusPanel1Width = 50;
// clGradientActiveCaption.
const QColor kPanelColour(0xA6, 0xCA, 0xF0);

// The file a skin chosen under `chosen` is saved to.
std::filesystem::path SkinSavePath(std::filesystem::path chosen)
{
    // replace_extension changes the path in place, so "a.txt" becomes "a.JSkin" and "a" becomes
    // "a.JSkin"; the parameter is taken by value so the caller's path stays untouched.
    return chosen.replace_extension(".JSkin");
}

std::optional<std::filesystem::path> PickFile(QWidget* parent, bool save, const std::filesystem::path& start,
                                              std::string_view filter)
{
    const QString startText = QString::fromStdString(start.string());
    QString chosen;
    if (save) {
        // Asks before the file the skin goes to is replaced, whatever extension the name was given.
        TReplaceAskingSaveDialog dialog(parent, startText, Q(filter), [](const std::filesystem::path& name) {
            return std::vector<std::filesystem::path> {SkinSavePath(name)};
        });
        // A name typed without an extension is the skin file it goes to.
        dialog.setDefaultSuffix(QStringLiteral("JSkin"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    } else {
        chosen = QFileDialog::getOpenFileName(parent, QString(), startText, Q(filter));
    }
    // An empty result means the dialog was cancelled or nothing was chosen, and every caller
    // treats std::nullopt as "do nothing".
    if (chosen.isEmpty())
        return std::nullopt;
    return std::filesystem::path(chosen.toStdString());
}

// The panel under the design surface: as large as the surface reaches, so that the scroll area
// around it reaches every part of the surface on a small screen.
class TSurfacePanel : public QWidget {
public:
    using QWidget::QWidget;
    QScrollArea* Scroller = nullptr;
    QSize minimumSizeHint() const override
    {
        const QRect used = childrenRect();
        // QRect::right() is left + width - 1, so the extent is right() + 1; a child at x = 10 with
        // width 100 has right() 109 and needs a width of 110. With no children the hint is zero.
        return used.isEmpty() ? QSize(0, 0) : QSize(std::max(0, used.right() + 1), std::max(0, used.bottom() + 1));
    }

protected:
    bool event(QEvent* e) override
    {
        // Each new child gets this panel as its event filter, so moving, resizing, showing or
        // hiding any control on it changes the panel's size hint.
        if (e->type() == QEvent::ChildAdded)
            static_cast<QChildEvent*>(e)->child()->installEventFilter(this);
        return QWidget::event(e);
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            // updateGeometry makes the layout ask minimumSizeHint again, which is how the panel
            // grows or shrinks with the controls on it.
            updateGeometry();
            if (Scroller)
                Scroller->setWidgetResizable(true); // takes the new extent
            break;
        default: break;
        }
        return QWidget::eventFilter(watched, e);
    }
};

// The built-in default skin and placeholder where none are given.
TSkinEditorDeps WithBuiltInSkin(TSkinEditorDeps deps)
{
    // Only empty entries are filled, so a caller that supplies its own skin text or placeholder
    // keeps it.
    if (deps.Placeholder.empty())
        deps.Placeholder = PlaceholderPicture();
    if (deps.DefaultSkin.empty())
        deps.DefaultSkin = DefaultSkinResource();
    return deps;
}

} // namespace

// Unlike WithBuiltInSkin, this always sets the built-in skin and placeholder and leaves every
// dialog callback empty, so the constructor installs Qt's dialogs.
TSkinEditorDeps DefaultSkinEditorDeps(std::filesystem::path programDir, std::string skinFileName,
                                      std::vector<std::string> propNames, std::unique_ptr<TJSkin>* currentSkin)
{
    TSkinEditorDeps deps;
    deps.ProgramDir = std::move(programDir);
    deps.SkinFileName = std::move(skinFileName);
    deps.PropNames = std::move(propNames);
    deps.CurrentSkin = currentSkin;
    deps.DefaultSkin = DefaultSkinResource();
    deps.Placeholder = PlaceholderPicture();
    return deps;
}

// deps_ is declared before document_, so it is already filled in when document_ is built from
// deps_.CurrentSkin and the placeholder; reordering those members would hand document_ an unfilled
// struct.
TMainForm::TMainForm(TSkinEditorDeps deps, QWidget* owner)
    : QDialog(owner),
      deps_(WithBuiltInSkin(std::move(deps))),
      document_(deps_.CurrentSkin, DecodeQtPicture(deps_.Placeholder))
{
    // Every change of an element reaches the view that shows it.
    context_.Document = &document_;
    // Changes to an element with no registered view, such as one whose kind produced no control,
    // are dropped.
    document_.OnChanged = [this](int id) {
        if (TDElementView* view = context_.View(id))
            view->Sync();
    };
    // Each default captures this, so the dialogs and message boxes are parented to this window;
    // callbacks set by the caller are kept as they are.
    if (!deps_.ChooseOpenFile) {
        deps_.ChooseOpenFile = [this](const std::filesystem::path& start) {
            return PickFile(this, false, start, kOpenFilter);
        };
    }
    if (!deps_.ChooseSaveFile) {
        deps_.ChooseSaveFile = [this](const std::filesystem::path& start) {
            return PickFile(this, true, start, kSaveFilter);
        };
    }
    if (!deps_.ChoosePictureFile) {
        // Picture choice always starts in the program folder and uses the picture filter.
        deps_.ChoosePictureFile = [this] { return PickFile(this, false, deps_.ProgramDir, kPictureFilter); };
    }
    if (!deps_.Message) {
        deps_.Message = [this](const std::string& text, const std::string& caption, bool error) {
            common::ButtonBox(this, error ? common::TMessageIcon::Error : common::TMessageIcon::Information, caption,
                              text, QMessageBox::Ok);
        };
    }
    if (!deps_.AskSave) {
        deps_.AskSave = [this](const std::string& text, const std::string& caption) {
            return common::AskSaveBox(this, text, caption);
        };
    }
    BuildWindow();
}

TMainForm::~TMainForm()
{
    // The hook is released first so it leaves design state while the surface and controls it
    // watches still exist; ClearJSkin deletes them next, and OnChanged is dropped last.
    designer_.reset();
    ClearJSkin();
    document_.OnChanged = nullptr;
}

void TMainForm::BuildWindow()
{
    setWindowTitle(Q(kEditorCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("宋体"), 9);
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("Noto Sans CJK SC")});
    setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Main menu "文件".
    auto* menuBar = new QMenuBar(this);
    QMenu* fileMenu = menuBar->addMenu(Q(kMenuFile));
    // The same two handlers back the popup menu's open and save entries, so both routes run the
    // same MayClose and save logic.
    N3 = fileMenu->addAction(Q(kMenuOpen), this, [this] { N3Click(); });
    N4 = fileMenu->addAction(Q(kMenuSave), this, [this] { N4Click(); });
    fileMenu->addAction(Q(kMenuExit), this, [this] { close(); });
    layout->setMenuBar(menuBar);

    // Element list | surface panel | inspector, with a splitter between each.
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* treeGroup = new QGroupBox(Q(kElementGroup), splitter);
    treeGroup->setFixedWidth(kSideGroupWidth);
    auto* treeLayout = new QVBoxLayout(treeGroup);
    TreeView1 = new QTreeWidget(treeGroup);
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    TreeView1->setItemsExpandable(false);
    TreeView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    treeLayout->addWidget(TreeView1);

    // The panel is created without a parent and handed to the fit scroll area, which sits in the
    // splitter as the middle pane.
    auto* panel = new TSurfacePanel;
    Panel1 = panel;
    panel->Scroller = new common::TFitScrollArea(Panel1, splitter);
    Panel1->setAutoFillBackground(true);
    QPalette panelPalette = Panel1->palette();
    panelPalette.setColor(QPalette::Window, kPanelColour);
    Panel1->setPalette(panelPalette);
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The panel, not the scroller around it, takes the focus, so that Shift+F10 and the Menu key
    // reach its menu; the arrow keys it does not use still scroll.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    // With the scroller unable to take focus, keyboard focus stays on the panel itself.
    panel->Scroller->setFocusPolicy(Qt::NoFocus);

    GroupBox2 = new QGroupBox(Q(kPropertyGroup), splitter);
    GroupBox2->setFixedWidth(kSideGroupWidth);
    auto* inspectorLayout = new QVBoxLayout(GroupBox2);
    ComponentInspector1 = new TSkinInspector(GroupBox2);
    inspectorLayout->addWidget(ComponentInspector1);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 0);
    // With the 1512 width and 185-pixel side groups, the middle pane starts at 1512 - 370 = 1142
    // pixels, and only it stretches when the window is resized.
    splitter->setSizes({kSideGroupWidth, kWindowWidth - 2 * kSideGroupWidth, kSideGroupWidth});
    layout->addWidget(splitter, 1);

    auto* statusBar = new QStatusBar(this);
    StatusPanel0 = new common::TElidedLabel(statusBar);
    StatusPanel0->setFixedWidth(kStatusPanel0Width);
    StatusPanel1 = new common::TElidedLabel(statusBar);
    StatusPanel1->setMinimumWidth(kStatusPanel1Width);
    statusBar->addWidget(StatusPanel0);
    statusBar->addWidget(StatusPanel1, 1);
    layout->addWidget(statusBar);
    common::FitToScreen(this, QSize(kWindowWidth, kWindowHeight), common::TWindowBorder::Sizeable);

    // Popup menu of the panel.
    PopupMenu1 = new QMenu(this);
    N9 = PopupMenu1->addAction(Q(kPopupEnterDesign), this, [this] { InstallDesignerHook(); });
    N10 = PopupMenu1->addAction(Q(kPopupLeaveDesign), this, [this] { RemoveDesignerHook(); });
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Q(kPopupOpen), this, [this] { N3Click(); });
    PopupMenu1->addAction(Q(kPopupSave), this, [this] { N4Click(); });
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Q(kMenuExit), this, [this] { close(); });
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Panel1->mapToGlobal(at)); });

    // Ctrl+arrows nudge the selected control; they belong to this window.
    const std::pair<int, QKeyCombination> hotKeys[] = {
        {kHotKeyUp, Qt::CTRL | Qt::Key_Up},
        {kHotKeyLeft, Qt::CTRL | Qt::Key_Left},
        {kHotKeyDown, Qt::CTRL | Qt::Key_Down},
        {kHotKeyRight, Qt::CTRL | Qt::Key_Right},
    };
    for (const auto& [id, keys] : hotKeys) {
        auto* shortcut = new QShortcut(QKeySequence(keys), this);
        // WindowShortcut fires while any widget of this window has focus, not only the panel.
        shortcut->setContext(Qt::WindowShortcut);
        // The id is copied into the lambda, so each of the four shortcuts reports its own hot-key
        // id.
        connect(shortcut, &QShortcut::activated, this, [this, id = id] { HotKey(id); });
    }

    // The editor context shared with the design controls.
    context_.EditorStatusBar = StatusPanel0;
    context_.EditorGroupBox = GroupBox2;
    context_.EditorInspector = ComponentInspector1;
    context_.Tree = TreeView1;
    StatusPanel1->SetStatus(Q(kHotKeyHint));

    // Only the property names on the configured list are shown in the inspector.
    ComponentInspector1->Filter = [this](std::string_view name) { return IsInspectorPropName(deps_.PropNames, name); };
    // A property edit only repaints the surface; nothing happens when no skin is shown.
    ComponentInspector1->OnChange = [this] {
        if (context_.SkinCanvas)
            context_.SkinCanvas->update();
    };
    ComponentInspector1->ChoosePicture = [this] { return deps_.ChoosePictureFile(); };
    ComponentInspector1->OnError = [this](const std::string& text) { Message(text, true); };

    connect(TreeView1, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int) { TreeView1StateChange(item); });
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { TreeView2Click(item); });
    // Collapsing is undone at once, which keeps the list fully open as ShowJSkin leaves it.
    connect(TreeView1, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) { item->setExpanded(true); });
}

void TMainForm::Message(const std::string& text, bool error)
{
    deps_.Message(text, std::string(error ? kCaptionError : kCaptionInfo), error);
}

std::filesystem::path TMainForm::ConfiguredSkinPath() const
{
    return common::ResolvePath(deps_.ProgramDir, deps_.SkinFileName);
}

bool TMainForm::Prepare()
{
    // 1. A fresh installation starts from the built-in default skin.
    std::string error;
    // A fresh installation gets the default skin written here; if that write fails the load is not
    // tried and Prepare returns false.
    if (!WriteDefaultSkinIfMissing(ConfiguredSkinPath(), deps_.DefaultSkin, &error)) {
        Message(std::string(kMsgSaveFailed) + error, true);
        return false;
    }
    // 2. and 3. Hot keys and the editor context are set up with the window.
    // 4. The skin.
    return LoadJSkin();
}

void TMainForm::Open()
{
    // The window is shown only when a skin was loaded, so it never opens empty after a refused
    // file.
    if (Prepare())
        exec();
}

bool TMainForm::OpenSkin(const std::filesystem::path& path)
{
    std::string error;
    // The file is read before anything is cleared; if it is refused, the skin and views shown stay
    // untouched.
    std::unique_ptr<TJSkin> skin = TSkinDocument::ReadSkin(path, DecodeQtPicture, error);
    if (!skin) {
        Message(std::string(kMsgLoadFailed) + error, true);
        return false;
    }
    // The old views are released before the document takes the new skin, so no view outlives the
    // element it shows.
    ClearJSkin();
    document_.ShowJSkin(std::move(skin));
    ShowJSkin();
    return true;
}

bool TMainForm::LoadJSkin()
{
    return OpenSkin(ConfiguredSkinPath());
}

void TMainForm::ShowJSkin()
{
    // 1. Nothing to show without a background.
    if (!document_.Shown())
        return;

    // 2. and 3. Caption, root and background node.
    setWindowTitle(Q(kEditorCaptionWithSkin).arg(QString::fromStdString(CurrentSkin()->GetJSkin())));
    // fillingTree_ makes TreeView1StateChange ignore the itemChanged signals raised while nodes
    // are created and ticked here.
    fillingTree_ = true;
    auto* root = new QTreeWidgetItem(TreeView1, QStringList(Q(kTreeRoot)));
    QFont bold = root->font(0);
    bold.setBold(true);
    root->setFont(0, bold);
    root->setForeground(0, QBrush(Qt::blue));
    root->setFlags(root->flags() | Qt::ItemIsUserCheckable);
    root->setCheckState(0, Qt::Checked);
    auto* backNode = new QTreeWidgetItem(root, QStringList(Q(kTreeBackground)));
    backNode->setFlags(backNode->flags() | Qt::ItemIsUserCheckable);
    backNode->setCheckState(0, Qt::Checked);
    context_.BackgroundNode = backNode;

    // 4. The surface.
    auto* surface = new TDControlCanvas(Panel1, context_);
    context_.SkinCanvas = surface;
    surface->Sync();
    // The root gets no nodeData_ entry, so NodeObject returns null for it and clicks or ticks on
    // it do nothing.
    nodeData_[backNode] = kBackgroundElement;

    // 5. One design control per element, with its node; a node's index among the root's children
    //    is its element's id.
    for (int id = kBackgroundElement + 1; id < document_.ElementCount(); ++id) {
        const TSkinElement& element = document_.Element(id);
        TDControl* control = nullptr;
        switch (element.Kind) {
        case TDesignKind::Button: control = new TDButton(surface, context_, id); break;
        case TDesignKind::ProgressBar: control = new TDProgressBar(surface, context_, id); break;
        case TDesignKind::Label: control = new TDLabel(surface, context_, id); break;
        case TDesignKind::None: break;
        }
        // An element of kind None gets neither a control nor a tree node.
        if (!control)
            continue;
        control->show();
        control->Sync();
        auto* node = new QTreeWidgetItem(root, QStringList(Q(element.Rec.sName)));
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(0, element.OnSurface ? Qt::Checked : Qt::Unchecked);
        nodeData_[node] = id;
        context_.DControls.push_back(control);
    }

    // 6. The list is always fully open.
    TreeView1->expandAll();
    fillingTree_ = false;
}

bool TMainForm::Modified() const
{
    return document_.Modified();
}

bool TMainForm::MayClose()
{
    if (!Modified())
        return true;
    // Discard closes without saving, Cancel keeps the window open, and Save falls through to the
    // save command.
    switch (deps_.AskSave(std::string(kMsgSkinSaveBeforeClose), std::string(kCaptionInfo))) {
    case TSaveChoice::Discard: return true;
    case TSaveChoice::Cancel: return false;
    case TSaveChoice::Save: break;
    }
    N4Click();
    // A cancelled or failed save leaves the window open with the changes.
    return !Modified();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Both the close box and Esc (through reject) pass through MayClose, so unsaved changes are
    // asked about either way.
    if (MayClose())
        event->accept();
    else
        event->ignore();
}

void TMainForm::reject()
{
    if (MayClose())
        QDialog::reject();
}

void TMainForm::ClearJSkin()
{
    // The inspector never keeps a released object.
    if (ComponentInspector1)
        ComponentInspector1->SetInstance(nullptr);
    // The controls are deleted before the surface that parents them; deleting the surface first
    // would destroy them as its children and leave DControls holding dangling pointers.
    for (TDControl* c : context_.DControls)
        delete c;
    context_.DControls.clear();
    delete context_.SkinCanvas;
    context_.SkinCanvas = nullptr;
    context_.BackgroundNode = nullptr;
    nodeData_.clear();
    if (TreeView1) {
        // Clearing the tree emits no tick changes to the handler while fillingTree_ is set.
        fillingTree_ = true;
        TreeView1->clear();
        fillingTree_ = false;
    }
    // The document is emptied last, after every view that reads it is gone.
    document_.Clear();
}

void TMainForm::N3Click()
{
    // Another skin replaces the one shown: unsaved edits are asked about as on closing.
    if (!MayClose())
        return;
    // The open dialog starts at the configured skin path, whatever skin is shown now.
    const std::optional<std::filesystem::path> path = deps_.ChooseOpenFile(ConfiguredSkinPath());
    if (!path)
        return;
    // A refused file leaves the skin shown as it was.
    OpenSkin(*path);
}

void TMainForm::N4Click()
{
    std::optional<std::filesystem::path> path = deps_.ChooseSaveFile(ConfiguredSkinPath());
    if (!path)
        return;
    *path = SkinSavePath(*path);
    const TSkinSaveResult result = document_.SaveJSkin(*path);
    switch (result.Status) {
    // With no skin shown nothing is written, and no message is given.
    case TSkinSaveResult::TStatus::NothingShown: break;
    case TSkinSaveResult::TStatus::Saved: Message(std::string(kMsgSaved) + path->filename().string(), false); break;
    case TSkinSaveResult::TStatus::Failed: Message(std::string(kMsgSaveFailed) + result.Error, true); break;
    }
}

void TMainForm::InstallDesignerHook()
{
    // Entering again replaces the previous hook, which first takes everything out of design state.
    designer_.reset();
    // This window is the designed form, whose own input the hook leaves alone.
    designer_ = std::make_unique<TDesignerHook>(this, context_);
}

void TMainForm::RemoveDesignerHook()
{
    designer_.reset();
}

void TMainForm::HotKey(int id)
{
    // Only a design control moves, not the surface.
    const int selected = document_.Selected();
    auto* control = qobject_cast<TDControl*>(context_.View(selected));
    // The id must be one of the four hot-key ids, and a design control must be selected; with
    // nothing selected the view lookup finds none and the key is ignored.
    if (id < kHotKeyUp || id > kHotKeyRight || !control)
        return;
    switch (id) {
    // Screen coordinates grow downward, so Up moves by -1 in y and Down by +1.
    case kHotKeyUp: document_.MoveBy(selected, 0, -1); break;
    case kHotKeyLeft: document_.MoveBy(selected, -1, 0); break;
    case kHotKeyDown: document_.MoveBy(selected, 0, 1); break;
    case kHotKeyRight: document_.MoveBy(selected, 1, 0); break;
    default: break;
    }
    // The inspector is pointed at the control again, which shows the moved position; the status
    // bar and surface are then brought up to date.
    ComponentInspector1->SetInstance(control);
    control->ReportPlace();
    if (context_.SkinCanvas)
        context_.SkinCanvas->update();
}

QWidget* TMainForm::NodeObject(QTreeWidgetItem* item) const
{
    const auto it = nodeData_.find(item);
    // Nodes not in the map, such as the root, and ids whose view is gone both give null.
    return it == nodeData_.end() ? nullptr : context_.View(it->second);
}

void TMainForm::TreeView1StateChange(QTreeWidgetItem* item)
{
    // Changes raised while the tree is being filled or cleared, and changes to the root (the only
    // node without a parent), are ignored.
    if (fillingTree_ || !item || !item->parent())
        return;
    const bool checked = item->checkState(0) == Qt::Checked;
    // The background is always ticked.
    if (item == context_.BackgroundNode) {
        if (!checked) {
            fillingTree_ = true;
            // The tick is put back under fillingTree_ so the restored tick does not re-enter this
            // handler.
            item->setCheckState(0, Qt::Checked);
            fillingTree_ = false;
        }
        return;
    }
    auto* control = qobject_cast<TDControl*>(NodeObject(item));
    // The document is only told when the tick really differs from the element's own Checked state,
    // so repeated signals with the same state cause no change.
    if (!control || control->Element().Rec.Checked == checked)
        return;
    document_.SetTicked(control->Id(), checked);
}

void TMainForm::TreeView2Click(QTreeWidgetItem* item)
{
    // Only nodes whose object is an element view react to a click; the root and unmapped nodes are
    // ignored.
    if (auto* view = qobject_cast<TDElementView*>(NodeObject(item)))
        view->Click();
}

} // namespace launchsmith::skin
