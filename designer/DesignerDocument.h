#pragma once

#include "base/Failure.h"
#include "design/DesignSnapshot.h"
#include "design/SettingsLocation.h"
#include "design/TemplateDesign.h"
#include "designer/DesignerState.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QUndoStack;
class SettingsStore;

// The design the designer window edits, as a model its views observe: the design itself with
// the picture and the sizes the page gives the window (DesignerState), the settings file it is
// bound to, the snapshot and design of the last save (the template builder reads them), and the
// undo stack with its clean state. Every edit is one operation here and one undo command per
// gesture; the panel, the surface and the preview show what the signals say and never hold the
// design themselves.
//
// It lives with the windows because its undo stack is Qt's (QtGui); it shows no message itself:
// loads return the messages a person must see, in order, and saves return their failure.
class DesignerDocument : public QObject {
    Q_OBJECT

public:
    // Reads a picture file for the design; a null image when it does not read as a picture.
    using PictureReader = std::function<QImage(const QString& path)>;
    static constexpr int UndoLimit = 200;
    // "无法打开图片：<path>", said when a picture file does not read as a picture.
    static QString pictureLoadRefusal(const QString& path);

    // What a load had to say, in the order it happened; failed when the file stopped loading
    // halfway (then the design holds what was read up to there).
    struct LoadReport {
        QStringList messages;
        bool failed = false;
    };

    // Starts from `initial`, bound to no file; the settings files live in appFolder unless the
    // user chooses others.
    DesignerDocument(const QString& appFolder, const DesignerState& initial,
                     QObject* parent = nullptr);
    ~DesignerDocument() override;

    // Pictures are read through `reader` (the surface reads them at the size it shows them);
    // without one they are read whole.
    void setPictureReader(PictureReader reader);

    const DesignerState& state() const { return m_state; }
    const TemplateDesign& design() const { return m_state.design; }
    QUndoStack* undoStack() const { return m_undo; }
    // Changes not saved to the current settings file: the undo stack is not at its clean state.
    bool isModified() const;

    const SettingsLocation& settings() const { return m_settings; }
    // Binds the design to another settings file and remembers it for the next opening.
    void setSettings(const SettingsLocation& location);
    // The per-user store that remembers the settings file (and the printers' offsets).
    const SettingsStore& store() const { return *m_store; }
    // The design came from a file the user imported (since the window opened).
    bool imported() const { return m_imported; }
    // The snapshot the last save took, and the design it was taken from.
    const DesignSnapshot& snapshot() const { return m_snapshot; }
    const TemplateDesign& savedDesign() const { return m_savedDesign; }

    // --- Edits: each is one undoable change named `text` (nothing when the state is as it was).
    // A mergeKey other than -1 merges with the change before it when that had the same key.
    void change(const QString& text, const DesignerState& after, int mergeKey = -1);
    // One box as the user left it (typed, dragged, nudged).
    void setBox(int slot, const FieldBox& box, const QString& text, int mergeKey = -1);
    // The design after a batch edit of the boxes.
    void setBoxes(const TemplateDesign& design, const QString& text);
    // The page sizes as accepted by their fields: the window and picture sizes follow them.
    void setPageWidth(const QString& width);
    void setPageHeight(const QString& height);
    // The box count accepted by its field: the boxes from the count on are hidden.
    void setBoxCount(const QString& count);
    void setVertical(bool vertical);
    void setOffset(const QString& offset);
    // A picture file read as `image`; the design names it.
    void setPicture(const QImage& image, const QString& path);
    // The page picture cut out of a scan, with the page size it was cut to (texts the page
    // fields accept): one change.
    void setPagePicture(const QImage& image, const QString& path, const QString& pageWidth,
                        const QString& pageHeight);
    // Texts typed into the page and offset fields that were saved before they were left: the
    // design takes them as they are, and the sizes stay.
    void takeFieldTexts(const QString& pageWidth, const QString& pageHeight,
                        const QString& boxCount, const QString& offset);

    // Typing and arrow keys on a box merge only with themselves, within one session of the box;
    // a session ends with any other change or when another box is selected.
    int typingKey(int slot) const { return 2 * (slot + MaxBoxes * m_typingSession); }
    int nudgeKey(int slot) const { return typingKey(slot) + 1; }
    void endTypingSession() { ++m_typingSession; }

    // --- Settings files.
    // The file the designer opens with: the remembered one when it exists, else options.txt in
    // the program folder; loaded when it exists, else the design stays as it is. No undo.
    LoadReport open();
    // Binds to `path` and loads it; not undoable: the undo stack starts again, clean.
    LoadReport load(const QString& path);
    // Binds to `path` and loads it as one undoable change; clean afterwards unless the file
    // failed halfway.
    LoadReport importFrom(const QString& path);
    // Binds to options.txt in the program folder and loads it as one undoable change; when that
    // file is missing, the binding moves but the design stays.
    LoadReport reset();
    // Writes the design to the current settings file / to `path` (then bound to it) / to `path`
    // with the binding as it was; the design's box count must be 1 to 20. A picture opened from
    // another folder is copied beside the file first (never over a different file: then under a
    // new name, which the design takes). Returns the failure, if any, and then the file is as it
    // was. A save makes the state clean.
    std::optional<Failure> save();
    std::optional<Failure> saveAs(const QString& path);
    std::optional<Failure> saveTo(const QString& path);

    // "是否保存对“options.txt”的修改？"
    QString unsavedChangesQuestion() const;

signals:
    // After every change of the state: an edit, an undo or redo, a load.
    void changed();
    // The whole state was put back or loaded: every view shows all of it again.
    void stateReplaced();
    // One box changed by an edit (a box set, a batch edit, the box count); sent before
    // changed().
    void boxChanged(int slot);
    void modifiedChanged(bool modified);
    // The document is bound to another settings file.
    void settingsChanged();

private:
    // The window and picture sizes a page side of `millimetres` gives.
    static void sizeWidthFrom(DesignerState& state, double millimetres);
    static void sizeHeightFrom(DesignerState& state, double millimetres);
    // Pushes the change as a command; false when the state is as it was.
    bool push(const QString& text, const DesignerState& after, int mergeKey);
    // A change of boxes: each box that changed is announced, then the change.
    void changeBoxes(const QString& text, const DesignerState& after, int mergeKey = -1);
    // Reads the file into the state as far as it loads (the picture it names too).
    LoadReport read(const QString& path, DesignerState& state) const;
    LoadReport loadAsChange(const QString& path, const QString& text);
    // Puts a whole state back (undo, redo).
    void restore(const DesignerState& state);
    QImage readPicture(const QString& path) const;
    // Copies the picture into `folder` when it lies elsewhere (under a new name when a different
    // file has its name) and names the copy in the design.
    std::optional<Failure> keepPictureBeside(const QString& folder);

    QString m_appFolder;
    std::unique_ptr<SettingsStore> m_store;
    DesignerState m_state;
    SettingsLocation m_settings;
    DesignSnapshot m_snapshot;
    TemplateDesign m_savedDesign;
    bool m_imported = false;
    QUndoStack* m_undo = nullptr;
    PictureReader m_readPicture;
    int m_typingSession = 0;
};
