#include "launcher/skin_editor/ui/main_form.h"

#include "launcher/configurator/inspector_prop_names.h"
#include "common/ui/qt_boxes.h"
#include "launcher/skin_editor/default_skin_resource.h"
#include "launcher/skin_editor/editor_texts.h"
#include "launcher/skin_editor/skin_tables.h"
#include "launcher/skin_editor/ui/default_skin_file.h"

#include "common/paths.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <set>

namespace launchsmith::skin {
namespace {

constexpr int kWindowWidth = 1512;
constexpr int kWindowHeight = 780;
constexpr int kSideGroupWidth = 185;
constexpr int kStatusPanel0Width = 300;
constexpr int kStatusPanel1Width = 50;
// clGradientActiveCaption.
const QColor kPanelColour(0xA6, 0xCA, 0xF0);

std::optional<std::filesystem::path> PickFile(QWidget* parent, bool save, const std::filesystem::path& start,
                                              std::string_view filter)
{
    const QString startText = QString::fromStdString(start.string());
    const QString chosen = save ? QFileDialog::getSaveFileName(parent, QString(), startText, Q(filter))
                                : QFileDialog::getOpenFileName(parent, QString(), startText, Q(filter));
    if (chosen.isEmpty())
        return std::nullopt;
    return std::filesystem::path(chosen.toStdString());
}

} // namespace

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

TMainForm::TMainForm(TSkinEditorDeps deps, QWidget* owner) : QDialog(owner), deps_(std::move(deps))
{
    currentSkin_ = deps_.CurrentSkin ? deps_.CurrentSkin : &ownSkin_;
    if (deps_.Placeholder.empty())
        deps_.Placeholder = PlaceholderPicture();
    if (deps_.DefaultSkin.empty())
        deps_.DefaultSkin = DefaultSkinResource();
    placeholder_ = AsQtPicture(DecodeQtPicture(deps_.Placeholder));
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
        deps_.ChoosePictureFile = [this] { return PickFile(this, false, deps_.ProgramDir, kPictureFilter); };
    }
    if (!deps_.Message) {
        deps_.Message = [this](const std::string& text, const std::string& caption, bool error) {
            if (error)
                QMessageBox::critical(this, Q(caption), Q(text));
            else
                QMessageBox::information(this, Q(caption), Q(text));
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
    designer_.reset();
    ClearJSkin();
}

void TMainForm::BuildWindow()
{
    setWindowTitle(Q(kEditorCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("宋体"), 9);
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("Noto Sans CJK SC")});
    setFont(font);
    resize(kWindowWidth, kWindowHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Main menu "文件".
    auto* menuBar = new QMenuBar(this);
    QMenu* fileMenu = menuBar->addMenu(Q(kMenuFile));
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

    Panel1 = new QWidget(splitter);
    Panel1->setAutoFillBackground(true);
    QPalette panelPalette = Panel1->palette();
    panelPalette.setColor(QPalette::Window, kPanelColour);
    Panel1->setPalette(panelPalette);
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);

    GroupBox2 = new QGroupBox(Q(kPropertyGroup), splitter);
    GroupBox2->setFixedWidth(kSideGroupWidth);
    auto* inspectorLayout = new QVBoxLayout(GroupBox2);
    ComponentInspector1 = new TSkinInspector(GroupBox2);
    inspectorLayout->addWidget(ComponentInspector1);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 0);
    splitter->setSizes({kSideGroupWidth, kWindowWidth - 2 * kSideGroupWidth, kSideGroupWidth});
    layout->addWidget(splitter, 1);

    auto* statusBar = new QStatusBar(this);
    StatusPanel0 = new QLabel(statusBar);
    StatusPanel0->setFixedWidth(kStatusPanel0Width);
    StatusPanel1 = new QLabel(statusBar);
    StatusPanel1->setMinimumWidth(kStatusPanel1Width);
    statusBar->addWidget(StatusPanel0);
    statusBar->addWidget(StatusPanel1, 1);
    layout->addWidget(statusBar);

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
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, id = id] { HotKey(id); });
    }

    // The editor context shared with the design controls.
    context_.EditorStatusBar = StatusPanel0;
    context_.EditorGroupBox = GroupBox2;
    context_.EditorInspector = ComponentInspector1;
    context_.Tree = TreeView1;
    StatusPanel1->setText(Q(kHotKeyHint));

    ComponentInspector1->Filter = [this](std::string_view name) { return IsInspectorPropName(deps_.PropNames, name); };
    ComponentInspector1->OnChange = [this] {
        if (context_.SkinCanvas)
            context_.SkinCanvas->update();
    };
    ComponentInspector1->ChoosePicture = [this] { return deps_.ChoosePictureFile(); };
    ComponentInspector1->OnError = [this](const std::string& text) { Message(text, true); };

    connect(TreeView1, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int) { TreeView1StateChange(item); });
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { TreeView2Click(item); });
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
    if (Prepare())
        exec();
}

std::unique_ptr<TJSkin> TMainForm::ReadSkin(const std::filesystem::path& path)
{
    auto skin = TJSkin::FromFile(path, DecodeQtPicture);
    try {
        skin->Initialize();
    } catch (const TSkinError& e) {
        Message(std::string(kMsgLoadFailed) + e.what(), true);
        return nullptr;
    }
    return skin;
}

bool TMainForm::LoadJSkin()
{
    std::unique_ptr<TJSkin> skin = ReadSkin(ConfiguredSkinPath());
    if (!skin)
        return false;
    ClearJSkin();
    *currentSkin_ = std::move(skin);
    ShowJSkin();
    return true;
}

void TMainForm::ShowJSkin()
{
    TJSkin* skin = CurrentSkin();
    // 1. Nothing to show without a background.
    if (!skin || !skin->GetBackInfo())
        return;
    const TCompInfo back = *skin->GetBackInfo();

    // 2. and 3. Caption, root and background node.
    setWindowTitle(Q(kEditorCaptionWithSkin).arg(QString::fromStdString(skin->GetJSkin())));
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
    context_.BackgroundNode = backNode;

    // 4. The surface: the background picture gives its size.
    auto* surface = new TDControlCanvas(Panel1, context_);
    context_.SkinCanvas = surface;
    surface->ComType = back.ComType;
    surface->SetPicture(AsQtPicture(skin->GetImage(back.ComType, psNormal)));
    surface->move(back.Left, back.Top);
    surface->resize(surface->Picture() ? surface->Picture()->Width() : 0,
                    surface->Picture() ? surface->Picture()->Height() : 0);
    surface->Name = back.sName;
    surface->setVisible(back.Visible);
    surface->Tag = root->indexOfChild(backNode);
    nodeData_[backNode] = surface;
    backNode->setCheckState(0, Qt::Checked);

    // 5. Elements that newer launchers know and this skin lacks; the ones it has get the table's name.
    for (const TCompInfo& row : NewerCompTable()) {
        const int index = skin->IndexOfKind(row.ComType);
        if (index < 0) {
            AddSkinComp(*skin, row.sName, "", row.ComType, row.Left, row.Top, row.Width, row.Height, false, false,
                        false);
            if (DesignKindOf(row.ComType) == TDesignKind::Button) {
                for (std::uint8_t state = psNormal; state <= psDisabled; ++state)
                    AddSkinGraphic(*skin, row.ComType, state, placeholder_, true);
            }
        } else {
            skin->Comp(index).sName = row.sName;
        }
    }

    // 6. and 7. One design control per element, with its node.
    for (int i = 0; i < skin->CompCount(); ++i) {
        const TCompInfo& rec = skin->Comp(i);
        if (rec.ComType == lcBack)
            continue;
        TDControl* control = nullptr;
        switch (DesignKindOf(rec.ComType)) {
        case TDesignKind::Button: {
            auto* button = new TDButton(surface, context_);
            for (int state = psNormal; state <= psDisabled; ++state)
                button->SetPicture(state, AsQtPicture(skin->GetImage(rec.ComType, static_cast<std::uint8_t>(state))));
            button->SetMyEna(rec.MyEna);
            button->Text = Q(rec.sText);
            control = button;
            break;
        }
        case TDesignKind::ProgressBar: {
            auto* bar = new TDProgressBar(surface, context_);
            bar->SetPicture(AsQtPicture(skin->GetImage(rec.ComType, psNormal)));
            bar->Text = Q(rec.sText);
            control = bar;
            break;
        }
        case TDesignKind::Label: {
            auto* label = new TDLabel(surface, context_);
            label->Text = Q(rec.sName);
            control = label;
            break;
        }
        case TDesignKind::None: break;
        }
        if (!control)
            continue;
        control->ComType = rec.ComType;
        control->setGeometry(rec.Left, rec.Top, rec.Width, rec.Height);
        // A face that sets the size wins over the record's size, as it does whenever it is drawn;
        // an unticked element is never drawn and keeps the record's size.
        if (rec.Checked)
            control->AdoptFaceSize();
        control->Name = rec.sName;
        control->SetElementVisible(rec.Visible);
        control->SetChecked(rec.Checked);
        control->show();

        auto* node = new QTreeWidgetItem(root, QStringList(Q(rec.sName)));
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(0, Qt::Checked);
        nodeData_[node] = control;
        control->Tag = root->indexOfChild(node);
        context_.DControls.push_back(control);
        if (!rec.Checked) {
            node->setCheckState(0, Qt::Unchecked);
            control->SetOnSurface(false);
        }
    }

    // 8. The list is always fully open.
    TreeView1->expandAll();
    fillingTree_ = false;
    KeepAside();
    savedSignature_ = DesignSignature();
}

std::string TMainForm::DesignSignature() const
{
    const TDControlCanvas* surface = context_.SkinCanvas;
    if (!surface)
        return {};
    std::string out;
    auto add = [&out](const auto& value) {
        if constexpr (std::is_convertible_v<decltype(value), std::string_view>)
            out += value;
        else
            out += std::to_string(value);
        out += '\x1F';
    };
    auto addPicture = [&](const TQtPicturePtr& p) { add(reinterpret_cast<std::uintptr_t>(p.get())); };
    add(surface->x()), add(surface->y()), add(surface->width()), add(surface->height());
    add(surface->isHidden() ? 0 : 1);
    addPicture(surface->Picture());
    for (const TDControl* c : context_.DControls) {
        add(c->Name), add(c->Text.toStdString()), add(c->ComType);
        add(c->x()), add(c->y()), add(c->width()), add(c->height());
        add(c->ElementVisible() ? 1 : 0), add(c->MyEna() ? 1 : 0), add(c->Checked() ? 1 : 0);
        if (auto* button = qobject_cast<const TDButton*>(c)) {
            for (int state = psNormal; state <= psDisabled; ++state)
                addPicture(button->Picture(state));
        } else if (auto* bar = qobject_cast<const TDProgressBar*>(c)) {
            addPicture(bar->Picture());
        }
        out += '\x1E';
    }
    return out;
}

bool TMainForm::Modified() const
{
    return DesignSignature() != savedSignature_;
}

bool TMainForm::MayClose()
{
    if (!Modified())
        return true;
    switch (deps_.AskSave(std::string(kMsgSaveBeforeClose), std::string(kCaptionInfo))) {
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

void TMainForm::KeepAside()
{
    // Records that got no design control, and pictures that no control or the surface shows, are
    // written back unchanged when the skin is saved.
    asideRecords_.clear();
    asidePictures_.clear();
    TJSkin* skin = CurrentSkin();
    const TCompInfo* back = skin->GetBackInfo();
    std::set<std::pair<int, int>> shown;
    shown.insert({lcBack, psNormal});
    for (int i = 0; i < skin->CompCount(); ++i) {
        const TCompInfo& rec = skin->Comp(i);
        const TDesignKind kind = DesignKindOf(rec.ComType);
        if (kind == TDesignKind::None && &rec != back)
            asideRecords_.push_back(rec);
        if (kind == TDesignKind::Button) {
            for (int state = psNormal; state <= psDisabled; ++state)
                shown.insert({rec.ComType, state});
        } else if (kind == TDesignKind::ProgressBar) {
            shown.insert({rec.ComType, psNormal});
        }
    }
    std::set<std::pair<int, int>> seen;
    for (const TImageBuffer& entry : skin->ImageList()) {
        const std::pair<int, int> key {entry.ComType, entry.nIndex};
        const bool first = seen.insert(key).second;
        if (!first || !shown.contains(key))
            asidePictures_.push_back(entry);
    }
}

bool TMainForm::SaveJSkin(const std::filesystem::path& path)
{
    // 1. Nothing shown, nothing saved.
    TDControlCanvas* surface = context_.SkinCanvas;
    TJSkin* skin = CurrentSkin();
    if (!surface || !skin)
        return false;
    // 2. The skin is rebuilt from what is shown.
    skin->Clear();
    // 3. The background.
    AddSkinComp(*skin, kBackgroundName, "", lcBack, surface->x(), surface->y(), surface->width(), surface->height(),
                !surface->isHidden(), false, false);
    AddSkinGraphic(*skin, lcBack, psNormal, surface->Picture(), false);
    // 4. Every control with its pictures.
    for (TDControl* c : context_.DControls) {
        AddSkinComp(*skin, c->Name, U(c->Text), c->ComType, c->x(), c->y(), c->width(), c->height(),
                    c->ElementVisible(), c->MyEna(), c->Checked());
        if (auto* button = qobject_cast<TDButton*>(c)) {
            for (int state = psNormal; state <= psDisabled; ++state)
                AddSkinGraphic(*skin, c->ComType, static_cast<std::uint8_t>(state), button->Picture(state), false);
        } else if (auto* bar = qobject_cast<TDProgressBar*>(c)) {
            AddSkinGraphic(*skin, c->ComType, psNormal, bar->Picture(), false);
        }
    }
    // What no control shows goes back as it was loaded.
    for (const TCompInfo& rec : asideRecords_)
        skin->AddComp(rec);
    for (const TImageBuffer& entry : asidePictures_)
        skin->AddImage(entry.ComType, entry.nIndex, entry.Buffer);
    // 5. The file.
    skin->WriteImage(path);
    return true;
}

void TMainForm::ClearJSkin()
{
    // The selection and the inspector never keep a released object.
    context_.SelectedObject = nullptr;
    if (ComponentInspector1)
        ComponentInspector1->SetInstance(nullptr);
    for (TDControl* c : context_.DControls)
        delete c;
    context_.DControls.clear();
    delete context_.SkinCanvas;
    context_.SkinCanvas = nullptr;
    context_.BackgroundNode = nullptr;
    nodeData_.clear();
    if (TreeView1) {
        fillingTree_ = true;
        TreeView1->clear();
        fillingTree_ = false;
    }
    asideRecords_.clear();
    asidePictures_.clear();
}

void TMainForm::N3Click()
{
    const std::optional<std::filesystem::path> path = deps_.ChooseOpenFile(ConfiguredSkinPath());
    if (!path)
        return;
    // A refused file leaves the skin shown as it was.
    std::unique_ptr<TJSkin> skin = ReadSkin(*path);
    if (!skin)
        return;
    ClearJSkin();
    *currentSkin_ = std::move(skin);
    ShowJSkin();
}

void TMainForm::N4Click()
{
    std::optional<std::filesystem::path> path = deps_.ChooseSaveFile(ConfiguredSkinPath());
    if (!path)
        return;
    path->replace_extension(".JSkin");
    try {
        if (SaveJSkin(*path)) {
            savedSignature_ = DesignSignature();
            Message(std::string(kMsgSaved) + path->filename().string(), false);
        }
    } catch (const TSkinError& e) {
        Message(std::string(kMsgSaveFailed) + e.what(), true);
    }
}

void TMainForm::InstallDesignerHook()
{
    // Entering again replaces the previous hook, which first takes everything out of design state.
    designer_.reset();
    std::vector<QWidget*> controls(context_.DControls.begin(), context_.DControls.end());
    designer_ = std::make_unique<TDesignerHook>(this, context_.SkinCanvas, controls);
}

void TMainForm::RemoveDesignerHook()
{
    designer_.reset();
}

void TMainForm::HotKey(int id)
{
    auto* control = qobject_cast<TDControl*>(context_.SelectedObject.data());
    if (id < kHotKeyUp || id > kHotKeyRight || !control)
        return;
    switch (id) {
    case kHotKeyUp: control->move(control->x(), control->y() - 1); break;
    case kHotKeyLeft: control->move(control->x() - 1, control->y()); break;
    case kHotKeyDown: control->move(control->x(), control->y() + 1); break;
    case kHotKeyRight: control->move(control->x() + 1, control->y()); break;
    default: break;
    }
    ComponentInspector1->SetInstance(control);
    if (context_.SkinCanvas)
        context_.SkinCanvas->update();
}

QWidget* TMainForm::NodeObject(QTreeWidgetItem* item) const
{
    const auto it = nodeData_.find(item);
    return it == nodeData_.end() ? nullptr : it->second.data();
}

void TMainForm::TreeView1StateChange(QTreeWidgetItem* item)
{
    if (fillingTree_ || !item || !item->parent())
        return;
    const bool checked = item->checkState(0) == Qt::Checked;
    // The background is always ticked.
    if (item == context_.BackgroundNode) {
        if (!checked) {
            fillingTree_ = true;
            item->setCheckState(0, Qt::Checked);
            fillingTree_ = false;
        }
        return;
    }
    auto* control = qobject_cast<TDControl*>(NodeObject(item));
    if (!control || control->ComType == lcBack || control->Checked() == checked)
        return;
    control->SetChecked(checked);
    control->SetOnSurface(checked);
    if (checked)
        control->AdoptFaceSize();
}

void TMainForm::TreeView2Click(QTreeWidgetItem* item)
{
    QWidget* object = NodeObject(item);
    if (!object)
        return;
    context_.SelectedObject = object;
    if (auto* surface = qobject_cast<TDControlCanvas*>(object))
        surface->Click();
    else if (auto* control = qobject_cast<TDControl*>(object))
        control->Click();
}

} // namespace launchsmith::skin
