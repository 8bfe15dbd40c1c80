/*
 * Keeps the designer's state and applies every edit as an undo command. Each edit copies m_state,
 * changes one part, and hands the copy to push. push drops a change that leaves the state as it
 * was, swaps in the new state, and pushes a DesignCommand whose callback is restore. Loads read a
 * settings file into a copy of the state step by step through read, which also looks for the named
 * picture in the bound settings folder. open, load, importFrom and reset differ in how they bind
 * the file and treat the undo stack. Saves first copy the picture beside the target, then write a
 * snapshot and mark the stack clean.
 */
#include "designer/DesignerDocument.h"

#include "design/DecimalText.h"
#include "design/PageGeometry.h"
#include "design/PictureBeside.h"
#include "design/SettingsFile.h"
#include "design/SettingsStore.h"
#include "designer/DesignCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QUndoStack>

#include <utility>

QString DesignerDocument::pictureLoadRefusal(const QString& path) {
    return QStringLiteral("无法打开图片：") + QDir::toNativeSeparators(path);
}

// The width fills both the window width and the picture width from the same millimetres; the
// height does the same.
void DesignerDocument::sizeWidthFrom(DesignerState& state, double millimetres) {
    state.windowWidthTwips = ::windowWidthTwips(millimetres);
    state.pictureWidthTwips = pictureExtentTwips(millimetres);
}

void DesignerDocument::sizeHeightFrom(DesignerState& state, double millimetres) {
    state.pictureHeightTwips = pictureExtentTwips(millimetres);
    state.windowHeightTwips = ::windowHeightTwips(millimetres);
}

DesignerDocument::DesignerDocument(const QString& appFolder, const DesignerState& initial,
                                   QObject* parent)
    : QObject(parent), m_appFolder(appFolder), m_store(std::make_unique<SettingsStore>()),
      m_state(initial) {
    m_undo = new QUndoStack(this);
    m_undo->setUndoLimit(UndoLimit);
    // The stack's clean flag is the inverse of "modified", so the flag is flipped before the
    // signal goes out.
    connect(m_undo, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit modifiedChanged(!clean); });
}

DesignerDocument::~DesignerDocument() {
    // The stack empties itself as it goes, which is no change of the design.
    disconnect(m_undo, nullptr, this, nullptr);
}

void DesignerDocument::setPictureReader(PictureReader reader) {
    m_readPicture = std::move(reader);
}

// Without a custom reader, the format is judged from the file's content rather than its extension.
// A file that does not read gives a null image.
QImage DesignerDocument::readPicture(const QString& path) const {
    if (m_readPicture)
        return m_readPicture(path);
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

bool DesignerDocument::isModified() const {
    return !m_undo->isClean();
}

void DesignerDocument::setSettings(const SettingsLocation& location) {
    m_settings = location;
    m_store->setCurrent(location);
    emit settingsChanged();
}

QString DesignerDocument::unsavedChangesQuestion() const {
    return QStringLiteral("是否保存对“%1”的修改？").arg(m_settings.name);
}

// ---------------------------------------------------------------------------------------------
// Edits

void DesignerDocument::change(const QString& text, const DesignerState& after, int mergeKey) {
    if (push(text, after, mergeKey))
        emit changed();
}

// mergeKey is −1 for changes that never merge. Ending the typing session first means later typing
// keys differ from any key used before this change. std::exchange puts the new state in m_state
// and hands the old one to the command, along with the new state and restore as the way back.
bool DesignerDocument::push(const QString& text, const DesignerState& after, int mergeKey) {
    if (after.sameAs(m_state))
        return false;
    if (mergeKey < 0)
        endTypingSession();
    DesignerState before = std::exchange(m_state, after);
    m_undo->push(new DesignCommand(
        text, std::move(before), after, [this](const DesignerState& state) { restore(state); },
        mergeKey));
    return true;
}

void DesignerDocument::changeBoxes(const QString& text, const DesignerState& after, int mergeKey) {
    // Copied first because push overwrites m_state.
    const TemplateDesign before = m_state.design;
    if (!push(text, after, mergeKey))
        return;
    // The boxes are shown before anything that follows every change looks at them.
    for (int slot = 0; slot < MaxBoxes; ++slot)
        if (!(before.boxes[slot] == m_state.design.boxes[slot]))
            emit boxChanged(slot);
    emit changed();
}

void DesignerDocument::restore(const DesignerState& state) {
    m_state = state;
    emit stateReplaced();
    emit changed();
}

void DesignerDocument::setBox(int slot, const FieldBox& box, const QString& text, int mergeKey) {
    DesignerState next = m_state;
    next.design.boxes[slot] = box;
    changeBoxes(text, next, mergeKey);
}

void DesignerDocument::setBoxes(const TemplateDesign& design, const QString& text) {
    DesignerState next = m_state;
    next.design.boxes = design.boxes;
    changeBoxes(text, next);
}

void DesignerDocument::setPageWidth(const QString& width) {
    DesignerState next = m_state;
    next.design.pageWidth = width;
    sizeWidthFrom(next, width.toDouble());
    change(QStringLiteral("页面宽度"), next);
}

void DesignerDocument::setPageHeight(const QString& height) {
    DesignerState next = m_state;
    next.design.pageHeight = height;
    sizeHeightFrom(next, height.toDouble());
    change(QStringLiteral("页面高度"), next);
}

void DesignerDocument::setBoxCount(const QString& count) {
    DesignerState next = m_state;
    next.design.boxCount = count;
    // For example, a count of "3" leaves slots 0–2 visible; text that is not a number gives 0 and
    // hides every box.
    const int inUse = count.toInt();
    for (int slot = 0; slot < MaxBoxes; ++slot)
        next.design.boxes[slot].visible = slot < inUse;
    changeBoxes(QStringLiteral("文本框数目"), next);
}

void DesignerDocument::setVertical(bool vertical) {
    DesignerState next = m_state;
    next.design.vertical = vertical ? 1 : 0;
    change(QStringLiteral("竖排"), next);
}

void DesignerDocument::setOffset(const QString& offset) {
    DesignerState next = m_state;
    next.design.offset = offset;
    change(QStringLiteral("偏移"), next);
}

void DesignerDocument::setPicture(const QImage& image, const QString& path) {
    DesignerState next = m_state;
    next.picture = image;
    next.picturePath = path;
    // The design keeps only the name that the location derived from the path gives, not the
    // folder.
    next.design.pictureName = SettingsLocation::fromFilePath(path).name;
    change(QStringLiteral("打开图片"), next);
}

void DesignerDocument::setPagePicture(const QImage& image, const QString& path,
                                      const QString& pageWidth, const QString& pageHeight) {
    DesignerState next = m_state;
    next.picture = image;
    next.picturePath = path;
    next.design.pictureName = SettingsLocation::fromFilePath(path).name;
    next.design.pageWidth = pageWidth;
    next.design.pageHeight = pageHeight;
    sizeWidthFrom(next, pageWidth.toDouble());
    sizeHeightFrom(next, pageHeight.toDouble());
    // Unlike change(), this also sends stateReplaced so the page fields show the new size.
    if (!push(QStringLiteral("拉正裁剪"), next, -1))
        return;
    // The page fields show the size too.
    emit stateReplaced();
    emit changed();
}

void DesignerDocument::takeFieldTexts(const QString& pageWidth, const QString& pageHeight,
                                      const QString& boxCount, const QString& offset) {
    DesignerState next = m_state;
    next.design.pageWidth = pageWidth;
    next.design.pageHeight = pageHeight;
    next.design.boxCount = boxCount;
    next.design.offset = offset;
    change(QStringLiteral("修改"), next);
}

// ---------------------------------------------------------------------------------------------
// Settings files

DesignerDocument::LoadReport DesignerDocument::read(const QString& path,
                                                    DesignerState& state) const {
    LoadReport report;
    // Starts from the current design, so whatever the file does not reach keeps its value.
    TemplateDesign design = state.design;
    const SettingsLoad load = SettingsFile::read(path, design);
    using Step = SettingsLoad::Step;

    if (load.reachedStep(Step::PictureName)) {
        // The picture that shows stays when the file names none or its picture does not load.
        if (design.pictureName != NoPictureName) {
            // The name is looked up in the bound settings folder, so callers bind the file before
            // calling read.
            const QString picturePath = QDir(m_settings.folder).filePath(design.pictureName);
            if (!QFileInfo(picturePath).isFile()) {
                report.messages.append(QStringLiteral("未找到母版图片：") +
                                       QDir::toNativeSeparators(picturePath));
            } else if (const QImage image = readPicture(picturePath); image.isNull()) {
                report.messages.append(pictureLoadRefusal(picturePath));
            } else {
                state.picture = image;
                state.picturePath = picturePath;
            }
        } else if (m_imported) {
            report.messages.append(QStringLiteral("可能需要更换背景图片！"));
        }
    }
    if (load.reachedStep(Step::PageWidth))
        sizeWidthFrom(state, readNumber(design.pageWidth).value_or(0));
    if (load.reachedStep(Step::PageHeight))
        sizeHeightFrom(state, readNumber(design.pageHeight).value_or(0));
    // The reader changed only what it reached; the rest stays as it was.
    state.design = design;

    // A failed report still leaves the state filled up to the failing step.
    report.failed = load.failure.has_value();
    if (load.failure)
        report.messages.append(load.failure->text());
    return report;
}

DesignerDocument::LoadReport DesignerDocument::open() {
    // Opening starts from a design that is not imported and adds no undo command.
    m_imported = false;
    m_settings = m_store->resolveOnOpening(m_appFolder);
    emit settingsChanged();
    if (!QFileInfo(m_settings.filePath()).isFile()) {
        // No file to load: the design names no picture, and no messages are returned.
        m_state.design.pictureName = NoPictureName;
        emit stateReplaced();
        emit changed();
        return {};
    }
    DesignerState next = m_state;
    LoadReport report = read(m_settings.filePath(), next);
    m_state = std::move(next);
    emit stateReplaced();
    emit changed();
    return report;
}

DesignerDocument::LoadReport DesignerDocument::load(const QString& path) {
    // Bound first so read looks for the picture beside the new file.
    setSettings(SettingsLocation::fromFilePath(path));
    DesignerState next = m_state;
    LoadReport report = read(path, next);
    m_state = std::move(next);
    // Clearing leaves an empty, clean stack, so the document reads as unmodified.
    m_undo->clear();
    emit stateReplaced();
    emit changed();
    return report;
}

DesignerDocument::LoadReport DesignerDocument::loadAsChange(const QString& path,
                                                            const QString& text) {
    DesignerState next = m_state;
    LoadReport report = read(path, next);
    // −1 makes the load its own undo step, never merged into a typing change.
    const bool pushed = push(text, next, -1);
    // The design is now the file's, unless the file failed halfway.
    if (!report.failed)
        m_undo->setClean();
    // Shown whole even when nothing changed: the fields drop what was typed and not taken.
    emit stateReplaced();
    if (pushed)
        emit changed();
    return report;
}

DesignerDocument::LoadReport DesignerDocument::importFrom(const QString& path) {
    setSettings(SettingsLocation::fromFilePath(path));
    // Set before the load so read warns when the imported design names no picture.
    m_imported = true;
    return loadAsChange(path, QStringLiteral("导入"));
}

DesignerDocument::LoadReport DesignerDocument::reset() {
    setSettings(SettingsLocation::defaultIn(m_appFolder));
    // A missing default file leaves the new binding in place but changes nothing in the state.
    if (!QFileInfo(m_settings.filePath()).isFile()) {
        LoadReport missing;
        missing.messages.append(QStringLiteral("默认配置文件：“") + m_settings.displayPath() +
                                QStringLiteral("”丢失！"));
        return missing;
    }
    return loadAsChange(m_settings.filePath(), QStringLiteral("重置"));
}

std::optional<Failure> DesignerDocument::keepPictureBeside(const QString& folder) {
    if (m_state.picturePath.isEmpty() || m_state.design.pictureName == NoPictureName ||
        !QFileInfo(m_state.picturePath).isFile())
        return std::nullopt; // the built-in form, or a file gone since: the name stays
    const PictureCopy copy = copyPictureInto(m_state.picturePath, folder);
    if (copy.failure)
        return copy.failure;
    // The new path and name go straight into m_state, without an undo command or a signal.
    m_state.picturePath = QDir(folder).filePath(copy.name);
    m_state.design.pictureName = copy.name;
    return std::nullopt;
}

std::optional<Failure> DesignerDocument::saveTo(const QString& path) {
    // The design names its picture by name alone: a picture from another folder goes beside
    // the settings file, where the next load looks for it.
    if (auto failure = keepPictureBeside(QFileInfo(path).absolutePath()))
        return failure;
    m_snapshot.take(m_state.design);
    // On a write failure the last-save design and the clean state stay as they were.
    if (auto failure = SettingsFile::write(path, m_snapshot))
        return failure;
    m_savedDesign = m_state.design;
    m_undo->setClean();
    return std::nullopt;
}

std::optional<Failure> DesignerDocument::save() {
    return saveTo(m_settings.filePath());
}

std::optional<Failure> DesignerDocument::saveAs(const QString& path) {
    auto failure = saveTo(path);
    // A failed Save As leaves the design bound to the file it had.
    if (!failure)
        setSettings(SettingsLocation::fromFilePath(path));
    return failure;
}
